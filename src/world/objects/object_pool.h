// A fixed number of places for objects of one class.
#pragma once

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

namespace kv {

// An object that is given back stays readable until its place is taken again, so a rule may finish
// its work on an object that has just left the world.
template <class T>
class ObjectPool {
 public:
  explicit ObjectPool(int capacity) : capacity_(capacity) {}

  // A newly constructed object in the lowest free place, or null when the pool is full.
  [[nodiscard]] T* Take() {
    if (IsFull()) return nullptr;
    while (firstFree_ < std::ssize(places_) && places_[firstFree_].inUse) ++firstFree_;
    if (firstFree_ == std::ssize(places_)) {
      places_.push_back({std::make_unique<T>()});
      placeOf_[places_.back().object.get()] = firstFree_;
    } else {
      std::destroy_at(places_[firstFree_].object.get());
      std::construct_at(places_[firstFree_].object.get());
    }
    places_[firstFree_].inUse = true;
    ++count_;
    return places_[firstFree_].object.get();
  }

  // Does nothing for an object that is not out of this pool.
  void GiveBack(const T& object) {
    const auto found = placeOf_.find(&object);
    if (found == placeOf_.end() || !places_[found->second].inUse) return;
    places_[found->second].inUse = false;
    firstFree_ = std::min(firstFree_, found->second);
    --count_;
  }

  int Count() const { return count_; }
  bool IsFull() const { return count_ >= capacity_; }

 private:
  struct Place {
    std::unique_ptr<T> object;
    bool inUse = false;
  };

  int capacity_;
  int count_ = 0;
  int firstFree_ = 0;  // No place below it is free.
  std::vector<Place> places_;
  std::unordered_map<const T*, int> placeOf_;
};

}  // namespace kv
