// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/placement.h"
#include "data/quests/quests.h"

namespace kv {

void CountQuestProgress(QuestEvent, PlayerId, const LogicObjectBase&) {}
void PlaceHeroForBattle(PlayerId) {}
void ResetSideQuests() {}
void UpdateQuestSite(BuildingLogicObject&, int) {}

bool HeroVisitSite(UnitLogicObject&, BuildingLogicObject&) { return false; }
void CheckQuestFailure(PlayerId, int) {}

}  // namespace kv
