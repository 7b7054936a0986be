// What a unit does of its own accord.
#pragma once

#include "core/geometry.h"
#include "world/object_id.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

enum class Reaction { kOnlyFind, kAttack, kRetreat };

// Looks for the best target in the area and reacts to it. A unit that was hit and sees nobody runs.
LogicObjectBase* OrderUnitAttackTarget(UnitLogicObject& unit, const CellRect& area,
                                       Reaction reaction);
void ClearAutoTarget(UnitLogicObject& unit);

// Some cells in any direction. False when it found nowhere to go.
bool OrderUnitWander(UnitLogicObject& unit);
void OrderUnitRetreat(UnitLogicObject& unit, const LogicObjectBase& attacker);

// Now and then sets off for anywhere on the map, or stops.
void WanderCritter(UnitLogicObject& critter);

// Has the unit follow and defend the object, unless that is the unit itself.
void ReportUnitIdChange(UnitLogicObject& unit, ObjectId ward);

}  // namespace kv
