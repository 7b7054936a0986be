/*
 * Keeps periodic work in a map ordered by id and runs what is due. A timer is marked as running
 * during its work, so a nested RunDue passes it over.
 */
#include "platform/timers.h"

#include <algorithm>
#include <utility>

namespace kv {

TimerId Timers::Start(std::uint32_t now, int periodMs, TimerScope scope,
                      std::function<void()> work) {
  const TimerId id{++lastId_};
  timers_[id] = {now + periodMs, periodMs, scope, std::move(work)};
  return id;
}

void Timers::RunDue(std::uint32_t now, TimerScope scope) {
  // The work may start and stop timers, itself included, so the walk goes by id.
  TimerId id = TimerId::kNone;
  for (auto next = timers_.begin(); next != timers_.end(); next = timers_.upper_bound(id)) {
    id = next->first;
    Timer& timer = next->second;
    if (!timer.MayRunIn(scope) || !HasReached(now, timer.due)) continue;

    // With a period of 100 and due at 1000, a run at 1050 sets 1100; a run at 1250 finds 1100 past
    // too and sets 1350.
    timer.due += timer.periodMs;
    if (HasReached(now, timer.due)) timer.due = now + timer.periodMs;
    timer.running = true;
    // A copy, because work that stops its own timer erases the stored function while it runs.
    const std::function<void()> work = timer.work;
    work();
    if (const auto still = timers_.find(id); still != timers_.end()) still->second.running = false;
  }
}

int Timers::MillisecondsUntilDue(std::uint32_t now, TimerScope scope, int limitMs) const {
  int shortest = limitMs;
  for (const auto& [id, timer] : timers_) {
    if (timer.MayRunIn(scope)) shortest = std::min(shortest, static_cast<int>(timer.due - now));
  }
  return std::max(shortest, 0);
}

}  // namespace kv
