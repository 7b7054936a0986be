// Buildings that shoot. Their garrisons make them better at it.
#pragma once

#include "core/geometry.h"
#include "world/combat/combat_values.h"

namespace kv {

class BuildingLogicObject;
class LogicObjectBase;
class UnitLogicObject;

// The time between two shots, in milliseconds, for an attack speed.
int ShotIntervalFor(int attackSpeed);

// The archer who leads the shooting, the best of them by combat, whose kind of damage the tower
// shoots; none without archers inside.
const UnitLogicObject* LeadArcher(const BuildingLogicObject& tower);

int GetBuildingStatValue(const BuildingLogicObject& tower, StatKind kind);  // Its combat value.
int GetBuildingAttackSpeed(const BuildingLogicObject& tower, StatKind kind);
void UpdateShotInterval(BuildingLogicObject& tower);

// The chance in per cent that its missile hits. The target may be missing.
int ComputeBuildingStrikeValue(const BuildingLogicObject& tower, const LogicObjectBase* target);

LogicObjectBase* GetTowerTarget(const BuildingLogicObject& tower);
bool FindBuildingTarget(const BuildingLogicObject& tower, const CellRect& area);
void AcquireTowerTarget(BuildingLogicObject& tower);

// The player's choice holds until the target is gone or out of range, or is cleared.
void PinTowerTarget(BuildingLogicObject& tower, const LogicObjectBase& target);
void ClearTowerTarget(BuildingLogicObject& tower);

// A step of the building's update: sends a shot whenever one is due.
void AdvanceTowerShots(BuildingLogicObject& tower, int now);
void SendTowerShot(BuildingLogicObject& tower);

// For the handler, which has stored the shot. Without a target it flies to the shot's cell.
void FireTowerMissile(BuildingLogicObject& tower, LogicObjectBase* target);

}  // namespace kv
