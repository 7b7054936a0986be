// Heroes and generals win over the buildings around them.
#pragma once

#include <optional>
#include <vector>

#include "world/orders/unit_order.h"

namespace kv {

class BuildingLogicObject;
class UnitLogicObject;

struct ConversionValues {
  int seconds = 45;
  int range = 4;  // In tiles.
};

// Nothing for a unit that cannot convert.
std::optional<ConversionValues> GetUnitConversionValues(const UnitLogicObject& unit);
int GetUnitConversionLevel(const UnitLogicObject& unit);
int GetUnitConversionPercent(const UnitLogicObject& unit);  // 0 while it is not converting.

bool StartUnitConversion(UnitLogicObject& unit, QueueMode queueMode);
void CancelUnitConversion(UnitLogicObject& unit);
// What a conversion under way would win over were it to end now; nothing when none runs.
std::vector<BuildingLogicObject*> GetBuildingsBeingConverted(const UnitLogicObject& unit);

}  // namespace kv
