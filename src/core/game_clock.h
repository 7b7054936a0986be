// Game time: real time scaled by the game speed. Rules, animations and timers all read it.
#pragma once

#include <cstdint>

namespace kv {

enum class GameSpeed : std::int16_t { kPaused, kHalf, kThreeQuarters, kNormal, kFast, kDouble };

struct GameClock {
  std::int32_t milliseconds = 0;
  GameSpeed speed = GameSpeed::kNormal;
  std::uint32_t reference = 0;  // The real time up to which the clock has been advanced.
  int quarters = 0;             // The fraction of a millisecond that is carried over.
};

std::int32_t GetGameClock();
void StartGameClock();
void SetGameClock(std::int32_t milliseconds);

// Real time that passes during a pause is lost, not caught up.
void AdvanceGameClock();

GameSpeed GetGameSpeed();
void SetGameSpeed(GameSpeed speed);
bool IsPaused();

}  // namespace kv
