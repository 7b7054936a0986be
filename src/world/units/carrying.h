// Units inside a carrier.
#pragma once

#include <optional>

#include "core/geometry.h"

namespace kv {

class UnitLogicObject;

// In size units. Passengers that are gone are dropped from the list on the way.
int CountCarrierLoad(UnitLogicObject& carrier);

// Lets out everyone, or the passenger that the command panel shows in a slot. With `afterOrders` a
// busy carrier does it last. False when there is no ground near enough.
bool OrderUnitUnload(UnitLogicObject& carrier, bool afterOrders,
                     std::optional<int> slot = std::nullopt);

// For the handlers, on every machine.
void OrderUnitEmbarkExec(UnitLogicObject& carrier, UnitLogicObject& passenger);
void OrderUnitDisembarkExec(UnitLogicObject& carrier, UnitLogicObject& passenger, Cell near);

}  // namespace kv
