/*
 * Keeps the list of units inside a building and moves them in and out. RequestUngarrison changes
 * nothing itself: it sends a request with the ids and an exit cell, while GarrisonUnit and
 * UngarrisonUnit do the actual moves. The first `count` places of the id array are filled, without
 * gaps and in the order of arrival, and both moves keep it so. Sounds and selection are handled
 * for the local player alone.
 */
#include "world/buildings/garrison.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "data/types/building_table.h"
#include "net/messages/garrisons.h"
#include "net/send.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/events/pictures.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/order_planning.h"
#include "world/paths/placement.h"
#include "world/rate_limiter.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

// Units leave on this side of the building.
constexpr int kExitRowsBelow = 3;

// Shared by all buildings on this machine, so a group going in together doesn't play one sound for
// each unit. Leaving has its own limiter and isn't silenced by arrivals.
RateLimiter garrisonSound;
RateLimiter ungarrisonSound;

bool HasInside(const BuildingLogicObject& building) { return building.garrison.count > 0; }

// Makes the count fit for indexing the ids: kNoPlaces (-1) becomes 0, and a mine's 6 workers
// become 4.
int InsideCount(const BuildingLogicObject& building) {
  return std::clamp(building.garrison.count, 0, kMaxGarrison);
}

}  // namespace

// Apart from the two cases that give 0, this is the value for the building's type, not the number
// of places left.
int GetGarrisonCapacity(const BuildingLogicObject& building, bool forRoom) {
  if (building.construction.active) return 0;
  if (forRoom && building.garrison.count >= kMaxGarrison) return 0;
  return GetBuildingGarrisonValue(building.typeIndex);
}

std::vector<UnitLogicObject*> GetGarrisonedUnits(const BuildingLogicObject& building) {
  std::vector<UnitLogicObject*> units;
  if (!HasObjectManager() || GetGarrisonCapacity(building, false) == 0) return units;
  for (int i = 0; i < InsideCount(building); ++i) {
    // An id whose unit can no longer be found is skipped, so the result can be shorter than the
    // count.
    if (UnitLogicObject* unit = FindUnitById(building.garrison.ids[i])) units.push_back(unit);
  }
  return units;
}

void RequestUngarrison(const BuildingLogicObject& building, std::optional<int> index, bool forced) {
  if (!HasInside(building)) return;
  const Cell tile = building.GetObjectCell();
  UngarrisonRequest request;
  request.building = building.GetObjectId();
  // Looks for room three rows below the building's cell and falls back on that cell itself.
  request.cell = FindFreeCellNear({tile.x, tile.y + kExitRowsBelow}).value_or(tile);
  request.eject = forced;
  request.owner = building.GetObjectOwner();
  if (index) {
    // A bad index drops the whole request, so no message goes out with an empty list.
    if (*index < 0 || *index >= InsideCount(building)) return;
    request.units.Add(building.garrison.ids[*index]);
  } else {
    for (int i = 0; i < InsideCount(building); ++i) request.units.Add(building.garrison.ids[i]);
  }
  SendGameMessage(request);
}

void GarrisonUnit(BuildingLogicObject& building, UnitLogicObject& unit) {
  // A negative count means a building without places. It must be refused here, since the count is
  // the index written to below.
  if (building.garrison.count < 0 || building.garrison.count >= kMaxGarrison) return;
  unit.Stow();
  building.garrison.ids[building.garrison.count++] = unit.GetObjectId();
  unit.inGarrison = true;

  if (IsLocalPlayer(building.GetObjectOwner())) {
    if (unit.IsObjectSelected()) unit.Deselect();
    // If the unit was all the player had selected, the building takes its place. This has to
    // follow the deselection.
    if (!GetSelectionHead()) building.Select(Voice::kSilent);
    if (garrisonSound.Allow()) PlaySoundAtTile("Garrison.wav", building.GetObjectCell());
  }
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, building.GetObjectOwner(),
                                building.GetObjectId());
}

void UngarrisonUnit(BuildingLogicObject& building, UnitLogicObject& unit, Cell near) {
  const Cell cell = FindFreeCellNear(near, {.mover = GetUnitMover(unit)}).value_or(near);
  auto& ids = building.garrison.ids;
  const auto inside = ids.begin() + InsideCount(building);
  const auto place = std::find(ids.begin(), inside, unit.GetObjectId());
  if (place != inside) {
    // Closes the gap and keeps the order of arrival: taking 7 out of 7, 9, 12 leaves 9, 12 and an
    // empty place. `inside` was set from the old count, which is why the count drops last.
    std::move(place + 1, inside, place);
    *(inside - 1) = kNoObject;
    --building.garrison.count;
  }

  unit.inGarrison = false;
  unit.Unstow(cell);
  unit.MarkFootprint();
  RedrawObject(unit);
  if (unit.HasDisplayObject()) unit.GetDisplayObject().AbortMapObjectStep();
  // What it was doing before it went in is over: its order ends as any other, so that it leaves
  // no target, path or place in the waiting list behind.
  EndUnitOrder(unit, unit.orders.GetOrderQueueHead());
  unit.currentStep = {};
  // Only after EndUnitOrder, which needs the head of the queue.
  unit.orders.ClearOrderQueue();
  unit.SetObjectState(ObjectState::kReady);

  const PlayerId owner = building.GetObjectOwner();
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, owner, unit.GetObjectId());
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, owner, building.GetObjectId());
  if (IsLocalPlayer(owner) && ungarrisonSound.Allow()) {
    PlaySoundAtTile("UnGarrison.wav", building.GetObjectCell());
  }
}

}  // namespace kv
