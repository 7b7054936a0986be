/*
 * Lets buildings shoot: it picks a target, times the shots and launches the missiles.
 * AcquireTowerTarget or PinTowerTarget fills towerTarget, AdvanceTowerShots decides when a shot is
 * due, and SendTowerShot turns it into a network message. FireTowerMissile is the later half, and
 * works from the values stored in tower.shot rather than from the tower's present ones. Base
 * values come straight from the building's record, while effective ones add what the garrison
 * contributes, worked out afresh at each call.
 */
#include "world/buildings/towers.h"

#include <algorithm>
#include <array>
#include <cstdlib>

#include "battle/battle_state.h"
#include "core/dice.h"
#include "data/effects/effect_looks.h"
#include "net/messages/combat.h"
#include "net/send.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/combat/target_scan.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// By attack speed, in milliseconds.
constexpr std::array<int, BuildingRecord::kFastestAttackSpeed + 1> kShotIntervals{
    6000, 3000, 2400, 1900, 1600, 1400, 1200, 1000, 900, 800, 700, 600, 500, 450, 400, 350, 300};

// In per cent, by the tower's combat against its target.
constexpr std::array kHitChances{10, 20, 25, 30, 35, 40, 45, 50, 55, 60, 65, 70, 75,
                                 78, 81, 84, 87, 90, 92, 94, 95, 96, 97, 98, 99, 99};

// What the garrison adds. Archers make the shots stronger; others aim them better.
constexpr int kHeroCombat = 6;
// The most a soldier can add; GetBuildingStatValue takes points off for one who is not elite and
// for a side not run by the computer.
constexpr int kSoldierCombat = 7;
constexpr int kHeroAttack = 20;
constexpr int kHeroRange = 2;
constexpr int kEliteArcherAttack = 20;
constexpr int kArcherAttack = 10;
constexpr int kArcherRange = 1;

// A walking target may get this much further than the range before the tower lets it go.
constexpr int kPursuitMargin = 2;

constexpr FourCc kCrystalTower = "BWTF"_cc;
constexpr int kCrystalCriticalValue = 85;

// Level 1 shoots worse than a human side would, and level 2 falls to the default and gets no
// change.
int ComputerCombatBonus(PlayerId owner) {
  if (!IsComputerPlayer(owner)) return 0;
  switch (GetSideSlot(owner).computerLevel) {
    case 1: return -2;
    case 3: return 1;
    case 4: return 2;
    case 5: return 3;
    case 6: return 5;
    default: return 0;
  }
}

bool IsArcher(const UnitLogicObject& unit) { return unit.statusFlags.Has(ArmyFlag::kMissile); }
bool IsElite(const UnitLogicObject& unit) { return unit.statusFlags.Has(ArmyFlag::kElite); }

// Empty for a building without garrison capacity, so callers can loop over the result without
// asking first.
std::vector<UnitLogicObject*> TowerGarrison(const BuildingLogicObject& tower) {
  return GetGarrisonCapacity(tower, false) > 0 ? GetGarrisonedUnits(tower)
                                               : std::vector<UnitLogicObject*>{};
}

// The longer of the two sides, so a diagonal neighbour is at distance 1 and a cell 3 across and 1
// down is at 3.
int TileDistance(Cell one, Cell other) {
  return std::max(std::abs(one.x - other.x), std::abs(one.y - other.y));
}

// Resets the whole record to its defaults. A next shot time of 0 means that the next target is
// shot at without waiting.
void ForgetTarget(BuildingLogicObject& tower) { tower.towerTarget = {.nextShotTime = 0}; }

}  // namespace

// Compares base combat. On a tie the one listed first stays, and a hero with the missile flag can
// lead too.
const UnitLogicObject* LeadArcher(const BuildingLogicObject& tower) {
  const UnitLogicObject* best = nullptr;
  for (const UnitLogicObject* unit : TowerGarrison(tower)) {
    if (!IsArcher(*unit)) continue;
    if (!best || GetUnitCombat(*unit, StatKind::kBase) > GetUnitCombat(*best, StatKind::kBase)) {
      best = unit;
    }
  }
  return best;
}

// Speeds outside the table take its nearest end, so a negative one gives 6000 ms; speed 4 gives
// 1600.
int ShotIntervalFor(int attackSpeed) {
  return kShotIntervals[std::clamp(attackSpeed, 0, BuildingRecord::kFastestAttackSpeed)];
}

int GetBuildingStatValue(const BuildingLogicObject& tower, StatKind kind) {
  int combat = tower.record.combat;
  if (kind == StatKind::kBase) return combat;
  const PlayerId owner = tower.GetObjectOwner();
  combat += ComputerCombatBonus(owner);
  for (const UnitLogicObject* unit : TowerGarrison(tower)) {
    if (unit->IsHero()) {
      combat += kHeroCombat;
    } else if (!IsArcher(*unit)) {
      // An elite soldier adds 7 for a computer side and 6 for any other; an ordinary one adds 4 or
      // 3. Archers add nothing here, as they count in GetAttackValues.
      combat += kSoldierCombat - (IsElite(*unit) ? 0 : 3) - (IsComputerPlayer(owner) ? 0 : 1);
    }
  }
  return combat;
}

// Archers leave the speed alone. A tower of speed 4 with a hero and an ordinary soldier inside
// reaches 4 + 2 + 1 = 7, which shortens its interval from 1600 to 1000 ms.
int GetBuildingAttackSpeed(const BuildingLogicObject& tower, StatKind kind) {
  int speed = tower.record.attackSpeed;
  if (kind == StatKind::kBase) return speed;
  for (const UnitLogicObject* unit : TowerGarrison(tower)) {
    if (unit->IsHero()) {
      speed += 2;
    } else if (!IsArcher(*unit)) {
      speed += IsElite(*unit) ? 2 : 1;
    }
  }
  return speed;
}

// The interval is stored in the tower, so a change of garrison has no effect on it until this is
// called again, as happens with each shot.
void UpdateShotInterval(BuildingLogicObject& tower) {
  tower.shotInterval = ShotIntervalFor(GetBuildingAttackSpeed(tower, StatKind::kEffective));
}

// Bonuses add up over the garrison: a hero and two ordinary archers give 20 + 10 + 10 = 40 more
// damage and 2 + 1 + 1 = 4 more range. Other soldiers add nothing here.
AttackValues BuildingLogicObject::GetAttackValues(StatKind kind) const {
  AttackValues attack = record.attack;
  if (kind == StatKind::kBase) return attack;
  for (const UnitLogicObject* unit : TowerGarrison(*this)) {
    if (unit->IsHero()) {
      attack.damage += kHeroAttack;
      attack.range += kHeroRange;
    } else if (IsArcher(*unit)) {
      attack.damage += IsElite(*unit) ? kEliteArcherAttack : kArcherAttack;
      attack.range += kArcherRange;
    }
  }
  if (const UnitLogicObject* archer = LeadArcher(*this)) {
    // The damage type is replaced, not added: the lead archer's type overrides the tower's own.
    attack.damageType = archer->GetAttackValues(StatKind::kEffective).damageType;
  }
  return attack;
}

// The kind is ignored, so a garrison does not change how well the building is protected.
DefenceValues BuildingLogicObject::GetDefenceValues(StatKind) const { return record.defence; }

CombatRecord BuildingLogicObject::GetCombatRecord(StatKind kind) const {
  return CombatRecord(GetDefenceValues(kind), record.resistance);
}

// With combat 14 against a unit of speed 12, the value is 14 - 2 = 12 and the chance 75. If the
// unit stands next to the tower, 14 is halved first, giving 7 - 2 = 5 and a chance of 40. Targets
// that are not units get the full value.
int ComputeBuildingStrikeValue(const BuildingLogicObject& tower, const LogicObjectBase* target) {
  int value = GetBuildingStatValue(tower, StatKind::kEffective);
  if (const UnitLogicObject* unit = AsUnit(target)) {
    if (unit->HasDisplayObject() && tower.HasDisplayObject() &&
        TileDistance(unit->GetObjectCell(), tower.GetObjectCell()) <= 1) {
      value /= 2;
    }
    value -= GetUnitSpeed(*unit, StatKind::kEffective) / 6;
  }
  // The clamp keeps the chance between 10 and 99 per cent, so neither a hit nor a miss is ever
  // certain.
  return kHitChances[std::clamp(value, 0, static_cast<int>(kHitChances.size()) - 1)];
}

// The target is kept by id and looked up each time, so one that no longer exists gives null
// instead of a stale pointer.
LogicObjectBase* GetTowerTarget(const BuildingLogicObject& tower) {
  if (!tower.towerTarget.active || !HasObjectManager()) return nullptr;
  return FindObjectById(tower.towerTarget.id);
}

bool FindBuildingTarget(const BuildingLogicObject& tower, const CellRect& area) {
  return FindBestTarget(tower.GetObjectOwner(), area, tower).object != nullptr;
}

void AcquireTowerTarget(BuildingLogicObject& tower) {
  if (!BuildingCanAttack(tower) || !tower.HasDisplayObject()) return;
  TowerTarget& current = tower.towerTarget;
  if (current.active && current.pinned) {
    // A pinned target that still exists is not replaced by a better one. If it is gone, the pin is
    // dropped and the search below runs in the same call.
    if (GetTowerTarget(tower)) return;
    ForgetTarget(tower);
  }
  // With orders queued the tower searches for nothing new, and a target it already has stays as it
  // is.
  if (!tower.productionQueue.IsEmpty()) return;

  const AttackValues attack = tower.GetAttackValues(StatKind::kEffective);
  const Cell tile = tower.GetObjectCell();
  // A square with the tower in its middle: range 5 around cell (10, 10) starts at (5, 5) and is 11
  // cells wide, reaching to 15.
  const CellRect area{tile.x - attack.range, tile.y - attack.range, 2 * attack.range + 1,
                      2 * attack.range + 1};
  const RatedTarget found = FindBestTarget(tower.GetObjectOwner(), area, tower);
  LogicObjectBase* target = found.object;
  if (target && target->HasDisplayObject() &&
      target->GetDisplayObject().GetMapObjectAnimation() == SpriteAction::kWalk &&
      TileDistance(target->GetObjectCell(), tile) > attack.range + kPursuitMargin) {
    target = nullptr;
  }
  if (!target) {
    ForgetTarget(tower);
    return;
  }
  // Nothing to update for the same target. For a different one the next shot time is left alone
  // below, so changing targets does not shorten the reload.
  if (current.active && current.id == target->GetObjectId()) return;
  current.active = true;
  current.pinned = false;
  current.id = target->GetObjectId();
  current.owner = target->GetObjectOwner();
  current.priority = found.priority;
}

void PinTowerTarget(BuildingLogicObject& tower, const LogicObjectBase& target) {
  TowerTarget& current = tower.towerTarget;
  // Only a tower without a target may shoot at once; one already shooting has to finish its
  // reload.
  if (!current.active) current.nextShotTime = 0;
  current.active = true;
  current.pinned = true;
  current.id = target.GetObjectId();
  current.owner = target.GetObjectOwner();
}

// A target the tower found by itself is not affected.
void ClearTowerTarget(BuildingLogicObject& tower) {
  if (tower.towerTarget.active && tower.towerTarget.pinned) ForgetTarget(tower);
}

void AdvanceTowerShots(BuildingLogicObject& tower, int now) {
  TowerTarget& current = tower.towerTarget;
  if (!current.active || !BuildingCanAttack(tower)) return;
  // Zero marks the first shot at a fresh target, and the reload is counted from now.
  if (current.nextShotTime == 0) {
    SendTowerShot(tower);
    UpdateShotInterval(tower);
    current.nextShotTime = now + tower.shotInterval;
  } else if (now >= current.nextShotTime) {
    SendTowerShot(tower);
    UpdateShotInterval(tower);
    // Counted from the time the shot was due, not from now, so late steps do not slow the rate. A
    // shot due at 5000 but sent at 5040 with an interval of 1000 is followed by one at 6000.
    current.nextShotTime += tower.shotInterval;
  }
}

void SendTowerShot(BuildingLogicObject& tower) {
  const LogicObjectBase* target = GetTowerTarget(tower);
  if (!target || target->IsDying() || !target->HasDisplayObject() || !tower.HasDisplayObject()) {
    return;
  }
  const AttackValues attack = tower.GetAttackValues(StatKind::kEffective);
  const Cell from = tower.GetObjectCell();
  const Cell to = target->GetObjectCell();
  if (tower.towerTarget.pinned && tower.record.attack.range < TileDistance(from, to)) {
    ForgetTarget(tower);
    return;
  }
  // A building without damage or range sends nothing, even with a target in hand.
  if (attack.damage <= 0 || attack.range <= 0) return;

  AttackStartMessage message;
  message.attacker = tower.GetObjectId();
  message.target = target->GetObjectId();
  message.attackerOwner = tower.GetObjectOwner();
  message.targetOwner = target->GetObjectOwner();
  message.attackerCell = from;
  message.targetCell = to;
  message.damage = attack.damage;
  message.damageType = attack.damageType;
  message.range = attack.range;
  // The roll from 1 to 100 is made here and travels with the message.
  message.roll = RollDice(1, 100);
  message.counter = tower.GetDisplayObject().NextCounter();
  SendGameMessage(message);
}

void FireTowerMissile(BuildingLogicObject& tower, LogicObjectBase* target) {
  if (const BuildingLogicObject* building = AsBuilding(target)) {
    // A missile is not spent on a building that is already finished: a ruined mine, or one without
    // hit points. A pinned target is released as well.
    const bool ruinedMine = building->ruin.active && IsResourceBuilding(*building);
    if (ruinedMine || building->GetHitPoints() <= 0) {
      ClearTowerTarget(tower);
      return;
    }
  }
  if (!tower.HasDisplayObject()) return;
  // A copy, so the damage type can be changed below without touching the stored shot.
  AttackValues attack = tower.shot.attack;
  FourCc missile = GetObjectEffectCode(attack, tower.GetObjectCode(), tower.GetObjectOwner());
  // The lead archer decides the look of the missile and its damage type, while the amount of
  // damage stays that of the stored shot.
  if (const UnitLogicObject* archer = LeadArcher(tower)) {
    const AttackValues own = archer->GetAttackValues(StatKind::kEffective);
    missile = GetObjectEffectCode(own, archer->GetObjectCode(), archer->GetObjectOwner());
    attack.damageType = own.damageType;
    if (missile == "EMF1"_cc) missile = "EMF0"_cc;  // The archers' own fire arrows.
  }

  const MissileLook look = GetMissileAnimation(missile);
  const MissileLaunch launch{.graphic = look.graphic,
                             .flightCode = look.flightCode,
                             .shooter = &tower.GetDisplayObject(),
                             .owner = tower.GetObjectOwner(),
                             .range = tower.shot.attack.range};
  // A target that cannot be displayed, or none at all, makes the missile fly to the cell stored
  // with the shot.
  MissileMapObject* shot = target && target->HasDisplayObject()
                               ? AllocLargeEffectObject(launch, target->GetDisplayObject())
                               : AllocLargeEffectObjectAlt(launch, tower.shot.targetCell);
  // Without a free effect object the shot is simply dropped.
  if (!shot) return;
  if (look.emitter != nullptr) shot->SetMissileTrail(*look.emitter);
  // The crystal tower's bolts turn whatever they kill to crystal.
  if (tower.GetObjectCode() == kCrystalTower) {
    shot->SetMissileCritical(MissileCriticalKind::kCrystallize, kCrystalCriticalValue);
  }
  shot->ResetMissilePosition();
  shot->SetMissileDamage(attack.damageType, attack.damage);
  // Only the active list moves it; off that list it would hang in the air and keep its pool slot.
  if (HasObjectGrid()) TheObjectGrid().AddObjectToActiveList(*shot);
}

}  // namespace kv
