// Heroes and generals win over the buildings around them.
#pragma once

#include <optional>

#include "world/orders/unit_order.h"

namespace kv {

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

}  // namespace kv
