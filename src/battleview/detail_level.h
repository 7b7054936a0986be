// How much is left out to keep the frame rate up. It lasts from one battle to the next.
#pragma once

namespace kv {

// From each of these levels on, fewer lights, particles and marks are made.
namespace detail_level {
inline constexpr int kFull = 0;
inline constexpr int kReduced = 4;
inline constexpr int kLow = 8;
inline constexpr int kBare = 12;
inline constexpr int kLeast = 20;
}  // namespace detail_level

int GetDetailLevel();
int GetFrameRate();

// Once in every frame: measures it, and moves the level.
void UpdateDetailLevel();

}  // namespace kv
