// The unit whose speech is playing. Its picture is drawn afresh on every tick of its own clock
// while it speaks, and a new battle, or the unit's leaving the selection, ends the speech's hold.
#pragma once

#include "world/object_id.h"

namespace kv {

void SetSpeakingUnit(ObjectId unit);
ObjectId GetSpeakingUnit();
void ClearSpeakingUnit();

}  // namespace kv
