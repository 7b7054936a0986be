// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/placement.h"
#include "data/quests/quest_definition.h"
#include "data/quests/quests.h"

namespace kv {

void PlaceHeroForBattle(PlayerId) {}

bool HeroVisitSite(UnitLogicObject&, BuildingLogicObject&) { return false; }


}  // namespace kv
