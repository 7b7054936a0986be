// A building's wounds, its fall, and its rising again from ruin.
#pragma once

#include "data/players.h"

namespace kv {

class BuildingLogicObject;
class LogicObjectBase;

// For the handler of a hit, which has stored the new hit points. The attacker may be missing.
// `repeat` says that the building had fallen before, so nobody is rewarded again.
void AttackBuildingWithUnit(BuildingLogicObject& building, LogicObjectBase* attacker, int damage,
                            bool repeat);

// The fall: towers and mines pass to the neutral player as ruins, and the rest are destroyed.
void CaptureBuilding(BuildingLogicObject& building, LogicObjectBase* attacker, bool repeat,
                     PlayerId attackerSide);

// On this machine only, up to the maximum.
void AdjustBuildingHitPoints(BuildingLogicObject& building, int change);

// A step of the building's update. True when anything changed.
bool AdvanceRuin(BuildingLogicObject& building, int now);

// A fire starts on a building as its hit points fall past each of three quarters of the most, and
// goes out as they climb past it again. Not while it is being built.
void UpdateBuildingFires(BuildingLogicObject& building, int before, int after);

void SpawnBuildingDamageParticles(const BuildingLogicObject& building, int damage);
void SpawnBuildingParticles(const BuildingLogicObject& building, int count);

}  // namespace kv
