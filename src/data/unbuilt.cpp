// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/placement.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"
#include "data/sides/side_resources.h"
#include "data/spawners.h"

namespace kv {

bool CanPlayerAfford(PlayerId, FourCc) { return false; }

}  // namespace kv
