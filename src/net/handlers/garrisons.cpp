// Workers going into mines, units into towers and carriers, and out again. The host picks the cells
// that units leave to, so that every machine puts them in the same place.

#include "net/handlers/garrisons.h"

#include <algorithm>
#include <optional>

#include "audio/world_sounds.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "net/authority.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "platform/platform.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/garrison.h"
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

void TellPanel(const LogicObjectBase& object) {
  const PanelObjectEvent event =
      AsUnit(&object) ? PanelObjectEvent::kUnitChanged : PanelObjectEvent::kBuildingChanged;
  NotifyCommandPanelObjectEvent(event, object.GetObjectOwner(), object.GetObjectId());
}

}  // namespace

void HandleManBuildingMessage(const ManBuildingMessage& message) {
  if (!CheckObjectIdKnown(message.unit) || !CheckObjectIdKnown(message.building)) return;
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  BuildingLogicObject* mine = AsBuilding(FindObjectById(message.building));
  if (unit == nullptr || mine == nullptr) return;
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
  if (!CheckObjectIdKnown(message.unit) || !CheckObjectIdKnown(message.building)) return;
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  BuildingLogicObject* building = AsBuilding(FindObjectById(message.building));
  if (unit != nullptr && building != nullptr) GarrisonUnit(*building, *unit);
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
  if (!CheckObjectIdKnown(message.building) || !CheckObjectIdKnown(message.unit)) return;
  BuildingLogicObject* building = AsBuilding(FindObjectById(message.building));
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  if (unit != nullptr && building != nullptr) UngarrisonUnit(*building, *unit, message.cell);
}

// Out of a falling building, orders and all.
void HandlePlaceUnitMessage(const PlaceUnitMessage& message) {
  UnitLogicObject* unit = FindKnown<UnitLogicObject>(message.unit);
  if (unit == nullptr) return;
  const std::optional<Cell> cell = FreeCellNear(message.cell);
  if (!cell) return;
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
  if (!CheckObjectIdKnown(message.unit) || !CheckObjectIdKnown(message.carrier)) return;
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  UnitLogicObject* carrier = AsUnit(FindObjectById(message.carrier));
  if (unit != nullptr && carrier != nullptr) OrderUnitEmbarkExec(*carrier, *unit);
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
  if (!CheckObjectIdKnown(message.carrier) || !CheckObjectIdKnown(message.unit)) return;
  UnitLogicObject* carrier = AsUnit(FindObjectById(message.carrier));
  UnitLogicObject* unit = AsUnit(FindObjectById(message.unit));
  if (unit != nullptr && carrier != nullptr) OrderUnitDisembarkExec(*carrier, *unit, message.cell);
}

}  // namespace kv
