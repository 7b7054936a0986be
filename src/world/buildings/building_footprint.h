// The ground that a building takes. Its own cell is the middle of the top row.
#pragma once

#include <optional>

#include "core/geometry.h"

namespace kv {

class BuildingLogicObject;

// The type's masks may leave cells of it free.
CellRect GetBuildingFootprint(const BuildingLogicObject& building);

// A path search lifts a building and puts it back, and leaves the sectors alone meanwhile.
enum class SectorUpdate : bool { kSkip, kRebuild };

void MarkBuildingFootprint(BuildingLogicObject& building, SectorUpdate update);
void ClearBuildingFootprint(BuildingLogicObject& building, SectorUpdate update);

Cell GetBuildingDoorCell(const BuildingLogicObject& building);
Cell GetBuildingExitCell(const BuildingLogicObject& building);  // Where its recruits appear.

std::optional<Cell> GetBuildingRallyPoint(const BuildingLogicObject& building);
void SetBuildingRallyPoint(BuildingLogicObject& building, Cell cell);  // Or kNoCell.

}  // namespace kv
