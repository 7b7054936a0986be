// What one machine tells the others about its objects: their steps, and their records on request.

#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/messages/creation.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "platform/platform.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Until an object is this old, its creation may still be on its way to whoever asks.
constexpr int kCreationGraceMs = 2000;

void SendRecord(const UnitLogicObject& unit) {
  const UnitCreationRequest request{
      .id = unit.GetObjectId(),
      .owner = unit.GetObjectOwner(),
      .code = unit.GetObjectCode(),
      .position = TileToWorldPixelCentre(unit.GetObjectCell()),
      .record = unit.record,
      .broughtAlong = unit.retinue.index >= 0,
      .retinueIndex = unit.retinue.index,
  };
  SendGameMessage(UnitRecordMessage{request, GetGameClock()});
}

void SendRecord(const BuildingLogicObject& building) {
  const MapObjectBase& picture = building.GetDisplayObject();
  const BuildingCreationRequest request{
      .id = building.GetObjectId(),
      .owner = building.GetObjectOwner(),
      .code = building.GetObjectCode(),
      .position = TileToWorldPixelCentre(building.GetObjectCell()),
      .record = building.record,
      .action = ToIndex(picture.action),
      .row = static_cast<int>(picture.GetMapObjectFacing()),
      .frame = picture.GetMapObjectFrame(),
  };
  SendGameMessage(BuildingRecordMessage{request, GetGameClock()});
}

}  // namespace

void ReportUnitAtRest(const UnitLogicObject& unit) {
  if (GetGameMode() != GameMode::kMultiplayer || !IsUnitRunHere(unit)) return;
  const UnitStepMessage step{.owner = unit.GetObjectOwner(),
                             .speed = GetUnitCurrentSpeed(unit),
                             .unit = unit.GetObjectId(),
                             .cell = unit.GetObjectCell()};
  // Here it already stands there.
  SendMessageBytes(FrameMessage(step), Delivery::kGuaranteed, {.runHere = false});
}

void HandleUnitStepMessage(const UnitStepMessage& message) {
  // Dropped, it would leave the unit where it was made while its own machine walks it on.
  if (FindObjectById(message.unit) == nullptr && MoveQueuedUnit(message.unit, message.cell)) return;
  UnitLogicObject* unit = AsUnit(FindKnownObject(message.unit));
  if (unit == nullptr) return HoldStepOfUnknownUnit(message.unit, message.cell);
  ActionSlots& actions = unit->actions;
  const PendingAction step{
      .kind = PendingActionKind::kStep, .cell = message.cell, .speed = message.speed};
  if (IsUnitRunHere(*unit)) {
    unit->GetUnitMapObject().StepUnitMovement(message.cell);
    unit->SetUnitRemoteActionFlag(false);
  } else if (message.cell == unit->GetObjectCell() &&
             actions.next.kind == PendingActionKind::kNone) {
    // It stands there or is stepping onto it, and nothing else waits: a report of where it rests.
  } else if (unit->IsUnitRemoteActionPlaying()) {
    actions.next = step;  // An older one that waits is lost; this one makes up for it.
  } else {
    actions.current = step;
    unit->GetUnitMapObject().StepUnitMovement(message.cell, message.speed);
    unit->SetUnitRemoteActionFlag(true);
  }
}

void HandleObjectQuery(const ObjectQuery& query) {
  if (!IsSessionHost() || !CheckObjectIdKnown(query.id)) return;
  const LogicObjectBase* object = FindObjectById(query.id);
  if (object == nullptr) return SendObjectGoneMessage(query.id);
  const std::uint32_t settledAt =
      TheObjectManager().GetRegistrationTime(query.id) + kCreationGraceMs;
  if (!query.wantsRecord || !HasReached(ThePlatform().Milliseconds(), settledAt)) return;

  if (const UnitLogicObject* unit = AsUnit(object)) SendRecord(*unit);
  if (const BuildingLogicObject* building = AsBuilding(object)) SendRecord(*building);
}

}  // namespace kv
