// Whom a computer player fights, how it guards its start, what a passive player strikes at, and
// when a side is beyond saving.

#include <algorithm>
#include <vector>

#include "ai/ai_army_manager.h"
#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/game_mode.h"
#include "data/codes.h"
#include "data/types/army_type.h"
#include "net/authority.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/production.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_totals.h"
#include "world/orders/order_intake.h"
#include "world/paths/path_grid.h"
#include "world/paths/placement.h"
#include "world/paths/sector_graph.h"
#include "world/units/unit.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_footprint.h"

namespace kv {
namespace {

// Picks whom the player fights and turns that pick, or forces seen near its own things, into
// orders. ChooseEnemy scores the sides in play from base tables, fading grudges, rivalry and the
// distance between starts, and leaves the result in enemy_. ChoosePassiveTargets reads enemy_ to
// fill passiveTargets_, which SendPassiveAttacks then hands out to idle units, so the three depend
// on running in that order. DefendStartArea, CheckHeroRetreat and CheckGenerals work from the live
// objects and need no chosen enemy. IsHopeless compares the sides and changes nothing.
constexpr int kNoScore = -1000;
constexpr int kGrudgeCap = 10'000;
constexpr int kNearnessRange = 300;
constexpr int kGuardRadius = 30;
constexpr int kGuardReach = 35;
constexpr int kRetreatBelow = 200;
// The gap above kRetreatBelow keeps a hero from wavering: one who fled at 190 hit points is not
// released by having 210, but from 250 on he is, once nobody aims at him.
constexpr int kRecoveredAt = 250;
// Squared so that the test needs no root: 1024 stands for 32 cells in a straight line.
constexpr int kPressureDistanceSquared = 1024;
constexpr FourCc kFlagBuilding = "BMFL"_cc;
constexpr FourCc kPhoenix = "AAPH"_cc;

// By the player's own level 0..7.
constexpr std::array kBaseAgainstPerson{0, -5, -5, 20, 40, 75, 250, 50};
constexpr std::array kBaseAgainstComputer{0, 25, 15, -15, -30, -60, -125, -5};  // By its level.
// Indexed by the player's own level, and used only against computer sides. A grudge of 1000 adds
// 250 at level 0 (shift 2) but only 3 at level 6 (shift 8).
constexpr std::array kGrudgeShift{2, 2, 3, 4, 5, 6, 8, 2};

int LevelIndex(int level) { return std::clamp(level, 0, 7); }

int ComputerLevelOf(PlayerId player) { return GetSideSlot(player).computerLevel; }

bool OwnsAnything(PlayerId player) {
  return TheObjectManager().GetOwnerListHead(player) != nullptr;
}

GameType CurrentGameType() { return GetBattleOptions().gameType; }

// A leader standing among a side's buildings to win them over threatens them as surely as a
// soldier who strikes at them, and more: the conversion takes them whole when it runs its time.
bool ThreatensPlayer(const UnitLogicObject& unit, PlayerId player) {
  const LogicObjectBase* target = unit.currentTarget;
  if (target != nullptr && target->GetObjectOwner() == player) return true;
  return std::ranges::any_of(GetBuildingsBeingConverted(unit), [&](const BuildingLogicObject* b) {
    return b->GetObjectOwner() == player;
  });
}

// A unit on the cell does not count, and a cell outside the grid is never covered.
bool IsCoveredByBuilding(Cell cell) {
  if (!HasPathGrid() || !ThePathGrid().Contains(cell)) return false;
  return AsBuilding(ThePathGrid().GetPathCell(cell).occupant) != nullptr;
}

}  // namespace

// The battle rolls the table as it starts, and a saved game keeps it with the battle.
int GetAiRivalry(PlayerId a, PlayerId b) {
  return IsPlayer(a) && IsPlayer(b) ? TheBattle().targetPreference[a][b] : 0;
}

void StrategicAiPlayer::RecordGrudge(int amount, PlayerId fromPlayer) {
  // The cap is tested before the addition, so the stored grudge can end above 10'000 by less than
  // one amount, after which nothing more is added.
  if (!IsPlayer(fromPlayer) || grudge_[fromPlayer] >= kGrudgeCap) return;
  grudge_[fromPlayer] += static_cast<std::int16_t>(amount);
}

void StrategicAiPlayer::ChooseEnemy() {
  if (player_ == kNeutralPlayer) {
    std::vector<PlayerId> sides;
    for (PlayerId side = 0; side < kSideCount; ++side) {
      if (IsSideInPlay(side)) sides.push_back(side);
    }
    // With no side in play, the neutral player keeps whatever enemy_ held before.
    if (sides.empty()) return;
    const int n = static_cast<int>(sides.size());
    // The clamp keeps the index inside the list whatever the roll gives.
    enemy_ = sides[std::clamp(RollDice(1, n, -1), 0, n - 1)];
    return;
  }
  int best = kNoScore;
  // Saved before enemy_ is cleared, because the fading of grudges below depends on who the last
  // enemy was. If no side qualifies, enemy_ stays kNoPlayer.
  const PlayerId previous = enemy_;
  enemy_ = kNoPlayer;
  const int ownLevel = LevelIndex(GetLevel());
  const Cell ownStart = GetSideSlot(player_).start;
  for (PlayerId k = 0; k < kSideCount; ++k) {
    if (k == player_ || !IsSideInPlay(k) || AreAllied(player_, k) || !OwnsAnything(k)) continue;
    // Grudges fade by one at each choice, and by two for the side fought last, so an old quarrel
    // gives way to others sooner. A grudge of 1 loses only 1, so the fading stops at zero. Sides
    // skipped above do not fade.
    if (grudge_[k] != 0) grudge_[k] -= k == previous && grudge_[k] > 1 ? 2 : 1;
    int score = 0;
    if (IsComputerPlayer(k)) {
      score = kBaseAgainstComputer[LevelIndex(ComputerLevelOf(k))] +
              (grudge_[k] >> kGrudgeShift[ownLevel]);
    } else {
      score = kBaseAgainstPerson[ownLevel] + (grudge_[k] >> 2);
    }
    score += GetAiRivalry(player_, k);
    const Cell start = GetSideSlot(k).start;
    const int d = std::abs(start.x - ownStart.x) + std::abs(start.y - ownStart.y);
    // Nearness adds up to 150: starts 100 cells apart, counted along x plus y, add (300 - 100) / 2
    // = 100, and from 300 cells on nothing is added.
    score += std::max(0, kNearnessRange - d) / 2;
    // Unattractive sides all end at 1, still above kNoScore, so any side that qualifies can become
    // the enemy. Among equals the lowest id wins, since only a higher score replaces the best.
    if (score < 2) score = 1;
    if (score > best) {
      best = score;
      enemy_ = k;
    }
  }
}

void StrategicAiPlayer::DefendStartArea() {
  const Cell centre = start_;
  const auto inArea = [&](Cell cell) { return AxisDistance(cell, centre) <= kGuardRadius; };
  for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
    if (AreAllied(owner, player_)) continue;
    for (UnitLogicObject& attacker : UnitsOf(owner)) {
      if (!attacker.HasDisplayObject() || !inArea(attacker.GetObjectCell())) continue;
      if (!ThreatensPlayer(attacker, player_)) continue;
      for (const RosterNode& member : roster_) {
        UnitLogicObject* defender = FindUnitById(member.objectId);
        // Only idle members close enough to the attacker are sent, so a unit that already has work
        // is not pulled away from it.
        if (defender == nullptr || !defender->IsObjectIdle() || defender->IsObjectStowed() ||
            AxisDistance(defender->GetObjectCell(), attacker.GetObjectCell()) >= kGuardReach)
          continue;
        IssueUnitTargetOrder(*defender, attacker);
      }
    }
  }
}

// The start, or the free cell nearest it once something has been built there: a walk to a cell
// that a building covers would never end, and the hero would be retreating for good.
Cell StrategicAiPlayer::RetreatPoint(const UnitLogicObject& hero) const {
  if (!HasPathGrid() || !ThePathGrid().Contains(start_)) return start_;
  FreeCellQuery query{.mover = GetUnitMover(hero)};
  if (hero.HasDisplayObject()) query.reachableFrom = hero.GetObjectCell();
  return FindFreeCellNear(start_, query).value_or(start_);
}

// Works in two phases told apart by heroRetreating_: the first call that finds the hero weak and
// aimed at starts the retreat, and later calls watch over it until it ends.
void StrategicAiPlayer::CheckHeroRetreat() {
  const AiPersonality* personality = GetPersonality();
  UnitLogicObject* hero = GetHeroUnit(player_);
  if (personality == nullptr || !personality->body.heroRetreats || hero == nullptr ||
      hero->GetHitPoints() <= 0)
    return;
  if (!heroRetreating_) {
    if (hero->GetHitPoints() >= kRetreatBelow || ForcesNearObject(*hero, true) <= 0) return;
    heroRetreating_ = true;
    RosterNode* member = FindRosterNode(hero->GetObjectId());
    if (member == nullptr || member->army == kNoArmy) return;
    // He leaves his army before he is sent off, so that he is no longer counted among its members
    // while he walks home.
    LeaveArmy(*member);
    IssueUnitOrder(*hero, RetreatPoint(*hero));
    return;
  }
  const UnitOrder* order = hero->orders.GetOrderQueueHead();
  // Our own builders may put a building over the start while the hero is on his way.
  if (order != nullptr && order->kind == OrderKind::kMove && !order->automatic &&
      IsCoveredByBuilding(order->cell)) {
    IssueUnitOrder(*hero, RetreatPoint(*hero));
    // The queue has just been given a new order, so its head is read again before the tests below
    // rely on it.
    order = hero->orders.GetOrderQueueHead();
  }
  // The retreat ends when he has no order left, when he has recovered and nobody aims at him, or
  // when the order at the head is an automatic one.
  if (order == nullptr ||
      (hero->GetHitPoints() >= kRecoveredAt && ForcesNearObject(*hero, true) == 0) ||
      order->automatic)
    heroRetreating_ = false;
}

// Fills one target for each movement category: 0 for ground, 1 for flying and 2 for water. A
// category without a candidate keeps kNoObject.
void StrategicAiPlayer::ChoosePassiveTargets() {
  passiveTargets_.fill(kNoObject);
  if (enemy_ == kNoPlayer) return;
  std::array<int, 3> best{-1, -1, -1};
  const int mapHeight = TheBattle().mapSize;
  const DangerMap* danger = HasSectorGraph() ? &TheSectorGraph().GetDangerMap() : nullptr;
  for (const LogicObjectBase& object : ObjectsOf(enemy_)) {
    if (!object.IsObjectAlive() || object.IsObjectStowed() || !object.HasDisplayObject()) continue;
    const Cell cell = object.GetObjectCell();
    // Nearer objects score higher, at half a point a cell, and a cell of low danger adds up to 70
    // more.
    int extra = (mapHeight - AxisDistance(cell, start_)) / 2;
    if (danger != nullptr) extra += std::max(0, 70 - danger->GetDangerValue(player_, cell));
    const auto consider = [&](int category, int base) {
      if (base + extra > best[category]) {
        best[category] = base + extra;
        passiveTargets_[category] = object.GetObjectId();
      }
    };
    if (const UnitLogicObject* unit = AsUnit(&object)) {
      const MovementKind movement = unit->GetType().movement;
      consider(movement == MovementKind::kFlying  ? 1
               : movement == MovementKind::kWater ? 2
                                                  : 0,
               300);
    } else if (AsBuilding(&object) != nullptr) {
      const FourCc code = object.GetObjectCode();
      int base = IsAiWallCode(code) ? 0 : 150;
      // The best score starts at -1, so with this base the flag building can be picked only when
      // its extra reaches 500.
      if (code == kFlagBuilding && CurrentGameType() == GameType::kCaptureTheFlag) base = -500;
      // A building is weighed for all three categories, so it can stand in where the enemy has no
      // unit of that kind. At equal distance and danger a unit still beats it, 300 against 150.
      for (int category = 0; category < 3; ++category) consider(category, base);
    }
  }
}

void StrategicAiPlayer::SendPassiveAttacks() {
  // The stored ids are looked up again here, as a target may have gone since it was chosen.
  LogicObjectBase* ground = FindObjectById(passiveTargets_[0]);
  LogicObjectBase* air = FindObjectById(passiveTargets_[1]);
  if (ground == nullptr && air == nullptr) return;
  for (UnitLogicObject& unit : UnitsOf(player_)) {
    if (!unit.IsObjectIdle() || unit.IsObjectStowed()) continue;
    LogicObjectBase* target = nullptr;
    switch (unit.GetType().targets) {
      // A unit that can strike at both takes the one target there is, or rolls between the two,
      // which splits the idle units over them.
      case AttackTargets::kBoth:
        target = ground == nullptr        ? air
                 : air == nullptr         ? ground
                 : RollDice(1, 2, 0) == 1 ? ground
                                          : air;
        break;
      case AttackTargets::kGround: target = ground; break;
      default: target = air; break;
    }
    if (target != nullptr) IssueUnitTargetOrder(unit, *target);
  }
}

// Without a hero or a general to win mines back, a hall under pressure tries to win over the
// buildings around it.
void StrategicAiPlayer::CheckGenerals() {
  hasGeneral_ = false;
  for (const UnitLogicObject& unit : UnitsOf(player_)) {
    // The phoenix leads a conversion as a general does, so a side that has one needs no keep's.
    if (unit.general || unit.IsHero() || unit.GetObjectCode() == kPhoenix) {
      hasGeneral_ = true;
      return;
    }
  }
  for (BuildingLogicObject& hall : BuildingsOf(player_)) {
    if (!IsKeep(hall.GetObjectCode()) || hall.IsDying() || hall.conversion.running) continue;
    const FourCc producing = hall.record.production.code;
    // Only production whose code begins with 'A' may be broken off for a conversion; a hall busy
    // with anything else is left to finish it.
    if (producing && producing[0] != 'A') continue;
    int digits = 0;
    const Cell here = hall.GetObjectCell();
    for (PlayerId owner = 0; owner < kPlayerCount; ++owner) {
      if (owner == player_) continue;
      for (const BuildingLogicObject& other : BuildingsOf(owner)) {
        if (!IsMine(other.GetObjectCode()) || !other.HasDisplayObject()) continue;
        const Cell there = other.GetObjectCell();
        const int dx = there.x - here.x;
        const int dy = there.y - here.y;
        // A mine 20 by 24 cells away counts (400 + 576 = 976), while one 24 by 24 away does not
        // (1152). Mines of every owner but this player add their code digit.
        if (dx * dx + dy * dy <= kPressureDistanceSquared)
          digits += CodeDigit(other.GetObjectCode());
      }
    }
    if (digits <= 0) continue;
    // Running production is cancelled first, so that the hall is free when the conversion starts.
    if (IsBuildingProducing(hall)) CancelBuildingProduction(hall);
    StartKeepConversion(hall);
  }
}

// A side with a hero, an army size of 6, a limit of 16 or a game type other than the standard one
// is never hopeless. Otherwise the sides are judged in id order, and the first that decides the
// matter ends the loop.
bool StrategicAiPlayer::IsHopeless(bool checkAllies) const {
  const ArmyStrength own = SumPlayerArmy(player_);
  if (GetHeroUnit(player_) != nullptr || own.size >= 6 || own.limit >= 16 ||
      CurrentGameType() != GameType::kStandard)
    return false;
  for (PlayerId k = 0; k < kSideCount; ++k) {
    if (k == player_ || !IsSideInPlay(k)) continue;
    const ArmyStrength other = SumPlayerArmy(k);
    if (!checkAllies || !AreAllied(player_, k)) {
      // An own size of 2 is hopeless against 21 but not against 20, and an own limit of 5 against
      // 11 but not against 10.
      if (10 * own.size < other.size || 2 * own.limit < other.limit) return true;
    } else if (!IsPlayerRunHere(k) || !IsComputerPlayer(k) || GetHeroUnit(k) != nullptr ||
               other.size > 5 || other.limit > 15) {
      return false;
    }
  }
  return false;
}

}  // namespace kv
