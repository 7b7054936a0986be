// The buildings that a random map begins with. The host requests them, for every machine.
#pragma once

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"

namespace kv {

struct BuildingRecord;

// Three of each side's own, near its start.
void PlaceWatchTowers();
// One of each resource near every start, and more all over the map.
void PlaceResourceMines(int resourceLevel);
// About how many of each resource lie away from the starts.
int GetScatteredMineCount(int resourceLevel, int playerCount, int mapSize);

void PlaceSiteBuildings();
void PlaceTemplesAndLairs(int count);

// A mine's deposit and rate follow from its grade, the last letter of its code; other buildings
// are left alone.
void FillMine(BuildingRecord& record, FourCc code);

// Also holds the ground around it until it exists. A toughened one is matched to the heroes.
void CreateNeutralStructure(FourCc code, PlayerId owner, Cell cell, bool toughen);

}  // namespace kv
