// Where the local side's best keep stands: warnings of an attack measure from it.

#include "battle/battle_state.h"
#include "scenario/availability.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

LocalKeepMarker marker;

// The digit in a keep's code is its level.
int KeepLevel(const BuildingLogicObject& keep) { return keep.GetObjectCode()[3] - '0'; }

}  // namespace

const LocalKeepMarker& GetLocalKeepMarker() { return marker; }

void ResetLocalKeepMarker() { marker = {.level = -1, .cell = GetSideSlot(GetLocalPlayer()).start}; }

void UpdateLocalKeepMarker() {
  ResetLocalKeepMarker();
  if (!HasObjectManager()) return;
  for (const BuildingLogicObject& building : ObjectsOf<BuildingLogicObject>(GetLocalPlayer())) {
    if (!IsKeepBuilding(building) || building.record.hitPoints <= 0) continue;
    if (const int level = KeepLevel(building); level > marker.level) {
      marker = {.level = level, .cell = building.GetObjectCell()};
    }
  }
}

}  // namespace kv
