// Passes over all the objects of one player, or of every player.

#include "world/objects/player_passes.h"

#include "ai/unit_ai_profile_store.h"
#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "data/placement.h"
#include "net/messages/buildings.h"
#include "net/messages/combat.h"
#include "net/send.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/towers.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_processing.h"
#include "world/orders/reactions.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr FourCc kWanderingSoul = "ACSO"_cc;

}  // namespace

void RunPlayerObjectAi(PlayerId player) {
  if (!HasObjectManager() || !IsPlayer(player)) return;
  UnitAiProfileStore& profiles = GetUnitAiProfileStore();
  for (LogicObjectBase& object : ObjectsOf(player)) {
    if (object.IsObjectStowed()) continue;
    if (AsUnit(&object)) {
      profiles.RunUnitAi(object.GetObjectId());
    } else if (auto* tower = ObjectAs<BuildingLogicObject>(&object)) {
      AcquireTowerTarget(*tower);
    }
  }
}

void WanderNeutralCritters() {
  if (!HasObjectManager()) return;
  for (UnitLogicObject& unit : UnitsOf(kNeutralPlayer)) {
    if (IsCritterUnit(unit, Critters::kEdible) && GetUnitCode(unit) != kWanderingSoul) {
      WanderCritter(unit);
    }
  }
}

void ReportPlayerObjects(PlayerId player) {
  if (!HasObjectManager() || !IsPlayer(player)) return;
  for (LogicObjectBase& object : ObjectsOf(player)) {
    if (AsUnit(&object)) {
      SendGameMessage(RemoveRequest{.object = object.GetObjectId(), .owner = player});
    } else if (object.GetKind() != ObjectKind::kBuilding) {
      continue;
    } else if (object.GetAttackValues(StatKind::kEffective).damage >= 1) {
      // The host decides what becomes of a building that can fight back.
      SendGameMessage(RemoveRequest{.object = object.GetObjectId(),
                                    .owner = player,
                                    .hostDecides = true,
                                    .lostToRetinue = true},
                      kToHost);
    } else {
      BuildingTransferMessage transfer{.newOwner = kNeutralPlayer, .everyMachineActs = true};
      transfer.buildings.Add(object.GetObjectId());
      SendGameMessage(transfer);
    }
  }
  SetSideOut(player, true);
  // A side that has left keeps no score box.
  if (HasMapView()) {
    SideScore score = TheMapView().GetSideScore(player);
    score.shown = false;
    TheMapView().SetSideScore(player, score);
    TheMapView().InvalidateScoreBoxes();
  }
}

void ResetPlayersObjectStates() {
  if (!HasObjectManager()) return;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (!IsSideInPlay(player)) continue;
    for (LogicObjectBase& object : ObjectsOf(player)) {
      if (UnitLogicObject* unit = AsUnit(&object)) {
        unit->ClearUnitMessageStamps();
      } else if (auto* building = ObjectAs<BuildingLogicObject>(&object)) {
        building->ResetBuildingMessageStamps();
      }
    }
  }
}

void ResumeOrdersAfterLoad() {
  if (!HasObjectManager()) return;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    if (!IsSideInPlay(player)) continue;
    for (UnitLogicObject& unit : UnitsOf(player)) {
      unit.orders.ResolveOrderTargets();
      // A unit inside a building takes up nothing until it comes out, as in any frame; its last
      // order may still be the one that took it in, and would take it in a second time.
      if (!unit.orders.GetOrderQueueHead() || unit.IsObjectStowed()) continue;
      const SpriteAction action =
          unit.HasDisplayObject() ? unit.GetDisplayObject().action : SpriteAction::kStand;
      (void)StepUnitOrders(unit, action);
    }
  }
}

// The grid starts again from the bare terrain, so that no object is counted twice.
void RemarkAllFootprints() {
  if (!HasPathGrid() || !HasObjectManager()) return;
  ThePathGrid().ClearPathGridMarks();
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    for (LogicObjectBase& object : ObjectsOf(player)) object.MarkFootprint();
  }
}

void ClearAllAttackers() {
  if (!HasObjectManager()) return;
  for (PlayerId player = 0; player < kPlayerCount; ++player) {
    for (LogicObjectBase& object : ObjectsOf(player)) object.ClearAttackers();
  }
}

void ApplyConversionRequest(const ConversionRequest& request) {
  if (request.kind != ConversionRequestKind::kProduce || !HasObjectManager()) return;
  const LogicObjectBase* building = AsBuilding(TheObjectManager().FindObjectById(request.id));
  if (!building || building->GetObjectOwner() != request.player) return;
  QueueBuildingProduction(request.player, request.id, request.code);
}

}  // namespace kv
