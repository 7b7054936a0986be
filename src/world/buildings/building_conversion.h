// Buildings that change hands without a fight.
#pragma once

#include "core/geometry.h"
#include "data/players.h"

namespace kv {

class BuildingLogicObject;

// How far a keep of that player reaches, in tiles.
int GetKeepConversionRadius(PlayerId owner);

// False when the keep is busy or nothing is in reach.
bool StartKeepConversion(BuildingLogicObject& keep);
void CancelKeepConversion(BuildingLogicObject& keep);
int GetBuildingTimerPercent(const BuildingLogicObject& keep);  // 0 while it is not converting.

// A step of the building's update. True when anything changed.
bool AdvanceKeepConversion(BuildingLogicObject& keep, int now);

void SetConversionMark(BuildingLogicObject& building, bool on);

// The end of any conversion: asks the host to hand the player the hostile buildings in reach.
void SendEnemyBuildingsNear(PlayerId player, Cell centre, int radius);

// For the handler, on every machine.
void ChangeBuildingOwner(BuildingLogicObject& building, PlayerId newOwner);

}  // namespace kv
