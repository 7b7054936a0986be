// Units inside a building.
#pragma once

#include <optional>
#include <vector>

#include "core/geometry.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;

// 0 while it is being built, and with `forRoom` also while it is full.
int GetGarrisonCapacity(const BuildingLogicObject& building, bool forRoom);

// Those that are still there, in the order of their coming. A mine has none.
std::vector<UnitLogicObject*> GetGarrisonedUnits(const BuildingLogicObject& building);

// Asks the host to let one unit out, or all. A falling building forces them.
void RequestUngarrison(const BuildingLogicObject& building, std::optional<int> index,
                       bool forced = false);

// For the handlers, on every machine.
void GarrisonUnit(BuildingLogicObject& building, UnitLogicObject& unit);
void UngarrisonUnit(BuildingLogicObject& building, UnitLogicObject& unit, Cell near);

}  // namespace kv
