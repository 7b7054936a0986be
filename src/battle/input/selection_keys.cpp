/*
 * Serves the keys that step through the player's production buildings and that send selected
 * objects away. Stepping walks the player's object list from the selected object, then selects the
 * first match and centres the view on it. Deleting only sends requests to the host; nothing is
 * removed here.
 */
#include "battle/input/selection_keys.h"

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "net/messages/combat.h"
#include "net/send.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kCaptureFlag = "BMFL"_cc;

bool IsProductionBuilding(const LogicObjectBase& object, bool withRallyPointOnly) {
  const auto* building = AsBuilding(&object);
  if (building == nullptr || !GetOwnBuildingProductionRaceFlag(*building)) return false;
  return !withRallyPointOnly || GetOwnBuildingCommandRaceFlag(*building);
}

// Walks from the head to the tail, and answers null for an empty list.
LogicObjectBase* LastInOwnerList(PlayerId player) {
  LogicObjectBase* last = TheObjectManager().GetOwnerListHead(player);
  while (last != nullptr && last->GetNextInOwnerList() != nullptr)
    last = last->GetNextInOwnerList();
  return last;
}

// Walks the local player's list round from the selected building, never testing that building
// itself, so a lone production building stays as it is.
void StepProductionBuilding(bool forward, bool withRallyPointOnly) {
  if (!HasObjectManager()) return;
  const PlayerId player = GetLocalPlayer();
  bool hasBuildings = false;
  for (const LogicObjectBase& object : ObjectsOf(player)) {
    hasBuildings = hasBuildings || object.GetKind() == ObjectKind::kBuilding;
  }
  if (!hasBuildings) return;

  LogicObjectBase* head = GetSelectionHead();
  // A head of another owner is not in this list, so the walk then begins at the list's end
  // instead.
  LogicObjectBase* start = head != nullptr && head->GetObjectOwner() == player ? head : nullptr;
  const auto first = [&] {
    return forward ? TheObjectManager().GetOwnerListHead(player) : LastInOwnerList(player);
  };
  const auto next = [&](LogicObjectBase* object) {
    LogicObjectBase* after = forward ? object->GetNextInOwnerList() : object->GetPrevInOwnerList();
    // Wraps round only when there is a start to stop at. Without one the walk must end at null, or
    // a list with no match would be circled for ever. With A, B, C and B selected, going forward
    // tests C and then A.
    return after != nullptr || start == nullptr ? after : first();
  };
  for (LogicObjectBase* object = start != nullptr ? next(start) : first();
       object != nullptr && object != start; object = next(object)) {
    if (!IsProductionBuilding(*object, withRallyPointOnly)) continue;
    object->Select(Voice::kSilent);
    if (HasMapView()) TheMapView().CentreMapViewOnTile(object->GetObjectCell());
    return;
  }
}

// Heroes, generals, titans and conjured units cannot be sent away, nor can a flag.
bool IsSpared(const LogicObjectBase& object) {
  if (const auto* unit = AsUnit(&object)) {
    return unit->IsHero() || unit->general || unit->tClass || unit->lifeEnd != 0;
  }
  if (const auto* building = AsBuilding(&object)) return building->GetObjectCode() == kCaptureFlag;
  // Whatever is neither a unit nor a building is spared.
  return true;
}

void RequestRemoval(const LogicObjectBase& object) {
  SendGameMessage(RemoveRequest{.object = object.GetObjectId(),
                                .owner = object.GetObjectOwner(),
                                .hostDecides = true,
                                .lostToRetinue = true},
                  kToHost);
}

}  // namespace

void SelectNextProductionBuilding(bool withRallyPointOnly) {
  StepProductionBuilding(true, withRallyPointOnly);
}

void SelectPreviousProductionBuilding(bool withRallyPointOnly) {
  StepProductionBuilding(false, withRallyPointOnly);
}

void DeleteSelectedObjects() {
  if (!HasObjectManager()) return;
  // Gathered first and sent afterwards, so the selection is not being walked while the requests go
  // out. With nothing selected the list stays empty and nothing is sent.
  std::vector<const LogicObjectBase*> doomed;
  if (CountSelectedObjects() == 1) {
    const LogicObjectBase* only = GetSelectionHead();
    // The count of one is what allows the head to be used here without a null check.
    if (!IsLocalPlayer(only->GetObjectOwner()) || IsSpared(*only)) return;
    if (const auto* building = AsBuilding(only);
        building != nullptr && IsSecondCodeLetterR(*building))
      return;
    doomed.push_back(only);
  } else {
    // Only the player's own: a mixed selection must not send away another side's objects.
    for (const LogicObjectBase& object : SelectedObjects()) {
      if (IsLocalPlayer(object.GetObjectOwner()) && !IsSpared(object)) doomed.push_back(&object);
    }
  }
  for (const LogicObjectBase* object : doomed) RequestRemoval(*object);
}

}  // namespace kv
