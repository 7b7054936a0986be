/*
 * Turns the platform's millisecond counter into game time, scaled by speed. AdvanceGameClock adds
 * the time since the last reference, and the getters return what it last stored. All of them share
 * one gameClock.
 */
#include "core/game_clock.h"

#include "platform/platform.h"

namespace kv {
namespace {

GameClock gameClock;

// The game time that one real millisecond adds, in quarters of a millisecond.
int QuartersPerMillisecond(GameSpeed speed) {
  switch (speed) {
    case GameSpeed::kHalf: return 2;
    case GameSpeed::kThreeQuarters: return 3;
    case GameSpeed::kNormal: return 4;
    case GameSpeed::kFast: return 6;
    case GameSpeed::kDouble: return 8;
    default: return 0;
  }
}

}  // namespace

std::int32_t GetGameClock() { return gameClock.milliseconds; }

void StartGameClock() { SetGameClock(1); }

void SetGameClock(std::int32_t milliseconds) {
  // The speed is kept, while the omitted quarters fall back to 0.
  gameClock = {milliseconds, gameClock.speed, ThePlatform().Milliseconds()};
}

void AdvanceGameClock() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  // Unsigned subtraction survives a wrap of the counter: from 0xFFFFFFF0 to 0x10 is 32.
  const std::int64_t elapsed = now - gameClock.reference;
  // At three-quarters speed, 5 ms make 15 quarters: 3 ms are added and 3 quarters carried.
  const std::int64_t quarters =
      gameClock.quarters + elapsed * QuartersPerMillisecond(gameClock.speed);
  gameClock.milliseconds = static_cast<std::int32_t>(gameClock.milliseconds + quarters / 4);
  gameClock.quarters = static_cast<int>(quarters % 4);
  gameClock.reference = now;
}

GameSpeed GetGameSpeed() { return gameClock.speed; }

void SetGameSpeed(GameSpeed speed) { gameClock.speed = speed; }

bool IsPaused() { return gameClock.speed == GameSpeed::kPaused; }

}  // namespace kv
