/*
 * Reads passability from the cost table; a negative index casts to a huge one and so falls back to
 * entry 0.
 */
#include "world/paths/mover.h"

namespace kv {

bool CanCrossTerrain(MovementKind kind, int terrain) {
  const auto row = static_cast<std::size_t>(kind);
  const auto column = static_cast<std::size_t>(terrain);
  const auto& costs = TerrainMoveCost[row < TerrainMoveCost.size() ? row : 0];
  return costs[column < costs.size() ? column : 0] <= kMostPassableCost;
}

}  // namespace kv
