// What critical blows do besides damage. The handlers of their messages call these on every
// machine.
#pragma once

#include "data/players.h"
#include "world/object_id.h"
#include "world/units/unit_state.h"

namespace kv {

class UnitLogicObject;

void ApplyStunOrFreeze(UnitLogicObject& unit, DisablingKind kind);
void ApplyIceCritical(UnitLogicObject& unit);
void ApplyElectricCritical(UnitLogicObject& unit, int manaBurned);
void ApplyCrushCritical(UnitLogicObject& unit, int seconds);

// A slash that also wounds those around the unit.
void ApplyCriticalEffect1(UnitLogicObject& unit, int damage, ObjectId attacker);
void ApplyCriticalEffect2(UnitLogicObject& unit, int armourLost);
void ApplyCriticalEffect3(UnitLogicObject& unit, int experienceLost);

// Both kill the unit and leave no corpse.
void ApplyPetrify(UnitLogicObject& unit, PlayerId killerOwner, ObjectId killer);
void ApplyCrystallize(UnitLogicObject& unit, PlayerId killerOwner, ObjectId killer);

}  // namespace kv
