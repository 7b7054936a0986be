// Attacks, hits and the hit points that messages set. Every machine plays the attacks; the host
// alone works out what a hit does, and the others take its hit points from the message.

#include "net/handlers/combat.h"

#include <cstdlib>

#include "audio/announcements.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/content_ids.h"
#include "core/text/game_text.h"
#include "net/authority.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "scenario/availability.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/towers.h"
#include "world/combat/unit_damage.h"
#include "world/objects/object_manager.h"
#include "world/units/ailments.h"
#include "world/units/unit.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

constexpr TextId kUnderAttackText{1161};
constexpr int kUnderAttackSeconds = 4;

// How far from a strike the buildings are warned, and how many of them at most.
constexpr int kStrikeRadius = 4;
constexpr int kMaxStrikeBuildings = 8;
// A building closer to the view than this is seen being attacked; no warning is needed.
constexpr int kUnseenMargin = 10;
// Within this many tiles of the keep, in both directions, it is the base that is attacked.
constexpr int kBaseReach = 20;

PendingAction ToPendingAction(const AttackStartMessage& message) {
  return {.kind = PendingActionKind::kAttack,
          .attack = {message.damage, message.damageType, message.range},
          .roll = message.roll,
          .target = message.target,
          .targetOwner = message.targetOwner,
          .cell = message.attackerCell,
          .speed = message.attackSpeed,
          .counter = message.counter,
          .facing = message.facing,
          .hitKind = message.hitKind,
          .hitValue = message.hitValue,
          .targetCell = message.targetCell};
}

void StartUnitAttack(UnitLogicObject& unit, const PendingAction& attack) {
  unit.currentTarget = FindObjectById(attack.target);
  ActionSlots& actions = unit.actions;
  if (actions.playing) {
    actions.next = attack;
    return;
  }
  actions.current = attack;
  if (!unit.HasDisplayObject()) return;
  UnitMapObject& picture = unit.GetUnitMapObject();
  if (picture.tile != attack.cell) {
    ClearUnitFootprint(unit);
    picture.SetDisplayTile(attack.cell);
  }
  picture.StartUnitAttackAnimation(attack.facing, attack.speed);
}

// The blow's attacker is missing, or is the target itself when nobody dealt it.
LogicObjectBase* AttackerOf(const HitMessage& message) {
  return message.attacker == message.target ? nullptr : FindObjectById(message.attacker);
}

void HitOnHost(LogicObjectBase& target, const HitMessage& message) {
  LogicObjectBase* attacker = AttackerOf(message);
  if (UnitLogicObject* unit = AsUnit(&target)) {
    ApplyUnitHitPointChange(*unit, attacker, message.damage);
  } else if (BuildingLogicObject* building = AsBuilding(&target)) {
    AttackBuildingWithUnit(*building, attacker, message.notAnAttack ? 0 : message.damage,
                           message.notAnAttack);
  }
}

void HitElsewhere(LogicObjectBase& target, const HitMessage& message) {
  LogicObjectBase* attacker = AttackerOf(message);
  if (UnitLogicObject* unit = AsUnit(&target)) {
    if (!unit->hitPointStamps.Accept(message.stamp)) return;
    unit->record.hitPoints = message.hitPoints;
    ApplyUnitHitPointChange(*unit, attacker, message.damage);
  } else if (BuildingLogicObject* building = AsBuilding(&target)) {
    if (!building->hitPointStamps.Accept(message.stamp)) return;
    const bool hadFallen = building->record.hitPoints <= 0;
    building->record.hitPoints = message.hitPoints;
    AttackBuildingWithUnit(*building, attacker, hadFallen ? 0 : message.damage, hadFallen);
  }
}

bool IsOutOfSight(Cell tile) {
  return !HasMapView() || !TheMapView().IsInMapViewport(tile, kUnseenMargin);
}

bool IsNearKeep(Cell tile) {
  const LocalKeepMarker& keep = GetLocalKeepMarker();
  return std::abs(tile.x - keep.cell.x) < kBaseReach && std::abs(tile.y - keep.cell.y) < kBaseReach;
}

void WarnOfAttack(Cell tile) {
  const Announcement announcement =
      IsNearKeep(tile) ? Announcement::kBaseUnderAttack : Announcement::kOutpostUnderAttack;
  if (!PlaySystemAnnouncement(announcement)) return;
  if (HasGameViewOverlays()) {
    TheGameViewOverlays().SetOverlayMessageText(GetGameString(kUnderAttackText, kShortTextLength));
    TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentred, kUnderAttackSeconds, -1);
  }
  SetMinimapViewBox(tile);
}

// A strike of another side's unit near one of ours that the player cannot see.
void WarnOfStrike(const UnitLogicObject& unit, Cell cell) {
  const PlayerId local = GetLocalPlayer();
  if (unit.GetObjectOwner() == local || !HasObjectGrid()) return;
  for (BuildingMapObject* picture : TheObjectGrid().FindEnemyBuildingsInRadius(
           cell, kStrikeRadius, unit.GetObjectOwner(), kMaxStrikeBuildings, false)) {
    const LogicObjectBase* building = picture->logic;
    if (building == nullptr || building->GetObjectOwner() != local) continue;
    if (!IsOutOfSight(picture->tile)) continue;
    return WarnOfAttack(picture->tile);
  }
}

bool TakeHitPoints(UnitLogicObject& unit, int hitPoints, MessageStamp stamp) {
  if (!unit.hitPointStamps.Accept(stamp)) return false;
  unit.record.hitPoints = hitPoints;
  NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, unit.GetObjectOwner(),
                                unit.GetObjectId());
  return true;
}

}  // namespace

void HandleAttackStartMessage(const AttackStartMessage& message) {
  if (!CheckObjectIdKnown(message.attacker) || !CheckObjectIdKnown(message.target)) return;
  LogicObjectBase* attacker = FindObjectById(message.attacker);
  const PendingAction attack = ToPendingAction(message);
  if (UnitLogicObject* unit = AsUnit(attacker)) {
    StartUnitAttack(*unit, attack);
  } else if (BuildingLogicObject* tower = AsBuilding(attacker)) {
    LogicObjectBase* target = FindObjectById(message.target);
    if (target == nullptr) return;
    tower->shot = attack;
    FireTowerMissile(*tower, target);
  }
}

void HandleHitMessage(const HitMessage& message) {
  if (!CheckObjectIdKnown(message.attacker) || !CheckObjectIdKnown(message.target)) return;
  LogicObjectBase* target = FindObjectById(message.target);
  if (target == nullptr || FindObjectById(message.attacker) == nullptr || target->IsDying()) return;
  if (IsSessionHost()) {
    HitOnHost(*target, message);
  } else {
    HitElsewhere(*target, message);
  }
}

void HandleStrikeMessage(const StrikeMessage& message) {
  UnitLogicObject* unit = AsUnit(FindKnownObject(message.unit));
  if (unit == nullptr) return;
  const PendingAction strike{.kind = PendingActionKind::kStrike, .cell = message.cell};
  ActionSlots& actions = unit->actions;
  if (actions.playing) {
    actions.next = strike;
  } else {
    actions.current = strike;
    if (unit->HasDisplayObject()) unit->GetUnitMapObject().PlayUnitStrikeAnimation();
  }
  WarnOfStrike(*unit, message.cell);
}

void HandleHitPointsMessage(const HitPointsMessage& message) {
  if (UnitLogicObject* unit = AsUnit(FindKnownObject(message.unit))) {
    TakeHitPoints(*unit, message.hitPoints, message.stamp);
  }
}

void HandleCureMessage(const CureMessage& message) {
  UnitLogicObject* unit = AsUnit(FindKnownObject(message.unit));
  if (unit == nullptr) return;
  TakeHitPoints(*unit, message.hitPoints, message.stamp);
  PoisonUnit(*unit, false);
  DiseaseUnit(*unit, false);
}

void HostRemoveObject(const RemoveRequest& request) {
  LogicObjectBase* object = FindObjectById(request.object);
  if (object == nullptr) return;
  const UnitLogicObject* unit = AsUnit(object);
  if (unit != nullptr && unit->IsHero()) return;
  if (unit != nullptr && request.quietly) {
    RemoveRequest everywhere = request;
    everywhere.hostDecides = false;
    return SendGameMessage(everywhere);
  }
  object->SetHitPoints(0, nullptr);
}

void HandleRemoveRequest(const RemoveRequest& message) {
  if (message.hostDecides) {
    if (IsSessionHost()) HostRemoveObject(message);
    return;
  }
  if (UnitLogicObject* unit = AsUnit(FindKnownObject(message.object))) {
    RemoveUnitFromBattle(*unit, message.lostToRetinue ? RetinueLoss::kRecord : RetinueLoss::kNone);
  }
}

}  // namespace kv
