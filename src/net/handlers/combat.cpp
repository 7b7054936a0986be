// Attacks, hits and the hit points that messages set. Every machine plays the attacks; the host
// alone works out what a hit does, and the others take its hit points from the message.

#include "net/handlers/combat.h"

#include <cstdlib>
#include <optional>
#include <utility>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/content_ids.h"
#include "core/text/game_text.h"
#include "net/authority.h"
#include "net/handlers/buildings.h"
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
#include "world/combat/unit_death.h"
#include "world/events/announcements.h"
#include "world/objects/object_manager.h"
#include "world/units/ailments.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_footprint.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

// Turns each fight message into changes to the objects it names, and warns the local player of
// attacks out of view. An attack or strike becomes a PendingAction in one of the unit's two slots:
// current when the unit is free, next while an earlier action still plays. Hit points taken from a
// message must first pass the target's hitPointStamps, so a refused message leaves them as they
// were. A quiet removal takes two rounds: the host gets the request, then sends it out again with
// hostDecides cleared. The sender and the handler of a fall share applyingFall.
constexpr TextId kUnderAttackText{1161};
constexpr int kUnderAttackSeconds = 4;

// How many buildings near a strike are looked at, at most.
constexpr int kMaxStrikeBuildings = 8;
// A building closer to the view than this is seen being attacked; no warning is needed.
constexpr int kUnseenMargin = 10;
// Within this many tiles of the keep, in both directions, it is the base that is attacked.
constexpr int kBaseReach = 20;
// How far a building's timed action reaches, for people and for the computer players.
constexpr int kThreatRadius = 28;
constexpr int kComputerThreatRadius = 32;

// The capture that the message of a fall carries out must not announce that fall once more.
bool applyingFall = false;

// Copies all that the attack needs, since it may be played from a unit's next slot long after the
// message is gone. The target stays an id here.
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
  // There is one waiting slot, so a second attack that arrives during the same action replaces the
  // first one waiting.
  if (unit.IsUnitRemoteActionPlaying()) {
    actions.next = attack;
    return;
  }
  actions.current = attack;
  // A unit without a picture still keeps the attack in its current slot; there is just no
  // animation to start.
  if (!unit.HasDisplayObject()) return;
  UnitMapObject& picture = unit.GetUnitMapObject();
  // The message settles where the attacker stands. With the picture at (10, 4) and the message
  // naming (11, 4), the footprint is cleared first, before the picture's tile changes.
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

// Works from the damage alone: the hit points and the stamp in the message are not read here.
void HitOnHost(LogicObjectBase& target, const HitMessage& message) {
  LogicObjectBase* attacker = AttackerOf(message);
  if (UnitLogicObject* unit = AsUnit(&target)) {
    ApplyUnitHitPointChange(*unit, attacker, message.damage);
  } else if (BuildingLogicObject* building = AsBuilding(&target)) {
    // A blow that is not an attack reaches the building as 0 damage with the flag set, whatever
    // damage the message carries.
    AttackBuildingWithUnit(*building, attacker, message.notAnAttack ? 0 : message.damage,
                           message.notAnAttack);
  }
}

void HitElsewhere(LogicObjectBase& target, const HitMessage& message) {
  LogicObjectBase* attacker = AttackerOf(message);
  if (UnitLogicObject* unit = AsUnit(&target)) {
    // A refused stamp ends the whole hit, not just the change of hit points.
    if (!unit->hitPointStamps.Accept(message.stamp)) return;
    // The message's hit points must be in place before the call, so that it starts from them and
    // not from this machine's own figure.
    unit->record.hitPoints = message.hitPoints;
    ApplyUnitHitPointChange(*unit, attacker, message.damage);
  } else if (BuildingLogicObject* building = AsBuilding(&target)) {
    if (!building->hitPointStamps.Accept(message.stamp)) return;
    // Read before the record is overwritten. A building at 0 here has already fallen and takes 0
    // damage, even if the message brings 30; one at 40 takes the full damage, even if the message
    // brings 0.
    const bool hadFallen = building->record.hitPoints <= 0;
    building->record.hitPoints = message.hitPoints;
    AttackBuildingWithUnit(*building, attacker, hadFallen ? 0 : message.damage, hadFallen);
  }
}

// Without a map view, every tile counts as out of sight.
bool IsOutOfSight(Cell tile) {
  return !HasMapView() || !TheMapView().IsInMapViewport(tile, kUnseenMargin);
}

// The limit itself is outside: a tile 19 away on both axes is near the keep, one 20 away on a
// single axis is not.
bool IsNearKeep(Cell tile) {
  const LocalKeepMarker& keep = GetLocalKeepMarker();
  return std::abs(tile.x - keep.cell.x) < kBaseReach && std::abs(tile.y - keep.cell.y) < kBaseReach;
}

void WarnOfAttack(Cell tile, int bannerColour = -1) {
  const Announcement announcement =
      IsNearKeep(tile) ? Announcement::kBaseUnderAttack : Announcement::kOutpostUnderAttack;
  // The announcement decides for the rest: when it is not played, neither the banner nor the
  // minimap box appears.
  if (!PlaySystemAnnouncement(announcement)) return;
  if (HasGameViewOverlays()) {
    TheGameViewOverlays().SetOverlayMessageText(GetGameString(kUnderAttackText, kShortTextLength));
    TheGameViewOverlays().ShowOverlayMessage(BannerKind::kCentred, kUnderAttackSeconds,
                                             bannerColour);
  }
  SetMinimapViewBox(tile);
}

// A strike of another side's unit near one of ours that the player cannot see. The buildings at
// risk are those within the reach of the unit's conversion.
void WarnOfStrike(const UnitLogicObject& unit, Cell cell) {
  const PlayerId local = GetLocalPlayer();
  if (unit.GetObjectOwner() == local || !HasObjectGrid()) return;
  // A unit without conversion values has no reach to search with, so its strike gives no warning.
  const std::optional<ConversionValues> reach = GetUnitConversionValues(unit);
  if (!reach) return;
  for (BuildingMapObject* picture : TheObjectGrid().FindEnemyBuildingsInRadius(
           cell, reach->range, unit.GetObjectOwner(), kMaxStrikeBuildings, BuildingSearch::kAny)) {
    const LogicObjectBase* building = picture->logic;
    // The search takes the enemies of the striking unit, which can include third sides, so the
    // owner is compared with the local player as well.
    if (building == nullptr || building->GetObjectOwner() != local) continue;
    if (!IsOutOfSight(picture->tile)) continue;
    // The first building that qualifies ends the search, so one strike gives at most one warning.
    return WarnOfAttack(picture->tile);
  }
}

// Returns false, with nothing changed and the panel not told, when the stamp is refused.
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
    // A tower needs a target that still exists to fire at, while a unit plays its attack even if
    // the lookup finds none.
    if (target == nullptr) return;
    tower->shot = attack;
    FireTowerMissile(*tower, target);
  }
}

void HandleHitMessage(const HitMessage& message) {
  if (!CheckObjectIdKnown(message.attacker) || !CheckObjectIdKnown(message.target)) return;
  LogicObjectBase* target = FindObjectById(message.target);
  // Known ids are not enough: both objects must still be there, and a dying target takes no
  // further hits.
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
  if (unit->IsUnitRemoteActionPlaying()) {
    actions.next = strike;
  } else {
    actions.current = strike;
    if (unit->HasDisplayObject()) unit->GetUnitMapObject().PlayUnitStrikeAnimation();
  }
  // Given as soon as the message comes, even when the strike itself has to wait in the next slot.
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
  // The ailments end even if the stamp was refused and the hit points stayed as they were.
  PoisonUnit(*unit, false);
  DiseaseUnit(*unit, false);
}

void HostRemoveObject(const RemoveRequest& request) {
  LogicObjectBase* object = FindObjectById(request.object);
  if (object == nullptr) return;
  const UnitLogicObject* unit = AsUnit(object);
  if (unit != nullptr && unit->IsHero()) return;
  if (unit != nullptr && request.quietly) {
    // With hostDecides cleared, HandleRemoveRequest takes the unit out of the battle instead of
    // asking the host again.
    RemoveRequest everywhere = request;
    everywhere.hostDecides = false;
    return SendGameMessage(everywhere);
  }
  // Buildings, and units not removed quietly, die by losing all their hit points, with nobody
  // named as the attacker.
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

// A building of another side threatens ours; the player hears of it only when it is off-screen.
void HandleBuildingThreatMessage(const BuildingThreatMessage& message) {
  const LogicObjectBase* building = FindKnownObject(message.building);
  if (building == nullptr || !HasObjectGrid()) return;
  const PlayerId owner = building->GetObjectOwner();
  const Cell tile = building->GetObjectCell();
  const int radius = IsComputerPlayer(owner) ? kComputerThreatRadius : kThreatRadius;
  const PlayerId local = GetLocalPlayer();
  for (BuildingMapObject* picture : TheObjectGrid().FindEnemyBuildingsInRadius(
           tile, radius, owner, kMaxStrikeBuildings, BuildingSearch::kAny)) {
    const LogicObjectBase* threatened = picture->logic;
    if (threatened == nullptr || threatened->GetObjectOwner() != local) continue;
    // The tile tested is that of the threatening building, not of the one threatened, and the
    // warning points there too.
    if (HasMapView() && TheMapView().IsInMapViewport(tile)) continue;
    return WarnOfAttack(tile, local);
  }
}

void SendMessage600(ObjectId building, ObjectId victor) {
  if (applyingFall) return;
  SendGameMessage(KillOrCaptureMessage{.object = building, .victor = victor});
}

void HandleKillOrCaptureMessage(const KillOrCaptureMessage& message) {
  LogicObjectBase* object = FindKnownObject(message.object);
  if (object == nullptr) return;
  // Settled before the capture starts: 0 hit points or fewer mean finished, 1 does not. Only
  // buildings use it.
  const bool finished = object->GetHitPoints() <= 0;
  LogicObjectBase* victor = FindKnownObject(message.victor);
  // The old value is put back at the end, not plain false. If one fall is handled inside another,
  // the flag stays set until the outer one is done.
  const bool outer = std::exchange(applyingFall, true);
  if (BuildingLogicObject* building = AsBuilding(object)) {
    CaptureBuilding(*building, victor, finished, building->GetObjectOwner());
  } else if (UnitLogicObject* unit = AsUnit(object)) {
    KillUnit(*unit, victor, unit->GetObjectOwner());
  }
  applyingFall = outer;
}

}  // namespace kv
