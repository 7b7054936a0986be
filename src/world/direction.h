// The eight ways in which a unit can face. North is up the screen.
#pragma once

#include <cstdint>

namespace kv {

enum class Direction : std::int32_t {
  kNorth,
  kNorthEast,
  kEast,
  kSouthEast,
  kSouth,
  kSouthWest,
  kWest,
  kNorthWest,
};
inline constexpr int kDirectionCount = 8;

}  // namespace kv
