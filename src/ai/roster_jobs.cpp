// The roster of a computer player's own objects, and the choice of a job for each idle member:
// from the build plan first, and otherwise a place in a mine.

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "data/codes.h"
#include "data/object_cost.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Keeps the list of a player's units and buildings in step with the world and gives idle members
// work. UpdateRoster drops lost objects together with their jobs and adds new ones.
// UpdateWorkerJobs then either steps the running jobs or has ChooseJob match what a member can do
// against the build plan, with mining as the fallback for workers. A roster node points at its job
// inside jobs_, so the two must be changed together. Build jobs also need a place, and looking for
// one may move the player's start point away from a threat.
constexpr int kMineWorkerLimit = 8;
constexpr int kWorkersKeptOutside = 3;
constexpr int kWorkersBeforeMining = 4;
constexpr int kMaxMiningHitPoints = 99;
constexpr int kThreatRadius = 30;
constexpr int kThreatenedBase = 300;
constexpr int kSafeThreat = 50;
constexpr int kSafePointTries = 20;
constexpr int kSafePointPause = 5000;

// For all computer players together: when a safe base point was last looked for, by the clock
// of the battle under way.
std::optional<int> lastSafePointSearch;

// The second target stays empty where a unit has only one form to change into.
struct Transform {
  FourCc from;
  std::array<FourCc, 2> to;
};
constexpr std::array kTransforms{
    Transform{"AUIX"_cc, {"AUJX"_cc, "AUKX"_cc}}, Transform{"AUJX"_cc, {"AULX"_cc, "AUMX"_cc}},
    Transform{"AUKX"_cc, {"AUXX"_cc, {}}}, Transform{"AULX"_cc, {"AUAX"_cc, {}}}};

struct Candidate {
  FourCc code;
  JobKind kind;
};

// Null when the unit has no orders.
const UnitOrder* CurrentOrder(const UnitLogicObject& unit) {
  return unit.orders.GetOrderQueueHead();
}

bool HasOrderOfKind(const UnitLogicObject& unit, OrderKind kind) {
  const UnitOrder* order = CurrentOrder(unit);
  return order != nullptr && order->kind == kind;
}

}  // namespace

// Linear search; the pointer is good only until that node is erased from the roster.
RosterNode* StrategicAiPlayer::FindRosterNode(ObjectId id) {
  const auto at = std::ranges::find(roster_, id, &RosterNode::objectId);
  return at == roster_.end() ? nullptr : &*at;
}

// Works in two steps: existing nodes are checked against the world, then objects not yet listed
// are added. A node is dropped when its object is gone, dying or now owned by another player.
void StrategicAiPlayer::UpdateRoster() {
  std::vector<ObjectId> listed;
  for (auto member = roster_.begin(); member != roster_.end();) {
    const LogicObjectBase* object = FindObjectById(member->objectId);
    if (object == nullptr || object->GetObjectOwner() != player_ || object->IsDying()) {
      if (member->job != nullptr) {
        // ReleaseJob reads the record that RemoveJob destroys, so it has to come first.
        ReleaseJob(*member->job);
        RemoveJob(member->job);
      }
      member = roster_.erase(member);
      continue;
    }
    // Read again on each update, because ChooseJob and the worker count go by the present code.
    member->code = object->GetObjectCode();
    listed.push_back(member->objectId);
    ++member;
  }
  // The binary search below needs sorted ids.
  std::ranges::sort(listed);
  for (const LogicObjectBase& object : ObjectsOf(player_)) {
    const ObjectId id = object.GetObjectId();
    if (object.IsDying() || ToIndex(id) < 0 || ToIndex(id) >= kObjectIdCount) continue;
    if (object.GetKind() != ObjectKind::kUnit && object.GetKind() != ObjectKind::kBuilding)
      continue;
    if (std::ranges::binary_search(listed, id)) continue;
    roster_.push_front({.objectId = id, .code = object.GetObjectCode()});
  }
}

// With assign false it steps the jobs under way and drops those that report an end; with assign
// true it looks only at members without a job. Stowed objects and units with a merge order at the
// head of their queue are passed over in both modes, so a job they hold is neither stepped nor
// dropped.
void StrategicAiPlayer::UpdateWorkerJobs(bool assign) {
  for (RosterNode& member : roster_) {
    LogicObjectBase* object = FindObjectById(member.objectId);
    if (object == nullptr || object->IsObjectStowed()) continue;
    const UnitLogicObject* unit = AsUnit(object);
    if (unit != nullptr && HasOrderOfKind(*unit, OrderKind::kMerge)) continue;
    if (!assign) {
      if (member.job != nullptr && !StepJob(*member.job)) {
        RemoveJob(member.job);
        member.job = nullptr;
      }
      continue;
    }
    if (member.job != nullptr) continue;
    const BuildingLogicObject* building = AsBuilding(object);
    // A building still under construction can't produce or research yet.
    if (building != nullptr && building->construction.active) continue;
    std::optional<WorkerJob> chosen = ChooseJob(member);
    if (!chosen) continue;
    if (chosen->kind == JobKind::kBuild && FindBuildingWant(chosen->code) == nullptr) continue;
    member.job = &PushJob(*chosen);
    // The unit leaves its army before the first step, so that the army manager doesn't command it
    // while it works.
    LeaveArmy(member);
    // The first step is taken at once. A job that can't begin is removed here, and the member is
    // free to choose again on the next assigning pass.
    if (!StepJob(*member.job)) {
      RemoveJob(member.job);
      member.job = nullptr;
    } else {
      // The started job can change what is still wanted, so the plan is made anew before the next
      // member chooses.
      RunPlanningPasses();
    }
  }
}

// The newest job goes first.
WorkerJob& StrategicAiPlayer::PushJob(const WorkerJob& job) {
  // The roster keeps the address of this element, so jobs_ must be a container whose elements stay
  // in place while others come and go.
  jobs_.push_front(job);
  return jobs_.front();
}

// Finds the job by address, not by content. The caller must clear or erase the node that pointed
// at it.
void StrategicAiPlayer::RemoveJob(WorkerJob* job) {
  std::erase_if(jobs_, [&](const WorkerJob& other) { return &other == job; });
}

void StrategicAiPlayer::LeaveArmy(RosterNode& member) {
  if (armyManager_ == nullptr || member.army == kNoArmy) return;
  // The manager needs the old army number, so it is told before the number is cleared.
  RemoveUnitFromArmy(*armyManager_, member.army, member.objectId);
  member.army = kNoArmy;
}

// Decides whether a hero may leave building to others. False without a worker code, a building
// that produces it or a want for that building; one such building, present or pending, is enough
// for true.
bool StrategicAiPlayer::HasWorkerSupply() const {
  if (!workerCode_) return false;
  const FourCc producer = GetProducerBuilding(workerCode_, player_);
  const BuildingWant* want = producer ? FindBuildingWant(producer) : nullptr;
  if (want == nullptr) return false;
  if (want->count + want->pending > 0) return true;
  for (const UnitLogicObject& unit : UnitsOf(player_)) {
    if (GetUnitBuildRate(unit) == 0) continue;
    return !unit.IsHero() && FindUnitWant(unit.GetObjectCode()) != nullptr;
  }
  return false;
}

// Gathers every code this member could build, produce or turn into, then takes the plan entry
// among them with the highest score. Without a match a worker tries the mines, and other members
// stay idle.
std::optional<WorkerJob> StrategicAiPlayer::ChooseJob(const RosterNode& member) {
  LogicObjectBase* object = FindObjectById(member.objectId);
  if (object == nullptr) return std::nullopt;
  const UnitLogicObject* unit = AsUnit(object);
  const BuildingLogicObject* building = AsBuilding(object);
  const FourCc code = object->GetObjectCode();

  std::vector<Candidate> candidates;
  const auto addMenu = [&](const auto& menu) {
    for (const FourCc entry : menu) {
      // Menus are filled from the front; the first empty code ends them.
      if (!entry) break;
      candidates.push_back({entry, JobKind::kBuild});
    }
  };
  const bool worker = unit != nullptr && GetUnitBuildRate(*unit) > 0;
  // A hero builds only while no worker supply exists, and then only from the first menu.
  if (worker && unit->IsHero()) {
    if (!HasWorkerSupply()) addMenu(constructionMenu1_);
  } else if (worker && FindUnitWant(code) != nullptr) {
    addMenu(constructionMenu1_);
    addMenu(constructionMenu2_);
  }
  const int b = building != nullptr ? FindBuildingWantIndex(code) : kNoWant;
  if (b != kNoWant) {
    for (int i = 0; i < unitWantCount_; ++i) {
      // The unit index i is shared by producesUnit and unitWants_, so both must keep the same
      // order.
      if (buildingWants_[b].producesUnit[i] && unitWants_[i].available &&
          unitWants_[i].code != kElfMergedWorker && HasArmyRoomFor(unitWants_[i].code))
        candidates.push_back({unitWants_[i].code, JobKind::kProduce});
    }
    for (int j = 0; j < researchWantCount_; ++j) {
      const FourCc producer = GetProducerBuilding(researchWants_[j].code, player_);
      if (producer && SameFamilyAtOrBelow(code, producer) && researchWants_[j].available)
        candidates.push_back({researchWants_[j].code, JobKind::kProduce});
    }
  }
  if (unit != nullptr) {
    for (const Transform& transform : kTransforms) {
      if (transform.from != code) continue;
      for (const FourCc to : transform.to) {
        if (to) candidates.push_back({to, JobKind::kTransform});
      }
    }
  }
  // Relies on the next level of a building standing directly after it in buildingWants_.
  if (b != kNoWant && b + 1 < buildingWantCount_ &&
      buildingWants_[b + 1].code == NextLevelCode(code))
    candidates.push_back({buildingWants_[b + 1].code, JobKind::kProduce});

  const PlanEntry* best = nullptr;
  JobKind bestKind = JobKind::kBuild;
  int bestScore = 0;
  for (const std::uint8_t slot : planOrder_) {
    const PlanEntry& entry = planPool_[slot];
    if (entry.inProgress) continue;
    // The first candidate with the code decides the kind of job, so the order of the blocks above
    // matters if a code was added twice.
    const auto candidate = std::ranges::find(candidates, entry.code, &Candidate::code);
    if (candidate == candidates.end() || !MayRequest(entry.code)) continue;
    // The roll keeps the choice from being fixed: an entry with priority and bonus of 40 and a
    // roll of 5 scores 45 and loses to one with 30 and a roll of 20. On a tie the earlier entry in
    // planOrder_ stays.
    const int score = entry.priority + entry.bonus + RollDice(1, 30, 0);
    if (best == nullptr || score > bestScore) {
      best = &entry;
      bestKind = candidate->kind;
      bestScore = score;
    }
  }
  if (best != nullptr) {
    WorkerJob job{.kind = bestKind, .objectId = member.objectId, .code = best->code};
    if (bestKind == JobKind::kBuild) job.point = ChooseBuildTarget(best->code);
    if (bestKind == JobKind::kTransform) job.cost = best->cost;
    return job;
  }
  if (worker) return ChooseGatherJob(member, *unit);
  return std::nullopt;
}

// Sends a unit to a mine only when enough ordinary workers remain outside. Returns nothing when
// the unit is unsuited or no owned mine has a free place.
std::optional<WorkerJob> StrategicAiPlayer::ChooseGatherJob(const RosterNode& member,
                                                            const UnitLogicObject& unit) {
  int outside = 0;
  for (const RosterNode& other : roster_) {
    // Three are enough to know, so counting stops there. The asking member is counted too if it
    // has the worker code.
    if (outside == kWorkersKeptOutside) break;
    if (other.code != workerCode_ || !workerCode_) continue;
    const UnitLogicObject* otherUnit = FindUnitById(other.objectId);
    if (otherUnit != nullptr && !HasOrderOfKind(*otherUnit, OrderKind::kWorkInMine)) ++outside;
  }
  if (outside < kWorkersKeptOutside) return std::nullopt;
  const FourCc code = unit.GetObjectCode();
  const UnitWant* want = FindUnitWant(code);
  if (code == kElfWorker || !unit.GetType().canBeVeteran) return std::nullopt;
  if (unit.IsHero() && want == nullptr) return std::nullopt;
  // The player's usual worker mines once at least 4 are present or pending. Any other builder may
  // mine only with 99 hit points or fewer.
  if (workerWant_ != kNoWant && want == &unitWants_[workerWant_]) {
    if (want->count + want->pending < kWorkersBeforeMining) return std::nullopt;
  } else if (unit.GetType().hitPoints > kMaxMiningHitPoints) {
    return std::nullopt;
  }
  const MineRecord* best = nullptr;
  int bestScore = 0;
  const Cell here = unit.GetObjectCell();
  for (const MineRecord& mine : mines_) {
    // Jobs already heading for the mine take up places as well: 6 inside and 2 on the way make it
    // full.
    if (!mine.owned || mine.workersInside + mine.gatherJobs >= kMineWorkerLimit) continue;
    const int d = AxisDistance(here, mine.cell);
    // Nearness adds up to 20 points and fades to 0 at a distance of 80. A need of 40 at distance
    // 20 gives 10 + 15 = 25 before the roll.
    const int score = resourceNeed_[mine.kind] / 4 + std::max(0, 20 - d / 4) + RollDice(1, 30, 0);
    if (best == nullptr || score > bestScore) {
      best = &mine;
      bestScore = score;
    }
  }
  if (best == nullptr) return std::nullopt;
  return WorkerJob{.kind = JobKind::kGather,
                   .objectId = member.objectId,
                   .mine = best->mineId,
                   .point = best->cell};
}

// A finished unit that finds no room in the army waits inside its building, and the building
// begins nothing else meanwhile: no unit, no research and no next level of a hall. So a unit is
// begun only while the army has room for it besides those already under way.
bool StrategicAiPlayer::HasArmyRoomFor(FourCc unit) const {
  // A code without an army type has no known size and is refused.
  const ArmyType* type = GetArmyType(unit);
  if (type == nullptr) return false;
  int coming = 0;
  for (int i = 0; i < unitWantCount_; ++i) {
    const ArmyType* wanted = GetArmyType(unitWants_[i].code);
    if (wanted != nullptr) coming += unitWants_[i].pending * wanted->size;
  }
  const ArmyStrength army = GetArmyStrength(player_);
  // With an army of 50, 6 coming and a limit of 60, a unit of size 4 just fits and one of size 5
  // does not.
  return army.size + coming + type->size <= army.limit;
}

// A further hall, while the player has no general, goes to the first unowned mine marked for
// expansion. Codes with W as second letter go to towerSite_ if their want is available. Everything
// else, and every case without such a place, uses the default site.
Cell StrategicAiPlayer::ChooseBuildTarget(FourCc code) {
  if (hall0Want_ != kNoWant && code == buildingWants_[hall0Want_].code &&
      buildingWants_[hall0Want_].count + buildingWants_[hall0Want_].pending > 0 && !hasGeneral_) {
    for (const MineRecord& mine : mines_) {
      if (!mine.owned && mine.expansionCandidate) return mine.cell;
    }
    return DefaultBuildSite();
  }
  if (code[1] == 'W') {
    const BuildingWant* want = FindBuildingWant(code);
    if (want != nullptr && want->available) return towerSite_;
  }
  return DefaultBuildSite();
}

// Moving start_ is lasting: later build jobs and the army manager see the new point. If no better
// point turns up, the old one is kept.
Cell StrategicAiPlayer::DefaultBuildSite() {
  const AiPersonality* personality = GetPersonality();
  if (personality != nullptr && personality->body.moveGatheringPoint &&
      ThreatAround(start_) > kThreatenedBase) {
    if (const std::optional<Cell> safe = FindSafeBasePoint()) start_ = *safe;
  }
  return start_;
}

// Sums the AI value of units and garrisoned buildings of sides not allied with this player, in a
// square around the cell cut off at the map edge. Resource buildings and stowed or undisplayed
// objects add nothing. Without a path grid the result is 0.
int StrategicAiPlayer::ThreatAround(Cell cell) const {
  if (!HasPathGrid()) return 0;
  const CellRect square = ClipSquareToMap(cell, kThreatRadius);
  int threat = 0;
  for (PlayerId owner = 0; owner < kSideCount; ++owner) {
    if (AreAllied(owner, player_)) continue;
    for (const LogicObjectBase& object : ObjectsOf(owner)) {
      if (object.IsObjectStowed() || !object.HasDisplayObject() ||
          !square.Contains(object.GetObjectCell()))
        continue;
      if (const UnitLogicObject* unit = AsUnit(&object)) {
        threat += GetAiValueOfUnit(*unit);
      } else if (const BuildingLogicObject* building = AsBuilding(&object)) {
        if (building->garrison.count > 0 && !IsResourceBuilding(*building))
          threat += GetAiBuildingValue(building->typeIndex);
      }
    }
  }
  return threat;
}

// Each battle's clock starts again near 0: a time kept from the battle before would hold the
// search back until the new clock had passed it.
void ForgetSafeBasePointSearch() { lastSafePointSearch.reset(); }

std::optional<Cell> StrategicAiPlayer::FindSafeBasePoint() const {
  if (enemy_ == kNoPlayer) return std::nullopt;
  const int now = GetGameClock();
  if (lastSafePointSearch && now - *lastSafePointSearch < kSafePointPause) return std::nullopt;
  // Noted before the search, so a failed one also holds back all computer players for the pause.
  lastSafePointSearch = now;
  const int w = TheBattle().mapSize;
  // The roll below needs at least one side, which a map of 20 cells or fewer can't give.
  if (w <= 20) return std::nullopt;
  const Cell enemyStart = GetSideSlot(enemy_).start;
  for (int attempt = 0; attempt < kSafePointTries; ++attempt) {
    const Cell point{RollDice(1, w - 20, 10), RollDice(1, w - 20, 10)};
    // The distance asked for grows with the map up to 30: a map of 90 asks for more than 20, one
    // of 200 for more than 30.
    if (AxisDistance(point, enemyStart) > std::min(30, (w - 10) / 4) &&
        ThreatAround(point) < kSafeThreat)
      return point;
  }
  return std::nullopt;
}

}  // namespace kv
