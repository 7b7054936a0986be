// The computer players' use of abilities and repairs, for one player at a time.
#pragma once

#include "data/players.h"

namespace kv {

// Lets the player's units and buildings use their abilities without being told.
void RunAiAbilityPass(PlayerId player);
// Sets the player's workers or buildings to mend what is damaged.
void RunAiRepairPass(PlayerId player);

}  // namespace kv
