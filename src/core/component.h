// The home of a long-lived component, such as the display or the object manager.
#pragma once

#include <cassert>
#include <memory>
#include <utility>

namespace kv {

// The application and the battle world create and destroy components in a fixed order. Everyone
// else uses the accessor beside the component's class.
template <class T>
class Component {
 public:
  template <class Made = T, class... Args>
  static Made& Create(Args&&... args) {
    Destroy();
    auto made = std::make_unique<Made>(std::forward<Args>(args)...);
    Made& result = *made;
    instance_ = std::move(made);
    return result;
  }

  // The component no longer exists by the time its destructor runs.
  static void Destroy() { instance_.reset(); }
  static bool Exists() { return instance_ != nullptr; }
  static T& Get() {
    assert(instance_);
    return *instance_;
  }

 private:
  static inline std::unique_ptr<T> instance_;
};

}  // namespace kv
