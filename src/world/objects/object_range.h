// Loops over an owner's objects or the selection.
#pragma once

#include <iterator>
#include <type_traits>

#include "world/objects/logic_object.h"

namespace kv {

// The members of a list that are of class T. The successor is taken before a member is handed out,
// so the body of the loop may remove that member, though no other.
template <class T>
class ObjectRange {
 public:
  using Successor = LogicObjectBase* (LogicObjectBase::*)() const;

  class Iterator {
   public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    Iterator() = default;
    Iterator(LogicObjectBase* first, Successor successor) : next_(first), successor_(successor) {
      ++*this;
    }

    T& operator*() const { return static_cast<T&>(*current_); }
    Iterator& operator++() {
      do {
        current_ = next_;
        if (current_) next_ = (current_->*successor_)();
      } while (current_ && !IsWanted(*current_));
      return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return current_ == nullptr; }

   private:
    static bool IsWanted([[maybe_unused]] const LogicObjectBase& object) {
      if constexpr (std::is_same_v<T, LogicObjectBase>) {
        return true;
      } else {
        return object.GetKind() == T::kKind;
      }
    }

    LogicObjectBase* current_ = nullptr;
    LogicObjectBase* next_ = nullptr;
    Successor successor_ = nullptr;
  };

  ObjectRange(LogicObjectBase* head, Successor successor) : head_(head), successor_(successor) {}

  Iterator begin() const { return {head_, successor_}; }
  std::default_sentinel_t end() const { return {}; }

 private:
  LogicObjectBase* head_;
  Successor successor_;
};

}  // namespace kv
