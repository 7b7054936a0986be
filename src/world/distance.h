// Distances between cells.
#pragma once

#include <algorithm>

#include "core/geometry.h"

namespace kv {

// The number of steps from one cell to another over open ground: the longer of the two sides.
constexpr int StepsBetween(Cell one, Cell other) {
  return std::max({one.x - other.x, other.x - one.x, one.y - other.y, other.y - one.y});
}

// The shorter of the two sides.
constexpr int MinorSteps(Cell one, Cell other) {
  return std::min(std::max(one.x - other.x, other.x - one.x),
                  std::max(one.y - other.y, other.y - one.y));
}

// The cells within a number of steps of the centre.
constexpr CellRect SquareAround(Cell centre, int steps) {
  return {centre.x - steps, centre.y - steps, 2 * steps + 1, 2 * steps + 1};
}

inline constexpr int kDistanceTableSize = 20;

// The whole part of the straight distance across these sides, or -1 beyond the table.
int GetTableDistance(int across, int down);

}  // namespace kv
