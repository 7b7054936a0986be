/*
 * Runs the armies of one computer player: idle units go to garrisons or armies, each army gets a
 * type, and recruited armies get targets. UpdateAiArmyManager drives it all: it updates the armies
 * and drops the empty ones, plans missions, assigns idle units, rebalances types and then checks
 * recruitment. Targets come from cached lists, one per player plus one for conversion, which are
 * rebuilt when too old and scored afresh for the army that asks. Army slots tie the parts
 * together: the slot index is the army's group number and also what the roster stores for each
 * unit, with -1 for no army.
 */
#include "ai/ai_army_manager.h"

#include <algorithm>

#include "ai/ai_army_owner.h"
#include "ai/ai_personality.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/types/army_type.h"
#include "heroes/retinue/retinue.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/buildings/garrison.h"
#include "world/cell_geometry.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/orders/errands.h"
#include "world/paths/path_grid.h"
#include "world/paths/sector_graph.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

constexpr int kListLifetime = 15000;  // Milliseconds.
constexpr int kWantedConversionArmies = 3;
constexpr int kWantedLongRangeArmies = 2;
constexpr int kMaxMineKillerArmies = 2;
constexpr int kCountedConversionArmies = 10;  // Only the first slots count against a target.
// Garrisons are filled up to this count whatever their real capacity, which BuildGarrisonList
// tests only for zero.
constexpr int kFullGarrison = 4;
// From this range on, a unit is refused by normal and mine-killer armies, and by a long-range army
// that already counts two.
constexpr int kLongWeaponRange = 16;
constexpr int kHeavyHitPoints = 100;
constexpr int kRecruitReach = 20;
constexpr int kFarthestRecruit = 100;
// Units that cost more than this in a retinue go into garrisons only when the personality says.
constexpr int kSmallUnitSize = 2;
// Units that can build and have fewer hit points than this are left out of both garrisons and
// armies; sturdier builders may still be used.
constexpr int kWorkerHitPoints = 50;
constexpr FourCc kFlag = "BMFL"_cc;
// ChooseArmyForUnit returns -1 for units with this code, so they are never put into an army.
constexpr FourCc kUnassignable = "ASFP"_cc;

int Level(PlayerId player) { return GetSideSlot(player).computerLevel; }

// The chance on 1d10 that an army of no type yet takes a rarer one, by the owner's level.
int RebalanceChance(int level) {
  // Indexed by level, so the range check below must match the table: level 3 gives 1 in 10, level
  // 6 gives 4 in 10, and levels 1 and 2 give 0, which a 1d10 roll can never meet.
  static constexpr std::array kChance{0, 0, 0, 1, 2, 3, 4};
  return level >= 1 && level <= 6 ? kChance[level] : 0;
}

// Also compared with 1d10: level 4 gives 3, a 30% chance, while level 1 gives none.
int MineKillerChance(int level) { return level >= 1 && level <= 6 ? level - 1 : 0; }

bool HasGarrisonOrder(const UnitLogicObject& unit) {
  // Looks through the whole queue, so a unit that will enter a garrison only after other orders
  // already counts as taken.
  return std::ranges::any_of(
      unit.orders, [](const UnitOrder& order) { return order.kind == OrderKind::kGarrison; });
}

// The units whose number the garrison percentage is applied to: ground units that cannot build.
bool IsIdleCandidate(const UnitLogicObject& unit) {
  return GetUnitBuildRate(unit) == 0 && unit.GetType().movement == MovementKind::kGround;
}

// Null unless the army has exactly one member and that unit can still be found. The member array
// is searched because the one member need not be in the first place.
const UnitLogicObject* OnlyMember(const AiArmy& army) {
  if (army.GetSize() != 1) return nullptr;
  for (const AiArmyMember& member : army.GetMembers()) {
    if (member.unit != kNoObject) return FindUnitById(member.unit);
  }
  return nullptr;
}

// An army's attack class comes from its first member. Class 1 takes units that hit ground or both,
// class 2 only those that hit air alone, and an army with no class yet takes anything.
bool AcceptsAttackClass(int attackClass, AttackTargets targets) {
  switch (attackClass) {
    case 1: return targets == AttackTargets::kGround || targets == AttackTargets::kBoth;
    case 2: return targets == AttackTargets::kAir;
    default: return true;
  }
}

}  // namespace

AiArmyManager::AiArmyManager(AiArmyOwner& owner) : owner_(owner) {}

// The reference is bound before the pointer is moved from. Members are initialised in the order
// the class declares them, so owner_ has to stay declared ahead of ownedOwner_.
AiArmyManager::AiArmyManager(std::unique_ptr<AiArmyOwner> owner)
    : owner_(*owner), ownedOwner_(std::move(owner)) {}

AiArmyManager::~AiArmyManager() = default;

// Any index is accepted: -1 or one past the end gives null, just as an empty slot does.
// AssignIdleUnits relies on this when no army was found for a unit.
AiArmy* AiArmyManager::GetArmy(int slot) const {
  return slot >= 0 && slot < kMaxAiArmies ? armies_[slot].get() : nullptr;
}

void AiArmyManager::DeleteAllArmies() {
  for (std::unique_ptr<AiArmy>& army : armies_) army.reset();
  armyCount_ = 0;
}

void AiArmyManager::RemoveUnitFromArmy(int army, ObjectId unit) {
  if (AiArmy* found = GetArmy(army)) found->RemoveArmyMemberAndRecompute(unit);
}

void AiArmyManager::UpdateAiArmyManager() {
  // Counted afresh on each update, so armies dropped in the loop below leave the total; NewAiArmy
  // adds to it later in the same update.
  armyCount_ = 0;
  for (std::unique_ptr<AiArmy>& army : armies_) {
    if (army && !army->UpdateAiArmy()) army.reset();
    if (army) ++armyCount_;
  }
  // Picks one army per update for a full rethink, in turn. With armies in slots 0 and 3, slot 0 is
  // the focus first and nextArmy_ becomes 1; the next search passes the empty slots and stops at
  // 3, and the one after wraps round to 0.
  for (int step = 0; step < kMaxAiArmies; ++step) {
    const int slot = (nextArmy_ + step) % kMaxAiArmies;
    if (armies_[slot]) {
      PlanMissions(slot);
      nextArmy_ = (slot + 1) % kMaxAiArmies;
      break;
    }
  }
  // New members can change what an army qualifies for, so types are rebalanced after the units are
  // assigned, and recruitment is checked last against the final types.
  AssignIdleUnits();
  RebalanceArmyTypes();
  for (std::unique_ptr<AiArmy>& army : armies_) {
    if (army) army->CheckArmyRecruited();
  }
}

// Indexed by the enum's value. kNone is 9, so ten counters are needed, and the one at 8 has no
// type and stays zero.
std::array<int, 10> AiArmyManager::CountArmyTypes() const {
  std::array<int, 10> counts{};
  for (const std::unique_ptr<AiArmy>& army : armies_) {
    if (army) ++counts[static_cast<int>(army->GetType())];
  }
  return counts;
}

// Idle units -------------------------------------------------------------------------------------

void AiArmyManager::BuildGarrisonList() {
  garrisons_.clear();
  for (BuildingLogicObject& building : BuildingsOf(owner_.GetAiPlayerSlot())) {
    if (std::ssize(garrisons_) >= kMaxGarrisonEntries) break;
    if (GetGarrisonCapacity(building, /*forRoom=*/true) == 0 || !building.HasDisplayObject())
      continue;
    // A negative count is treated as empty. A building with one unit inside is listed with three
    // free places, one with four or more is left out.
    const int count = std::max(building.garrison.count, 0);
    if (count >= kFullGarrison) continue;
    garrisons_.push_back({building.GetObjectCell(), kFullGarrison - count, building.GetObjectId()});
  }
}

void AiArmyManager::AssignIdleUnits() {
  const PlayerId player = owner_.GetAiPlayerSlot();
  int garrisoned = 0;
  int candidates = 0;
  for (UnitLogicObject& unit : UnitsOf(player)) {
    // Units already inside or on their way count towards the share, otherwise each update would
    // send more units for places that are already being filled.
    if (unit.IsObjectStowed() || HasGarrisonOrder(unit)) {
      ++garrisoned;
      ++candidates;
    } else if (IsIdleCandidate(unit)) {
      ++candidates;
    }
  }
  BuildGarrisonList();
  int freePlaces = 0;
  for (const AiGarrisonEntry& entry : garrisons_) freePlaces += entry.freePlaces;
  const AiPersonality* personality = GetAiPersonality(player);
  if (personality == nullptr) return;
  // For example 30 percent of 25 candidates is 7 after rounding down; with 4 already garrisoned, 3
  // more are sent if there are that many free places. A surplus gives 0, so units are never called
  // out here.
  const int wanted = personality->body.garrisonPercent * candidates / 100;
  int toSend = std::clamp(wanted - garrisoned, 0, freePlaces);

  for (const AiRosterUnit& entry : owner_.ListRosterUnits()) {
    UnitLogicObject* unit = FindUnitById(entry.unit);
    if (entry.hasJob || unit == nullptr) continue;
    if (unit->IsHero() && owner_.IsAiHeroRetreating()) continue;
    if (GetUnitBuildRate(*unit) != 0 && unit->GetMaxHitPoints() < kWorkerHitPoints) continue;
    // A unit whose army has been deleted only has its roster entry cleared in this pass. It can be
    // assigned again in a later one.
    if (entry.army != -1) {
      if (!GetArmy(entry.army)) owner_.SetRosterArmy(entry.unit, -1);
      continue;
    }
    const bool busy = unit->IsObjectStowed() || HasGarrisonOrder(*unit);
    if (toSend > 0 && CanUnitEmbark(*unit) && !unit->IsHero() &&
        (personality->body.largeUnitsGarrison || unit->GetType().retinueCost <= kSmallUnitSize)) {
      // If no garrison takes the unit, it falls through and is offered to an army instead, and
      // toSend stays as it was for the next unit.
      if (!busy && SendUnitToGarrison(*unit)) {
        --toSend;
        continue;
      }
    }
    if (busy) continue;
    const int slot = ChooseArmyForUnit(entry.unit);
    AiArmy* army = GetArmy(slot);
    if (army == nullptr) continue;
    army->AddArmyMember(entry.unit);
    owner_.SetRosterArmy(entry.unit, slot);
    // Done after every unit and not once at the end, because ScoreArmyForUnit reads the army's
    // type and counts, and the next unit in the loop must be judged by the new ones.
    army->RefreshAiArmy();
    RebalanceArmyTypes();
    army->CheckArmyRecruited();
  }
}

bool AiArmyManager::SendUnitToGarrison(UnitLogicObject& unit) {
  const Cell start = owner_.GetAiStartPosition();
  const AiGarrisonEntry* best = nullptr;
  int bestValue = 0;
  for (const AiGarrisonEntry& entry : garrisons_) {
    if (entry.freePlaces <= 0) continue;
    // The lowest sum wins, so nearness to the start position only tilts the choice: a building 10
    // steps away that rolls 150 has 160 and loses to one 60 steps away that rolls 40 and has 100.
    const int value = StepsBetween(start, entry.tile) + RollDice(1, 200);
    if (best == nullptr || value < bestValue) {
      best = &entry;
      bestValue = value;
    }
  }
  return best != nullptr &&
         OrderUnitToGarrison(unit, best->building, best->tile, QueueMode::kReplace);
}

int AiArmyManager::ChooseArmyForUnit(ObjectId id) {
  UnitLogicObject* unit = FindUnitById(id);
  if (unit == nullptr || unit->IsObjectStowed() || HasGarrisonOrder(*unit) ||
      !unit->HasDisplayObject() || unit->GetObjectCode() == kUnassignable) {
    return -1;
  }
  const std::array<int, 10> counts = CountArmyTypes();
  const int conversions = counts[static_cast<int>(AiArmyType::kConversion)];
  // Heroes always start an army of their own. Other leaders do so only while there are fewer than
  // three conversion armies, and after that they look for a place like any other unit.
  if (unit->IsHero() || (IsArmyLeader(*unit) && conversions < kWantedConversionArmies)) {
    return NewAiArmy();
  }
  int best = -1;
  int bestScore = 0;
  for (int slot = 0; slot < kMaxAiArmies; ++slot) {
    AiArmy* army = armies_[slot].get();
    if (army == nullptr) continue;
    const int score = ScoreArmyForUnit(*army, *unit);
    // Equal scores keep the lower slot. A new army is founded only when every existing one
    // refuses, and the result is -1 when no slot is free either.
    if (score >= 0 && (best == -1 || score > bestScore)) {
      best = slot;
      bestScore = score;
    }
  }
  return best != -1 ? best : NewAiArmy();
}

// -1 when the army does not take the unit.
int AiArmyManager::ScoreArmyForUnit(AiArmy& army, UnitLogicObject& unit) {
  constexpr int kRefused = -1;
  if (army.IsArmyFull()) {
    // Asking has a side effect: an army found full is marked as recruited here, which lets
    // PlanMissions give it a target.
    if (!army.IsRecruited()) army.MarkArmyRecruited();
    return kRefused;
  }
  const int speed = GetUnitSpeed(unit, StatKind::kEffective);
  const int range = unit.GetAttackValues(StatKind::kEffective).range;
  const int hitPoints = unit.GetMaxHitPoints();
  const bool strong = IsStrongUnit(unit);
  // Starts high enough that the deductions below cannot bring an accepted score under zero, so -1
  // stays free to mean refused. A unit of 120 hit points offered to a recruiting normal army with
  // a hero gets 500 - 50 + 50 + 200 = 700.
  int score = 500;
  switch (army.GetType()) {
    case AiArmyType::kConversion:
      if (speed < 3) return kRefused;
      if (speed < 8) score -= 50;
      break;
    case AiArmyType::kLongRange:
      // Only further long-range units are turned away at two; units of shorter range may still
      // join.
      if (range >= kLongWeaponRange && army.GetLongRangeCount() >= 2) return kRefused;
      break;
    case AiArmyType::kGenerals:
      if (!IsGeneralUnit(unit)) return kRefused;
      break;
    case AiArmyType::kKickButt:
      if (hitPoints < kHeavyHitPoints) return kRefused;
      break;
    case AiArmyType::kMineKiller:
    case AiArmyType::kNormal:
      if (range >= kLongWeaponRange) return kRefused;
      break;
    default: break;
  }
  // Weak armies take only units that are not strong, conversion armies take both, and every other
  // type, kNone included, takes only strong ones. A weak unit therefore often ends up founding its
  // own army, which RebalanceArmyTypes can then make a weak one.
  if (army.GetType() == AiArmyType::kWeak ? strong
                                          : army.GetType() != AiArmyType::kConversion && !strong) {
    return kRefused;
  }
  // Leaders and long-range units are kept apart: a leader may not join an army that has long-range
  // members, and an army that has leaders but no long range refuses units slower than 4.
  if (army.GetLongRangeCount() > 0 && IsArmyLeader(unit)) return kRefused;
  if (army.GetLongRangeCount() == 0 && army.GetLeaderCount() > 0 && speed < 4) return kRefused;
  if (hitPoints >= kHeavyHitPoints && army.GetType() != AiArmyType::kKickButt &&
      army.GetType() != AiArmyType::kGenerals) {
    score -= 50;
  }
  if (army.GetTask() == AiArmyTask::kRecruit) score += 50;
  if (!AcceptsAttackClass(army.GetAttackClass(), unit.GetType().targets)) return kRefused;
  const bool withHero = army.ArmyHasHero();
  const int distance =
      army.GetLocation() == kNoCell ? 0 : StepsBetween(unit.GetObjectCell(), army.GetLocation());
  // An army that is already recruited takes only units within 20 steps, one still gathering takes
  // them from up to 100. An army with no location yet counts as distance 0. Armies with a hero
  // skip the limit altogether.
  if (!withHero &&
      ((army.IsRecruited() && distance > kRecruitReach) || distance > kFarthestRecruit))
    return kRefused;
  if (withHero) {
    // Beyond four members a hero's army accepts a newcomer only one time in eight, so that the
    // bonus of 200 does not draw every unit to it.
    if (army.GetSize() > 4 && RollDice(1, 8) != 8) return kRefused;
    score += 200;
  }
  return score;
}

int AiArmyManager::NewAiArmy() {
  for (int slot = 0; slot < kMaxAiArmies; ++slot) {
    if (armies_[slot]) continue;
    armies_[slot] = std::make_unique<AiArmy>(slot, owner_);
    ++armyCount_;
    return slot;
  }
  return -1;
}

// Army types --------------------------------------------------------------------------------------

void AiArmyManager::RebalanceArmyTypes() {
  const int level = Level(owner_.GetAiPlayerSlot());
  const int chance = RebalanceChance(level);
  for (const std::unique_ptr<AiArmy>& army : armies_) {
    if (!army) continue;
    // A long-range army without long-range units, or a conversion army without leaders, loses its
    // type. This has to happen before the count, so that the quotas below see the place as open
    // again.
    if ((army->GetType() == AiArmyType::kLongRange && army->GetLongRangeCount() == 0) ||
        (army->GetType() == AiArmyType::kConversion && army->GetLeaderCount() == 0)) {
      army->SetType(AiArmyType::kNone);
    }
  }
  std::array<int, 10> counts = CountArmyTypes();
  const auto count = [&](AiArmyType type) -> int& { return counts[static_cast<int>(type)]; };
  // Every change of type from here on goes through this, which keeps the counts in step with the
  // armies while the quotas are still being tested.
  const auto retype = [&](AiArmy& army, AiArmyType type) {
    --count(army.GetType());
    army.SetType(type);
    ++count(type);
  };
  // Takes over armies of any other type, not just untyped ones, as long as they have a leader and
  // at most three members. It runs first because conversion has the first claim on leaders.
  for (const std::unique_ptr<AiArmy>& army : armies_) {
    if (army && count(AiArmyType::kConversion) < kWantedConversionArmies &&
        army->GetType() != AiArmyType::kConversion && army->GetLeaderCount() > 0 &&
        army->GetSize() <= 3) {
      retype(*army, AiArmyType::kConversion);
    }
  }
  for (const std::unique_ptr<AiArmy>& army : armies_) {
    if (army && count(AiArmyType::kLongRange) < kWantedLongRangeArmies &&
        army->GetType() == AiArmyType::kNone && army->GetLongRangeCount() > 0) {
      retype(*army, AiArmyType::kLongRange);
    }
  }
  // Collected once, after the two passes above. Later steps give types to armies in this list
  // without removing them, so each step after the first must test for kNone again.
  std::vector<AiArmy*> untyped;
  for (const std::unique_ptr<AiArmy>& army : armies_) {
    if (army && army->GetType() == AiArmyType::kNone) untyped.push_back(army.get());
  }
  // Waits until there is a normal army, and makes at most one generals army at a time.
  if (count(AiArmyType::kNormal) > 0 && count(AiArmyType::kGenerals) == 0) {
    for (AiArmy* army : untyped) {
      const UnitLogicObject* only = OnlyMember(*army);
      if (only != nullptr && only->general) {
        retype(*army, AiArmyType::kGenerals);
        break;
      }
    }
  }
  if (chance > 0) {
    for (AiArmy* army : untyped) {
      const UnitLogicObject* only = OnlyMember(*army);
      if (army->GetType() != AiArmyType::kNone || only == nullptr ||
          only->GetMaxHitPoints() < kHeavyHitPoints) {
        continue;
      }
      // Each suitable army gets its own roll until one succeeds, so a call makes at most one of
      // these. The method runs on every update and after each unit added, so a failed roll is soon
      // tried again.
      if (RollDice(1, 10) <= chance) {
        retype(*army, AiArmyType::kKickButt);
        break;
      }
    }
  }
  for (AiArmy* army : untyped) {
    const UnitLogicObject* only = OnlyMember(*army);
    if (army->GetType() == AiArmyType::kNone && only != nullptr && !IsStrongUnit(*only)) {
      retype(*army, AiArmyType::kWeak);
    }
  }
  const auto first = std::ranges::find_if(
      untyped, [](const AiArmy* army) { return army->GetType() == AiArmyType::kNone; });
  // Only the first army still without a type may become a large one. With a chance of 0 the roll
  // cannot succeed, as the lowest result is 1.
  if (first != untyped.end() && RollDice(1, 10) <= chance) retype(**first, AiArmyType::kLarge);
  // Searched anew, since the army found above may just have become a large one. One army per call
  // with at least three members gets its type here; smaller ones stay untyped and go on gathering.
  const auto gathered = std::ranges::find_if(untyped, [](const AiArmy* army) {
    return army->GetType() == AiArmyType::kNone && army->GetSize() >= 3;
  });
  if (gathered != untyped.end()) {
    const bool mineKiller = RollDice(1, 10) <= MineKillerChance(level) &&
                            count(AiArmyType::kMineKiller) <= kMaxMineKillerArmies;
    retype(**gathered, mineKiller ? AiArmyType::kMineKiller : AiArmyType::kNormal);
  }
}

// Missions ---------------------------------------------------------------------------------------

void AiArmyManager::PlanMissions(int focus) {
  for (int slot = 0; slot < kMaxAiArmies; ++slot) {
    AiArmy* army = armies_[slot].get();
    if (army == nullptr) continue;
    // Armies that are not in focus are planned only when they have a hero or no task. The rest
    // keep their mission until their turn comes, which limits the route searches per update.
    if (slot != focus && !army->ArmyHasHero() && army->GetTask() != AiArmyTask::kNone) continue;
    if (!army->IsRecruited()) continue;
    // An army that set out while its player had no enemy looks again.
    if (!IsPlayer(army->GetTargetPlayer()) || IsSideOut(army->GetTargetPlayer())) {
      army->ChooseArmyTargetPlayer();
    }
    const PlayerId target = army->GetTargetPlayer();
    // With no enemy chosen there is nothing to go for.
    if (army->GetType() != AiArmyType::kConversion && !IsPlayer(target)) continue;
    // A player's id doubles as the index of the list of targets that player owns. Conversion
    // armies use the shared list, which is why they need no enemy chosen.
    const int list = army->GetType() == AiArmyType::kConversion ? kConversionTargetList : target;
    const int chosen = ChooseArmyTarget(*army, list);
    if (chosen == kKeepArmyTarget) continue;
    // The empty mission has the task kNone, so the army is planned again on every update and not
    // only when it is in focus.
    if (chosen == kNoArmyTarget) {
      army->SetArmyMission({});
      continue;
    }
    const AiTargetEntry& entry = targetLists_[list][chosen];
    // The same target was chosen again, so the mission under way is left alone.
    if (army->GetTask() != AiArmyTask::kNone && army->GetTarget() == entry.target) continue;
    army->SetArmyMission(
        {.task = entry.kind == 0 || entry.kind == 1 ? AiArmyTask::kAttack : AiArmyTask::kNone,
         .target = entry.target,
         .priority = entry.priority,
         .kind = entry.kind,
         .danger = entry.danger});
  }
}

// Returns an index into the list, kKeepArmyTarget to carry on as before, or kNoArmyTarget. An
// index holds only until the list is next refreshed, so the caller uses it at once.
int AiArmyManager::ChooseArmyTarget(AiArmy& army, int list) {
  const int now = GetGameClock();
  // The flag covers the first use, when there is no refresh time to compare with. Armies that ask
  // for the same list within 15 seconds share it.
  if (!listRefreshed_[list] || now - listRefreshTimes_[list] > kListLifetime) {
    RefreshTargetList(list);
  }
  std::vector<AiTargetEntry>& entries = targetLists_[list];
  // Recounted on every call, because armies change targets far more often than the list is
  // rebuilt. The count includes the asking army itself, which ScoreTargetEntry allows for.
  if (army.GetType() == AiArmyType::kConversion && list == kConversionTargetList) {
    for (AiTargetEntry& entry : entries) {
      entry.armyCount = 0;
      for (int slot = 0; slot < kCountedConversionArmies; ++slot) {
        if (armies_[slot] && armies_[slot]->GetTarget() == entry.target) ++entry.armyCount;
      }
    }
  }
  // Route costs are kept on the buildings themselves and belong to whichever leader was searched
  // last. Without a search for this army they must not be read, and this flag guards each use.
  bool searched = false;
  const UnitLogicObject* leader = FindUnitById(army.GetLeader());
  if (leader != nullptr && leader->HasDisplayObject() && HasPathGrid()) {
    SectorGraph& graph = TheSectorGraph();
    if (const SectorNode* node = graph.GetPathCellSectorNode(leader->GetObjectCell(), 1)) {
      graph.CostBuildingsFromNode(*node, leader->GetObjectOwner());
      searched = true;
    }
  }
  const AiPersonality* personality = GetAiPersonality(owner_.GetAiPlayerSlot());
  const int aggression = personality ? personality->body.heroAggression : 50;
  if (searched && army.GetTask() == AiArmyTask::kAttack) {
    if (const BuildingLogicObject* current = FindBuildingById(army.GetTarget())) {
      // A target close enough for the army's strength is kept without scoring the others. At
      // strength 200 an army without a hero keeps it below a cost of 100; with a hero and
      // aggression 50 the limit is 100 * 75 / 100 = 75, and it matches the others at aggression
      // 75.
      const int limit = army.ArmyHasHero() ? army.GetStrength() / 2 * (aggression + 25) / 100
                                           : army.GetStrength() / 2;
      if (current->routeCost != -1 && current->routeCost < limit) return kKeepArmyTarget;
    }
  }
  int best = kNoArmyTarget;
  int bestScore = 0;
  for (int index = 0; index < std::ssize(entries); ++index) {
    const std::optional<int> score = ScoreTargetEntry(army, entries[index], searched);
    // Scores can be negative, so the first valid entry is taken whatever its score and does not
    // have to beat the initial 0.
    if (score && (best == kNoArmyTarget || *score > bestScore)) {
      best = index;
      bestScore = *score;
    }
  }
  return best;
}

std::optional<int> AiArmyManager::ScoreTargetEntry(const AiArmy& army, const AiTargetEntry& entry,
                                                   bool searched) {
  const LogicObjectBase* object = FindObjectById(entry.target);
  const PlayerId self = owner_.GetAiPlayerSlot();
  // The list may be many seconds old, so the object can have died or changed hands since it was
  // entered.
  if (object == nullptr || object->IsDying() || !object->HasDisplayObject() ||
      AreAllied(object->GetObjectOwner(), self)) {
    return std::nullopt;
  }
  const BuildingLogicObject* building = ObjectAs<BuildingLogicObject>(object);
  // A route cost of -1 means the search did not reach the building. Units have no route cost and
  // pass this test.
  if (searched && building != nullptr && building->routeCost == -1) return std::nullopt;
  const AiPersonality* personality = GetAiPersonality(self);
  const int aggression = personality ? personality->body.heroAggression : 50;
  const bool allTargets = personality && personality->body.allTargets;
  const AiArmyType type = army.GetType();
  const int strength = army.GetStrength();
  int score = entry.priority + 700;
  if (searched && building != nullptr) {
    const int cost = building->routeCost;
    if (army.ArmyHasHero()) {
      // Strength can turn this into a bonus. With cost 400, strength 100, danger 30 and aggression
      // 50 it is (100 + 60 - 200) * 50 / 50 = -40, so the score rises by 40. At aggression 100 the
      // whole term vanishes, and distance and danger no longer matter here.
      score -= (std::max(cost / 2 - strength, 0) + 2 * entry.danger - 2 * strength) *
               (100 - aggression) / 50;
    } else {
      // The same cost of 400 and strength of 100 takes off 50 here. Danger is not considered, and
      // strength can cancel the penalty but not earn a bonus.
      score -= std::max(cost / 2 - strength, 0) / 2;
    }
  }
  if (entry.kind == 1) {
    if (type == AiArmyType::kConversion) {
      score += entry.danger == 0 ? 100 : -200;
      // Spreads conversion armies out: each army already bound for the building costs 400. The
      // army's own current target is exempt, or it would be driven off by its own presence in the
      // count.
      if (entry.armyCount > 0 && army.GetTarget() != entry.target) score -= 400 * entry.armyCount;
    } else if (allTargets) {
      score -= 200;
    } else if (type == AiArmyType::kMineKiller && object->GetObjectOwner() != kNeutralPlayer) {
      score += 100;
    } else {
      return std::nullopt;
    }
  } else if (type == AiArmyType::kConversion || allTargets) {
    score -= 200;
  } else if (type == AiArmyType::kMineKiller) {
    score -= 100;
  } else {
    const FourCc code = object->GetObjectCode();
    const bool tower = code[1] == 'W' && code[2] == 'T';
    score += tower ? (type == AiArmyType::kLongRange ? 200 : 100) : 50;
  }
  if (army.GetLocation() != kNoCell) {
    score -= StepsBetween(army.GetLocation(), object->GetObjectCell());
  }
  // Holds an army to its target. Others get a random 2 to 200 instead of the 500, so a rival needs
  // a lead of more than 300 points from the rest of the score even with the best roll.
  score += army.GetTask() != AiArmyTask::kNone && army.GetTarget() == entry.target
               ? 500
               : RollDice(2, 100);
  return score;
}

// Target lists -----------------------------------------------------------------------------------

void AiArmyManager::RefreshTargetList(int list) {
  // The fill methods only append and stop at a maximum size, so old entries would take the places
  // of new ones.
  targetLists_[list].clear();
  if (list == kConversionTargetList) {
    FillConversionTargetList();
  } else {
    FillPlayerTargetList(list);
  }
  listRefreshTimes_[list] = GetGameClock();
  listRefreshed_[list] = true;
}

void AiArmyManager::FillPlayerTargetList(PlayerId player) {
  std::vector<AiTargetEntry>& entries = targetLists_[player];
  if (AreAllied(player, owner_.GetAiPlayerSlot())) return;
  // Units become targets only when the player has no building left, so that its last forces are
  // still hunted down.
  const bool ownsBuilding = BuildingsOf(player).begin() != std::default_sentinel;
  for (LogicObjectBase& object : ObjectsOf(player)) {
    // Entries come in the order of the player's objects and not by priority, so with very many
    // objects the later ones are never considered.
    if (std::ssize(entries) >= kMaxArmyTargets) break;
    if (!object.HasDisplayObject() || object.GetObjectCode() == kFlag) continue;
    const BuildingLogicObject* building = ObjectAs<BuildingLogicObject>(&object);
    if (building != nullptr && building->ruin.active) continue;
    const int priority = ScoreArmyTarget(object, !ownsBuilding);
    if (priority <= 0) continue;
    entries.push_back({.danger = owner_.ForcesNearObject(object, false),
                       .priority = priority,
                       .tile = object.GetObjectCell(),
                       .target = object.GetObjectId(),
                       .kind = building != nullptr && IsResourceBuilding(*building) ? 1 : 0});
  }
}

void AiArmyManager::FillConversionTargetList() {
  std::vector<AiTargetEntry>& entries = targetLists_[kConversionTargetList];
  if (!HasObjectGrid()) return;
  const PlayerId self = owner_.GetAiPlayerSlot();
  TheObjectGrid().ForEachObject([&](MapObjectBase& picture) {
    const BuildingLogicObject* building = AsBuilding(picture.logic);
    if (std::ssize(entries) >= kMaxArmyTargets || building == nullptr ||
        AreAllied(building->GetObjectOwner(), self) || building->ruin.active) {
      // Ends the work for this object only. The walk over the grid goes on, and once the list is
      // full each remaining object is turned away here.
      return;
    }
    const FourCc code = building->GetObjectCode();
    if (code[0] != 'B' || (code[1] != 'T' && code[1] != 'R' && code != kFlag)) return;
    const int priority = ScoreArmyTarget(*building, false);
    if (priority <= 0) return;
    entries.push_back({.danger = owner_.ForcesNearObject(*building, false),
                       .priority = priority,
                       .tile = building->GetObjectCell(),
                       .target = building->GetObjectId(),
                       .kind = 1});
  });
}

// The lasting part of a target's worth, measured from the player's start position and the same for
// all its armies. Zero or less keeps the object off the lists; ScoreTargetEntry adds what depends
// on the army.
int AiArmyManager::ScoreArmyTarget(const LogicObjectBase& object, bool unitsAllowed) const {
  if (!object.HasDisplayObject() || object.IsDying()) return 0;
  const PlayerId self = owner_.GetAiPlayerSlot();
  const Cell start = owner_.GetAiStartPosition();
  const int distance = StepsBetween(start, object.GetObjectCell());
  if (const UnitLogicObject* unit = AsUnit(&object)) {
    if (!unitsAllowed) return 0;
    // Nearness adds at most 32 and nothing from 256 steps on. A unit with combat 40 at distance 56
    // gets 20 + 30 + 25 = 75.
    return unit->record.combat / 2 + 30 + std::max(256 - distance, 0) / 8;
  }
  const BuildingLogicObject* building = ObjectAs<BuildingLogicObject>(&object);
  if (building == nullptr || building->ruin.active) return 0;
  const FourCc code = object.GetObjectCode();
  int score = 25;
  if (code == kFlag) {
    score = 250;
  } else {
    switch (code[1]) {
      case 'T': score = 150; break;
      // Returns before the distance bonus is added, so these buildings stay on the list with the
      // lowest possible positive score.
      case 'L': return 1;
      case 'R': score = ResourceValue(object); break;
      // Grows with the digit that ends the code: '0' gives 40 and '2' gives 120.
      case 'K': score = 40 * (code[3] - '0' + 1); break;
      case 'W': score = code[2] == 'T' ? 40 : 10; break;
      default: break;
    }
  }
  // Worth up to 500 at the start position and gone at 250 steps, so for nearby buildings the
  // distance outweighs most of the values above.
  score += std::max(500 - 2 * distance, 0);
  // Each present side that is not allied counts, so the changes add up: one start 10 steps away
  // and another at 90 give -200 + 40 = -160. Between 60 and 80 steps nothing changes. The sum can
  // fall to zero or below, which drops the building from the list.
  if (code[1] == 'R') {
    for (PlayerId side = 0; side < kSideCount; ++side) {
      if (!IsSidePresent(side) || AreAllied(side, self)) continue;
      const int away = StepsBetween(object.GetObjectCell(), GetSideSlot(side).start);
      if (away < 15) {
        score -= 200;
      } else if (away < 30) {
        score -= 100;
      } else if (away < 60) {
        score -= 60;
      } else if (away > 80) {
        score += 40;
      }
    }
  }
  return score;
}

int AiArmyManager::ResourceValue(const LogicObjectBase& mine) const {
  const FourCc code = mine.GetObjectCode();
  Resource resource = Resource::kGold;
  switch (code[2]) {
    case 'M': resource = Resource::kMetal; break;
    case 'C': resource = Resource::kCrystal; break;
    case 'S': resource = Resource::kStone; break;
    default: break;
  }
  // The clamp keeps the shift within 0 to 9 even when the last character is not a digit.
  const int grade = std::clamp(code[3] - '0', 0, 9);
  // Each grade doubles the value: a need of 40 at grade 2 gives (20 << 2) + 10 = 90. The 10 leaves
  // some worth when the resource is not needed at all.
  return (owner_.GetResourceNeed(resource) / 2 << grade) + 10;
}

}  // namespace kv
