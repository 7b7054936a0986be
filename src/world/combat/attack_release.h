// What an attack or a spell does at the moment of its animation that lets it go.
#pragma once

#include "sprites/missiles/missile_flight.h"

namespace kv {

class MissileMapObject;
class UnitLogicObject;
struct PendingAction;

// For the handlers of the attack and step messages: slot 1 is the action that waits for the one
// being played.
void SetUnitActionSlot(UnitLogicObject& unit, int slot, const PendingAction& action);

void SetMissileHitEffect(MissileMapObject& missile, MissileCriticalKind effect, int value);

}  // namespace kv
