// Orders that are a walk and then an action on the spot. The action only checks, and then asks
// every machine to do the thing; false ends the order without a message.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "world/object_id.h"
#include "world/orders/unit_order.h"

namespace kv {

class UnitLogicObject;

// `site` is where the building's own cell will be. A computer player is refused a reserved site.
bool OrderUnitToConstruct(UnitLogicObject& unit, FourCc code, Cell site, QueueMode queueMode);
bool ExecuteConstructOrder(UnitLogicObject& unit, FourCc code, Cell cell);

// Takes up the work on a site that has no builder.
bool OrderUnitKind13(UnitLogicObject& unit, ObjectId building, Cell near, QueueMode queueMode);
bool ExecuteKind13Order(UnitLogicObject& unit, ObjectId building);

// Goes to work in a mine.
bool OrderUnitToResourceBuilding(UnitLogicObject& unit, ObjectId mine, Cell near,
                                 QueueMode queueMode);
bool ExecuteKind14Order(UnitLogicObject& unit, ObjectId mine);

// Enters a garrison. It cannot be put in front.
bool OrderUnitToGarrison(UnitLogicObject& unit, ObjectId building, Cell near, QueueMode queueMode);
bool ExecuteKind18Order(UnitLogicObject& unit, ObjectId building);

// Boards a carrier, at its own cell when no other is given. It cannot be put in front.
bool OrderUnitKind15(UnitLogicObject& unit, ObjectId carrier, QueueMode queueMode,
                     Cell near = kNoCell);
bool ExecuteKind15Order(UnitLogicObject& unit, ObjectId carrier);

// The carrier goes to meet a passenger, and answers where.
std::optional<Cell> OrderUnitKind16(UnitLogicObject& carrier, ObjectId passenger);

}  // namespace kv
