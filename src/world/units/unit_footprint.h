// The room that a unit takes in the path grid. Its own cell is the middle of the bottom row.
#pragma once

#include "core/geometry.h"
#include "world/paths/mover.h"

namespace kv {

class UnitLogicObject;

Mover GetUnitMover(const UnitLogicObject& unit);
CellRect GetUnitFootprint(const UnitLogicObject& unit);

// Call it before the unit's cell changes, and MarkFootprint after.
void ClearUnitFootprint(UnitLogicObject& unit);

}  // namespace kv
