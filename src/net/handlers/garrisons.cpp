// Workers going into mines, units into towers and carriers, and out again. The host picks the cells
// that units leave to, so that every machine puts them in the same place.

#include "net/handlers/garrisons.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "net/authority.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "platform/platform.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/garrison.h"
#include "world/events/sounds.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_planning.h"
#include "world/paths/placement.h"
#include "world/units/carrying.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr std::string_view kGarrisonSound = "Garrison.wav";
constexpr std::uint32_t kGarrisonSoundGapMs = 1000;

// When a worker last went into one of the local player's mines; none before the first.
std::optional<std::uint32_t> lastGarrisonSoundTime;

void PlayGarrisonSound(Cell tile) {
  const std::uint32_t now = ThePlatform().Milliseconds();
  if (lastGarrisonSoundTime && now - *lastGarrisonSoundTime <= kGarrisonSoundGapMs) return;
  PlaySoundAtTile(kGarrisonSound, tile);
  lastGarrisonSoundTime = now;
}

// Where a unit let out near a cell may stand.
std::optional<Cell> FreeCellNear(Cell cell) {
  return FindFreeCellNear(cell, {.reachableFrom = cell});
}

template <class Object>
Object* FindKnown(ObjectId id) {
  return ObjectAs<Object>(FindKnownObject(id));
}

// Both objects of a message, or neither when one of the ids is unknown or names something else.
template <class First, class Second>
std::pair<First*, Second*> FindBoth(ObjectId first, ObjectId second) {
  if (!CheckObjectIdKnown(first) || !CheckObjectIdKnown(second)) return {};
  First* one = ObjectAs<First>(FindObjectById(first));
  Second* other = ObjectAs<Second>(FindObjectById(second));
  if (one == nullptr || other == nullptr) return {};
  return {one, other};
}

void TellPanel(const LogicObjectBase& object) {
  const PanelObjectEvent event =
      AsUnit(&object) ? PanelObjectEvent::kUnitChanged : PanelObjectEvent::kBuildingChanged;
  NotifyCommandPanelObjectEvent(event, object.GetObjectOwner(), object.GetObjectId());
}

}  // namespace

void HandleManBuildingMessage(const ManBuildingMessage& message) {
  const auto [unit, mine] =
      FindBoth<UnitLogicObject, BuildingLogicObject>(message.unit, message.building);
  if (unit == nullptr) return;
  mine->garrison.count =
      std::min(mine->garrison.count + GetUnitBuilderKind(*unit), kMaxMineWorkers);
  RemoveUnitFromBattle(*unit, RetinueLoss::kNone);
  if (IsLocalPlayer(mine->GetObjectOwner()) && mine->HasDisplayObject()) {
    PlayGarrisonSound(mine->GetObjectCell());
  }
  TellPanel(*unit);
  TellPanel(*mine);
}

void HandleGarrisonMessage(const GarrisonMessage& message) {
  const auto [unit, building] =
      FindBoth<UnitLogicObject, BuildingLogicObject>(message.unit, message.building);
  if (unit != nullptr) GarrisonUnit(*building, *unit);
}

// A unit for which no cell is free stays where it is; nothing is sent for it.
void HandleUngarrisonRequest(const UngarrisonRequest& message) {
  if (!message.eject && !CheckObjectIdKnown(message.building)) return;
  if (!IsSessionHost()) return;
  for (const ObjectId unit : message.units) {
    const std::optional<Cell> cell = FreeCellNear(message.cell);
    if (!cell) continue;
    if (message.eject) {
      SendGameMessage(PlaceUnitMessage{unit, *cell});
    } else {
      SendGameMessage(UngarrisonMessage{message.building, message.owner, unit, *cell});
    }
  }
}

void HandleUngarrisonMessage(const UngarrisonMessage& message) {
  const auto [building, unit] =
      FindBoth<BuildingLogicObject, UnitLogicObject>(message.building, message.unit);
  if (unit != nullptr) UngarrisonUnit(*building, *unit, message.cell);
}

// Out of a falling building, orders and all.
void HandlePlaceUnitMessage(const PlaceUnitMessage& message) {
  UnitLogicObject* unit = FindKnown<UnitLogicObject>(message.unit);
  if (unit == nullptr) return;
  const std::optional<Cell> cell = FreeCellNear(message.cell);
  if (!cell) return;
  unit->inGarrison =
      false;  // Or it would heal as if it were still inside for the rest of its life.
  unit->Unstow(*cell);
  unit->MarkFootprint();
  if (unit->HasDisplayObject()) {
    unit->GetDisplayObject().InvalidateRect();
    unit->GetDisplayObject().AbortMapObjectStep();
  }
  if (const UnitOrder* order = unit->orders.GetOrderQueueHead()) {
    EndUnitOrder(*unit, order);
    unit->orders.ClearOrderQueue();
  }
  unit->SetObjectState(ObjectState::kReady);
  TellPanel(*unit);
}

void HandleEmbarkMessage(const EmbarkMessage& message) {
  const auto [unit, carrier] =
      FindBoth<UnitLogicObject, UnitLogicObject>(message.unit, message.carrier);
  if (unit != nullptr) OrderUnitEmbarkExec(*carrier, *unit);
}

void HandleDisembarkRequest(const DisembarkRequest& message) {
  if (!CheckObjectIdKnown(message.carrier) || !IsSessionHost()) return;
  for (int i = 0; i < message.units.count; ++i) {
    const std::optional<Cell> cell = FreeCellNear(message.cell);
    if (!cell) continue;
    SendGameMessage(DisembarkMessage{message.carrier, message.carrierOwner, message.units.ids[i],
                                     message.unitOwners[i], *cell});
  }
}

void HandleDisembarkMessage(const DisembarkMessage& message) {
  const auto [carrier, unit] =
      FindBoth<UnitLogicObject, UnitLogicObject>(message.carrier, message.unit);
  if (unit != nullptr) OrderUnitDisembarkExec(*carrier, *unit, message.cell);
}

}  // namespace kv
