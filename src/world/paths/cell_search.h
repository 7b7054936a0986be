// Finds the cells of one stretch of a path. It heads for the goal greedily and looks at each cell
// once, so it is quick, and its way need not be the shortest.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry.h"
#include "world/paths/mover.h"

namespace kv {

class LogicObjectBase;

struct CellSearch {
  Cell start;
  Cell goal;  // Open whatever stands on it, unless it is void.
  Mover mover;
  LogicObjectBase* walker = nullptr;  // Not in its own way.
  bool avoidUnits = false;
  // It gives up when the steps so far and twice those to go add up to more than this.
  std::optional<int> effortLimit;
};

// Every cell after the start, up to the goal.
std::optional<std::vector<Cell>> SearchCellPath(const CellSearch& search);

}  // namespace kv
