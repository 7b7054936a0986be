// A unit's coming into the world, and its leaving it without dying.
#pragma once

#include "core/four_cc.h"
#include "data/race.h"

namespace kv {

class UnitLogicObject;

// The unit that leads a side in battles without heroes.
FourCc GetRaceGeneralCode(Race race);

// Steps of its creation: the status flags from its code or its hero's race; and its mana, its worth
// and the rest that come from the army table.
void ComputeUnitFlags(UnitLogicObject& unit);
void InitUnitDerivedValues(UnitLogicObject& unit);

enum class RetinueLoss : bool { kNone, kRecord };

// For merges, transformations and the like.
void RemoveUnitFromBattle(UnitLogicObject& unit, RetinueLoss loss);

}  // namespace kv
