// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/placement.h"
#include "data/quests/quests.h"
#include "data/sides/side_resources.h"
#include "data/spawners.h"

namespace kv {

void CountQuestProgress(QuestEvent, PlayerId, const LogicObjectBase&) {}
void PlaceHeroForBattle(PlayerId) {}
void ResetSideQuests() {}
bool CanPlayerAfford(PlayerId, FourCc) { return false; }
void ResetSpawnTimers() {}
void ClearSpawnTimers() {}
void TickSpawnTimers(int) {}
void UpdateQuestSite(BuildingLogicObject&, int) {}
void TickSpawnTimerOf(ObjectId) {}
void OnSpawnerRemoved(ObjectId) {}

bool HeroVisitSite(UnitLogicObject&, BuildingLogicObject&) { return false; }
void CheckQuestFailure(PlayerId, int) {}

}  // namespace kv
