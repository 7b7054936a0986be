// Periodic work, all of it on the main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

namespace kv {

// Whether a reading of the wrapping millisecond clock is at or past a moment.
constexpr bool HasReached(std::uint32_t now, std::uint32_t moment) {
  return static_cast<std::int32_t>(now - moment) >= 0;
}

enum class TimerId : int { kNone = 0 };

enum class TimerScope {
  kMainLoop,     // Game work, which must not start in the middle of other game work.
  kAlsoInWaits,  // Keeps the picture and the music going during a wait or a loading step.
};

class Timers {
 public:
  TimerId Start(std::uint32_t now, int periodMs, TimerScope scope, std::function<void()> work);
  void Stop(TimerId id) { timers_.erase(id); }

  // Runs what is due and may run in this scope. A late timer runs once; it does not catch up.
  void RunDue(std::uint32_t now, TimerScope scope);

  // The time until the next timer of this scope is due, but no more than `limitMs`.
  int MillisecondsUntilDue(std::uint32_t now, TimerScope scope, int limitMs) const;

 private:
  struct Timer {
    std::uint32_t due = 0;
    int periodMs = 0;
    TimerScope scope{};
    std::function<void()> work;
    bool running = false;

    bool MayRunIn(TimerScope current) const {
      return !running && (current == TimerScope::kMainLoop || scope == TimerScope::kAlsoInWaits);
    }
  };

  std::map<TimerId, Timer> timers_;
  int lastId_ = 0;
};

}  // namespace kv
