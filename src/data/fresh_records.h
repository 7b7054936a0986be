// The records of new units and buildings: their type's values, with all that their side adds.
#pragma once

#include "core/four_cc.h"
#include "data/players.h"
#include "data/unit_record.h"
#include "world/buildings/building_record.h"

namespace kv {

// An unknown code gives the first type.
UnitRecord InitUnitFromType(PlayerId player, FourCc code);
UnitRecord InitIllusionUnitRecord(PlayerId player, FourCc code);
BuildingRecord InitStructureFromType(PlayerId player, FourCc code);

// Back to the type's values, unless the record has its own or the code is unknown.
void CopyArmyTypeStats(FourCc code, UnitRecord& record);
void CopyBuildingTypeStats(FourCc code, BuildingRecord& record);

// For the units that a hero brings along.
void ApplyPlayerBonusesToUnitRecord(PlayerId player, FourCc code, UnitRecord& record);

// A campaign's scripted and passive sides have no playing strength for the difficulty to change,
// so it changes their units' hit points.
void ApplyCampaignDifficulty(UnitRecord& record);

// What engineering does for a building's hit points.
void ReinforceBuilding(BuildingRecord& record);

}  // namespace kv
