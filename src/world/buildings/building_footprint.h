// The ground that a building takes. Its own cell is the middle of the top row.
#pragma once

#include <optional>

#include "core/geometry.h"

namespace kv {

class BuildingLogicObject;

// The type's masks may leave cells of it free.
CellRect GetBuildingFootprint(const BuildingLogicObject& building);

// The reverse of MarkFootprint. Both rebuild the sectors under the building.
void ClearBuildingFootprint(BuildingLogicObject& building);

Cell GetBuildingDoorCell(const BuildingLogicObject& building);
Cell GetBuildingExitCell(const BuildingLogicObject& building);  // Where its recruits appear.

std::optional<Cell> GetBuildingRallyPoint(const BuildingLogicObject& building);
void SetBuildingRallyPoint(BuildingLogicObject& building, Cell cell);  // Or kNoCell.

}  // namespace kv
