// Whether there is room for something on the map, and where.
#pragma once

#include <optional>
#include <span>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "world/paths/mover.h"

namespace kv {

class LogicObjectBase;

struct PlacementOptions {
  const LogicObjectBase* ignored = nullptr;  // It may stand in the way, as a builder does.
  bool checkSight = false;                   // A building needs ground that the local player sees.
};

// False for a code that has no type. The position is the object's own cell, not a pixel.
bool CanPlaceObjectAt(FourCc code, Cell cell, const PlacementOptions& options = {});
bool CanPlaceSpriteAt(int sprite, Cell cell, const PlacementOptions& options = {});
bool GetLastPlacementResult();

// The best place in the area for a building with a margin around it. The area is cut to 70 by 70.
std::optional<Cell> FindPlacementNear(FourCc code, const CellRect& area, Cell preferred,
                                      const LogicObjectBase* ignored = nullptr);

struct FreeCellQuery {
  Mover mover;
  std::optional<Cell> reachableFrom;  // For movers on the ground.
  std::span<const Cell> excluded;     // Never applied to the target itself.
};

// The nearest cell on which the mover could stand, preferring the target's height.
std::optional<Cell> FindFreeCellNear(Cell target, const FreeCellQuery& query = {});

}  // namespace kv
