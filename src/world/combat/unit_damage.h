// A unit's hit points change where the blow is resolved (SetHitPoints); a message then brings the
// consequences about on every machine.
#pragma once

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// For the handler, which has stored the new hit points. The attacker may be missing.
void ApplyUnitHitPointChange(UnitLogicObject& unit, LogicObjectBase* attacker, int damage);

// Asks every machine to heal the unit.
void HealUnitBy(UnitLogicObject& unit, int amount);
// On this machine only, up to the maximum; the difference floats above the unit.
void SetUnitHitPointsWithText(UnitLogicObject& unit, int hitPoints);

// On the host: leaves the target of the unit's pending hit with the hit points held there.
void DeliverPendingHit(UnitLogicObject& attacker);

void SpawnUnitBloodParticles(const UnitLogicObject& unit, int damage);

}  // namespace kv
