// Neutral bodies for what other folders already call here and is still to be written.

#include "core/geometry.h"
#include "data/effects/effect_spawning.h"
#include "data/placement.h"
#include "data/quests/quests.h"
#include "data/spawners.h"
#include "sprites/effects/effect_map_object.h"

namespace kv {

EffectMapObject* SpawnEffectAtUnit(const LogicObjectBase&, FourCc, const EffectOptions&) {
  return nullptr;
}
EffectMapObject* SpawnEffectAtCell(Cell, FourCc, const EffectOptions&) { return nullptr; }
std::optional<Cell> FindFreeMapSpot(Cell, MovementKind, int) { return {}; }
void PlaceHeroForBattle(PlayerId) {}
void ResetSideQuests() {}
void ResetSpawnTimers() {}
void ClearSpawnTimers() {}
void TickSpawnTimers(int) {}

bool HeroVisitSite(UnitLogicObject&, BuildingLogicObject&) { return false; }
void CheckQuestFailure(PlayerId, int) {}

}  // namespace kv
