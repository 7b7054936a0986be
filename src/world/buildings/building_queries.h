// What kind of building it is.
#pragma once

#include <string>

#include "core/four_cc.h"

namespace kv {

class BuildingLogicObject;
struct QuestDefinition;

std::string FormatBuildingLabel(const BuildingLogicObject& building);

bool IsKeepBuilding(const BuildingLogicObject& building);
bool IsTowerBuilding(const BuildingLogicObject& building);      // One of the four temples.
bool IsResourceBuilding(const BuildingLogicObject& building);   // It yields something.
bool IsSecondCodeLetterR(const BuildingLogicObject& building);  // A mine by its code.
bool IsBuildingQuestSite(const BuildingLogicObject& building);
bool HasQuestOnOffer(const BuildingLogicObject& building);
const QuestDefinition* GetSiteQuestDefinition(const BuildingLogicObject& building);

// Otherwise it falls to the neutral player as a ruin.
bool IsBuildingDestructible(const BuildingLogicObject& building);
bool IsBuildingConvertible(const BuildingLogicObject& building);

bool BuildingCanAttack(const BuildingLogicObject& building);

// For its owner's race: whether it takes a rally point, and whether it has a production list.
bool GetOwnBuildingCommandRaceFlag(const BuildingLogicObject& building);
bool GetOwnBuildingProductionRaceFlag(const BuildingLogicObject& building);

int GetBuildingArmyCapacity(const BuildingLogicObject& building);      // Towards the army limit.
int GetBuildingBehaviourProfile(const BuildingLogicObject& building);  // -1 when none was chosen.

// The arrows and bolts, which do buildings little harm.
bool IsEmEffectCode(FourCc missile);

}  // namespace kv
