// Towers and walls are asked for in any race's form, and built in their owner's.
#pragma once

#include "core/four_cc.h"
#include "data/race.h"

namespace kv {

struct BuildingRecord;

bool IsRaceTower(FourCc code);
bool IsWallPiece(FourCc code);

// Any other building's code comes back as it is.
FourCc FortificationOfRace(FourCc code, Race race);

// For the option that makes the towers a side starts with tough.
void ToughenTower(BuildingRecord& tower);

// Keeps those towers a match for the strongest hero that a person leads.
void StrengthenTowerForHeroLevel(BuildingRecord& tower, int heroLevel);

}  // namespace kv
