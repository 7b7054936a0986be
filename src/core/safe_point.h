// Deferred destruction. Handlers run inside sends, panels close themselves and a battle can end
// from within its own rules, so whatever would pull the ground from under a caller waits until the
// main loop is between two pieces of work.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace kv {

void RunAtSafePoint(std::function<void()> work);

// Takes the object from its owner now, and destroys it once no caller can still be inside it.
template <class T>
void DestroyAtSafePoint(std::unique_ptr<T> object) {
  RunAtSafePoint([doomed = std::shared_ptr<T>(std::move(object))] {});
}

// Runs the deferred work in order, and any that it defers in turn. For the main loop and tests.
void ReachSafePoint();

}  // namespace kv
