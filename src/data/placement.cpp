#include "data/placement.h"

#include <algorithm>

#include "world/paths/path_grid.h"
#include "world/paths/placement.h"

namespace kv {

std::optional<Cell> FindFreeMapSpot(Cell near, MovementKind movement, int size) {
  if (!HasPathGrid()) return std::nullopt;
  const CellRect map = ThePathGrid().GetBounds();
  const Cell from{std::clamp(near.x, map.x, map.x + map.width - 1),
                  std::clamp(near.y, map.y, map.y + map.height - 1)};
  return FindFreeCellNear(from, {.mover = {.kind = movement, .size = std::max(size, 1)}});
}

}  // namespace kv
