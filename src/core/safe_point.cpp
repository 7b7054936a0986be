/*
 * Queues work in the order it arrives and runs it until nothing is left.
 */
#include "core/safe_point.h"

#include <deque>

namespace kv {
namespace {

std::deque<std::function<void()>> deferredWork;

}  // namespace

void RunAtSafePoint(std::function<void()> work) { deferredWork.push_back(std::move(work)); }

void ReachSafePoint() {
  while (!deferredWork.empty()) {
    const std::function<void()> work = std::move(deferredWork.front());
    // Popped before the call, because the work may queue more.
    deferredWork.pop_front();
    work();
  }
}

}  // namespace kv
