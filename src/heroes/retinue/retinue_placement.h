// How the units that sides bring along are put on the map at the start of a battle.
#pragma once

#include <vector>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/players.h"
#include "data/race.h"
#include "data/unit_record.h"

namespace kv {

struct MercenaryRecord;

// Pacing lets the other machines keep up; pumping sends each request at once and runs it here.
struct RetinuePacing {
  bool pace = false;
  bool pump = false;
};

// A few cells from the side's start, and never nearer the edge than five cells.
Cell PickRetinueDropPoint(PlayerId side);

// A unit of the type as it comes out of no building: no level, no name, full hit points.
UnitRecord FreshRetinueRecord(PlayerId side, FourCc code);

// False when the map has no room for it near the side's start, or the code is unknown.
bool CreateRetinueUnit(PlayerId side, FourCc code, const UnitRecord& record, int retinueIndex,
                       RetinuePacing pacing);

void PlaceMercenaryUnits(PlayerId side, const MercenaryRecord& mercenary);
void PlaceComputerRetinue(PlayerId side);
void PlaceStandardHeroUnits(PlayerId side);

// The codes that a computer side's army points buy, its race's leader first.
std::vector<FourCc> ChooseComputerRetinue(Race race, int budget, int computerLevel);
FourCc GetRaceLeaderCode(Race race);

}  // namespace kv
