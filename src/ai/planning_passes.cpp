// The seven planning passes, each of which keeps the plan entries of its own purpose, and the
// periodic plan, which turns the plan into resource needs and request intervals.

#include <algorithm>
#include <cstdint>
#include <limits>

#include "ai/ai_codes.h"
#include "ai/ai_personality.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "core/four_cc.h"
#include "data/codes.h"
#include "data/object_cost.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "data/types/army_type.h"
#include "data/types/type_tables.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/orders/order_processing.h"
#include "world/orders/unit_order.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kElfMergeResearch = "PWSP"_cc;
constexpr int kElfMergeCount = 4;
constexpr int kElfWorkersKept = 4;

constexpr int kBonusPerMillisecond = 1024;
constexpr int kNewUnitBonus = 100;
// A resource mined more slowly than this is needed the more; the plan itself refuses entries below
// a higher income.
constexpr int kScarceIncome = 4;
constexpr int kScarceIncomeNeed = 105;
constexpr int kNoArmyTypeBuildTime = 20;

// What the passes put into the plan, and how strongly. A levelled code or a research that a pass
// plans also gets a bonus of its own.
constexpr int kMoreBuildingsPriority = 90;
constexpr int kTowersAndWallsPriority = 90;
constexpr int kUnitPrerequisitePriority = 100;
constexpr int kResearchPrerequisitePriority = 80;
constexpr int kMoreBuildingsBonus = 90;
constexpr int kPrerequisiteBonus = 100;
// How a missing prerequisite of a unit is chosen: a building that also trains the worker first,
// then any other building, then a research.
constexpr int kWorkerBuildingScore = 220;
constexpr int kBuildingScore = 150;
constexpr int kResearchScore = 140;
// For a research: its building's target counts, and one that trains the worker counts more.
constexpr int kWorkerBuildingForResearch = 170;
constexpr int kBuildingForResearch = 100;
constexpr int kTargetWeight = 16;
constexpr int kOtherCodeDivisor = 256;

// By purpose, then by level 1..6.
struct PurposeFactors {
  std::uint16_t purpose;
  std::array<int, 6> byLevel;
};
constexpr std::array kPurposeFactors{
    PurposeFactors{plan_purpose::kUnits, {10, 30, 50, 90, 150, 210}},
    PurposeFactors{plan_purpose::kResearch, {10, 20, 40, 60, 100, 150}},
    PurposeFactors{plan_purpose::kUnitPrerequisites, {15, 35, 70, 140, 280, 560}},
    PurposeFactors{plan_purpose::kResearchPrerequisites, {10, 35, 70, 140, 280, 560}},
    PurposeFactors{plan_purpose::kMoreBuildings, {10, 30, 60, 120, 240, 480}},
    PurposeFactors{plan_purpose::kTowersAndWalls, {0, 35, 70, 140, 280, 560}},
    PurposeFactors{plan_purpose::kWorkers, {10, 30, 60, 85, 120, 150}},
};
constexpr int kOtherPurposeFactor = 60;

// The dragons and titans are asked for more often at the higher levels.
constexpr std::array kLevelDividedUnits{"AADR"_cc, "AADU"_cc, "AADW"_cc, "AADB"_cc, "AADG"_cc,
                                        "AADC"_cc, "ATHX"_cc, "ATDX"_cc, "ATEX"_cc, "ATKX"_cc,
                                        "ATWX"_cc, "ATAX"_cc, "ATOX"_cc, "ATBX"_cc, "ATMX"_cc,
                                        "ATFX"_cc, "ATVX"_cc, "ATUX"_cc};

ResourceAmounts CostOf(FourCc code, PlayerId player) {
  const std::optional<ObjectCost> cost = ComputeObjectCost(code, player);
  return cost ? cost->amounts : ResourceAmounts{};
}

}  // namespace

int StrategicAiPlayer::PurposeFactor(std::uint16_t purpose) const {
  const int level = GetLevel();
  if (level < 1 || level > 6) return 0;  // The passive and the absent make no plans.
  const AiPersonality* personality = GetPersonality();
  if (personality != nullptr && personality->body.planFactors[2] != 0) {
    const auto& factors = personality->body.planFactors;
    switch (purpose) {
      case plan_purpose::kUnits: return factors[0] * 250 / 100;
      case plan_purpose::kResearch: return factors[1] * 150 / 100;
      case plan_purpose::kUnitPrerequisites: return factors[0] * 130 / 100;
      case plan_purpose::kResearchPrerequisites: return factors[1];
      case plan_purpose::kMoreBuildings: return factors[2] * 150 / 100;
      case plan_purpose::kTowersAndWalls: return factors[3];
      case plan_purpose::kWorkers: return personality->body.planFactor64 * 150 / 100;
      default: return kOtherPurposeFactor;
    }
  }
  for (const PurposeFactors& row : kPurposeFactors) {
    if (row.purpose == purpose) return row.byLevel[level - 1];
  }
  return kOtherPurposeFactor;
}

void StrategicAiPlayer::PlanningPasses() { RunPlanningPasses(); }

void StrategicAiPlayer::RunPlanningPasses() {
  WorkerPass();
  UnitPass();
  ResearchPass();
  BuildingPass();
  TowerPass();
  UnitPrerequisitePass();
  ResearchPrerequisitePass();
  if (planChanged_) {
    PeriodicPlan();
    planChanged_ = false;
  }
}

void StrategicAiPlayer::WorkerPass() {
  if (GetPersonality() == nullptr || workerWant_ == kNoWant) return;
  const UnitWant& worker = unitWants_[workerWant_];
  if (!worker.available) {
    if (FirstPlanCode(plan_purpose::kWorkers)) RemovePlanEntry(workerCode_);
    return;
  }
  const int n = worker.count + worker.pending;
  int free = 0;
  for (int kind = 0; kind < kResourceCount; ++kind)
    free += census_.capacity[kind] - census_.workers[kind];
  int d = free - n + 4;
  int priority = 0;
  const UnitWant* merged = FindUnitWant(kElfMergedWorker);
  if (workerCode_ == kElfWorker && merged != nullptr && merged->available) {
    if (worker.count > 3 && !IsCrystalFull()) MergeElfWorkers();
    // Enough for one merge beside the four that stay at work. Merging waits for idle workers,
    // and without this bound the side would train workers and nothing else.
    priority = n < kElfWorkersKept + kElfMergeCount ? 100 : 0;
  } else {
    if (workerCode_ == kElfWorker) d = 0;
    priority = n < 4 ? 100 : d < 1 ? 0 : std::min(100, d / 4 + 50);
  }
  if (priority <= 0) {
    RemovePlanEntry(workerCode_);
  } else if (!IsInPlan(workerCode_)) {
    AddToPlan(workerCode_, priority, CostOf(workerCode_, player_), plan_purpose::kWorkers);
  } else {
    SetPlanPriority(workerCode_, priority, false);
  }
}

// Four elf workers become one: the first is the host, at whose cell the others join it.
void StrategicAiPlayer::MergeElfWorkers() {
  if (!HasResearch(player_, kElfMergeResearch)) return;
  std::vector<UnitLogicObject*> four;
  for (const RosterNode& member : roster_) {
    if (member.code != kElfWorker) continue;
    UnitLogicObject* unit = FindUnitById(member.objectId);
    if (unit == nullptr || unit->IsObjectStowed() || !unit->IsObjectIdle()) continue;
    four.push_back(unit);
    if (static_cast<int>(four.size()) == kElfMergeCount) break;
  }
  if (static_cast<int>(four.size()) < kElfMergeCount) return;
  UnitLogicObject& host = *four.front();
  for (int n = 0; n < kElfMergeCount; ++n) {
    UnitLogicObject& unit = *four[n];
    host.merge.members[n] = unit.GetObjectId();
    DropUnitOrders(unit);
    UnitOrder order;
    order.kind = OrderKind::kMerge;
    order.cell = host.GetObjectCell();
    order.targetId = host.GetObjectId();
    order.targetOwner = player_;
    order.target = &host;
    unit.orders.AppendOrder(std::move(order));
    unit.orders.SetOrderQueueChanged(true);
    if (unit.IsObjectIdle()) ProcessUnitOrders(unit);
  }
  // A tree costs crystal, as it does when a person merges his workers.
  const int crystal = CostOf(kElfMergedWorker, player_).crystal;
  if (GetSideSlot(player_).stock.crystal >= crystal) SpendSideCrystal(player_, crystal);
}

// A crystal tree earns nothing while the store is full, and it takes four workers and a place in
// the army.
bool StrategicAiPlayer::IsCrystalFull() const {
  return GetSideSlot(player_).stock.crystal >= GetSideResourceCaps(player_).crystal;
}

void StrategicAiPlayer::UnitPass() {
  for (int i = 0; i < unitWantCount_; ++i) {
    const UnitWant& want = unitWants_[i];
    const bool planned = IsInPlan(want.code);
    if (!want.available) {
      if (planned) RemovePlanEntry(want.code);
    } else if (!planned) {
      if (i == workerWant_ || !(want.weight > 0 || (want.weight == 0 && want.bonus > 0))) continue;
      if (AddToPlan(want.code, want.weight, CostOf(want.code, player_), plan_purpose::kUnits))
        SetPlanBonus(want.code, want.bonus + kNewUnitBonus);
    } else {
      SetPlanBonus(want.code,
                   want.bonus + std::max(0, (now_ - want.lastRequest) / kBonusPerMillisecond));
    }
  }
}

void StrategicAiPlayer::ResearchPass() {
  if (const FourCc first = FirstPlanCode(plan_purpose::kResearch)) {
    const ResearchWant* want = FindResearchWant(first);
    if (want != nullptr && want->available && !want->done) {
      // Most researches come from halls that also train, and a unit's entry gains a point for
      // every second since its last request: a research that gained nothing would never have
      // its turn while any unit was due there. It gains as a unit does, from its coming.
      const PlanEntry* entry = FindPlanEntry(first);
      const int waited = std::max(0, (now_ - want->lastRequest) / kBonusPerMillisecond);
      if (entry != nullptr && entry->bonus < waited) SetPlanBonus(first, waited);
      return;
    }
    RemovePlanEntry(first);
  }
  if (GetPersonality() == nullptr) return;
  for (int j = 0; j < researchWantCount_; ++j) {
    const ResearchWant& want = researchWants_[j];
    if (!want.available || want.done || want.inProgress || want.weight < 0) continue;
    // The plan refuses what the side can neither pay for nor mine. Such a research would stand
    // first for as long as it stays out of reach, and hold back every other one; the next is
    // taken instead.
    if (AddToPlan(want.code, want.weight, CostOf(want.code, player_), plan_purpose::kResearch))
      return;
  }
}

void StrategicAiPlayer::BuildingPass() {
  if (IsPurposeInProgress(plan_purpose::kMoreBuildings)) return;
  if (const FourCc first = FirstPlanCode(plan_purpose::kMoreBuildings)) {
    const BuildingWant* want = FindBuildingWant(first);
    if (want != nullptr && want->available) return;
    RemovePlanEntry(first);
  }
  int best = kNoWant;
  int bestScore = 0;
  int bestDeficit = 0;
  for (int b = 0; b < buildingWantCount_; ++b) {
    const BuildingWant& want = buildingWants_[b];
    const int n = want.count + want.pending;
    if (want.target <= 0 || !want.available || !want.constructible || n <= 0) continue;
    const int deficit = want.target - n;
    if (deficit <= 0) continue;
    const int levels = IsLevelledCode(want.code) ? CodeDigit(want.code) + 1 : 1;
    const int score = n * 128 / want.target * levels;
    if (best == kNoWant || score < bestScore || (score == bestScore && deficit > bestDeficit)) {
      best = b;
      bestScore = score;
      bestDeficit = deficit;
    }
  }
  if (best == kNoWant || GetPersonality() == nullptr) return;
  const FourCc code = buildingWants_[best].code;
  if (AddToPlan(code, kMoreBuildingsPriority, CostOf(code, player_),
                plan_purpose::kMoreBuildings) &&
      IsLevelledCode(code))
    SetPlanBonus(code, kMoreBuildingsBonus);
}

void StrategicAiPlayer::TowerPass() {
  if (const FourCc first = FirstPlanCode(plan_purpose::kTowersAndWalls)) {
    const BuildingWant* want = FindBuildingWant(first);
    if (want == nullptr || !want->available) RemovePlanEntry(first);
  }
  int standing = 0;
  for (int b = 0; b < buildingWantCount_; ++b) {
    const BuildingWant& want = buildingWants_[b];
    if (want.constructible && want.code[1] != 'W' && want.code[1] != 'R') standing += want.count;
  }
  if (standing < 3) {
    if (const FourCc first = FirstPlanCode(plan_purpose::kTowersAndWalls)) RemovePlanEntry(first);
    return;
  }
  const FourCc code = RandomTowerOrWall();
  if (!code || GetPersonality() == nullptr || towerSite_ == kNoCell) return;
  AddToPlan(code, kTowersAndWallsPriority, CostOf(code, player_), plan_purpose::kTowersAndWalls);
}

// The opening of both prerequisite passes: their first entry stays while it is still missing.
bool StrategicAiPlayer::KeepFirstPrerequisiteEntry(std::uint16_t purpose) {
  if (IsPurposeInProgress(purpose)) return false;
  if (const FourCc first = FirstPlanCode(purpose)) {
    const BuildingWant* building = FindBuildingWant(first);
    const ResearchWant* research = FindResearchWant(first);
    const bool stillMissing =
        (building != nullptr && building->available && building->count == 0) ||
        (research != nullptr && research->available && !research->done);
    if (!stillMissing) RemovePlanEntry(first);
  }
  return true;
}

void StrategicAiPlayer::UnitPrerequisitePass() {
  if (!KeepFirstPrerequisiteEntry(plan_purpose::kUnitPrerequisites)) return;
  const bool personality = GetPersonality() != nullptr;
  for (const std::int16_t u : unitOrder_) {
    if (u < 0) break;
    bool missing = false;
    FourCc winner;
    int bestScore = 0;
    for (int b = 0; b < buildingWantCount_; ++b) {
      const BuildingWant& want = buildingWants_[b];
      if (!want.neededByUnit[u] || want.count + want.pending != 0 || !want.constructible) continue;
      missing = true;
      const int score = workerWant_ != kNoWant && want.producesUnit[workerWant_]
                            ? kWorkerBuildingScore
                            : kBuildingScore;
      if (want.available && score > bestScore) {
        winner = want.code;
        bestScore = score;
      }
    }
    for (int j = 0; j < researchWantCount_; ++j) {
      const ResearchWant& want = researchWants_[j];
      if (!want.neededByUnit[u] || want.done || want.inProgress) continue;
      missing = true;
      if (want.available && kResearchScore > bestScore) {
        winner = want.code;
        bestScore = kResearchScore;
      }
    }
    if (!missing) continue;
    if (!personality) return;
    favouredUnitWant_ = u;
    if (!winner) return;
    if (AddToPlan(winner, kUnitPrerequisitePriority, CostOf(winner, player_),
                  plan_purpose::kUnitPrerequisites) &&
        (IsLevelledCode(winner) || IsResearchCode(winner)))
      SetPlanBonus(winner, kPrerequisiteBonus);
    return;
  }
  favouredUnitWant_ = kNoWant;
}

void StrategicAiPlayer::ResearchPrerequisitePass() {
  if (!KeepFirstPrerequisiteEntry(plan_purpose::kResearchPrerequisites)) return;
  for (const std::int16_t r : researchOrder_) {
    if (r < 0) break;
    if (researchWants_[r].done) continue;
    bool missing = false;
    FourCc winner;
    int bestScore = -1;
    for (int b = 0; b < buildingWantCount_; ++b) {
      const BuildingWant& want = buildingWants_[b];
      if (!want.neededByResearch[r] || want.count + want.pending != 0 || !want.constructible)
        continue;
      missing = true;
      if (!want.available) continue;
      const bool trainsWorker = workerWant_ != kNoWant && want.producesUnit[workerWant_];
      const int score = std::max<int>(0, want.target) * kTargetWeight +
                        (trainsWorker ? kWorkerBuildingForResearch : kBuildingForResearch);
      if (score > bestScore) {
        winner = want.code;
        bestScore = score;
      }
    }
    if (!missing) continue;
    if (!winner || GetPersonality() == nullptr) return;
    if (AddToPlan(winner, kResearchPrerequisitePriority, CostOf(winner, player_),
                  plan_purpose::kResearchPrerequisites) &&
        IsLevelledCode(winner))
      SetPlanBonus(winner, kPrerequisiteBonus);
    return;
  }
}

void StrategicAiPlayer::PeriodicPlan() {
  ResourceNeeds();
  PlanIntervals();
}

void StrategicAiPlayer::ResourceNeeds() {
  std::array<std::int64_t, kResourceCount> needs{};
  for (const std::uint8_t slot : planOrder_) {
    const PlanEntry& entry = planPool_[slot];
    int divisor = kOtherCodeDivisor;
    if (IsArmyCode(entry.code)) {
      const ArmyType* type = GetArmyType(entry.code);
      divisor = type != nullptr && type->buildTime > 0 ? type->buildTime : kNoArmyTypeBuildTime;
    }
    for (const Resource resource : kAllResources) {
      needs[static_cast<int>(resource)] +=
          static_cast<std::int64_t>(entry.cost[resource]) * entry.priority / divisor;
    }
  }
  const std::int64_t largest = *std::ranges::max_element(needs);
  if (largest == 0) return;
  for (const Resource resource : kAllResources) {
    std::int64_t need = needs[static_cast<int>(resource)] * 100 / largest;
    if (MineIncome(resource) < kScarceIncome) need += kScarceIncomeNeed;
    resourceNeed_[resource] = ToResourceAmount(static_cast<int>(need));
  }
}

void StrategicAiPlayer::SetIntervalOfPlanWants(int interval) {
  for (const std::uint8_t slot : planOrder_) {
    const FourCc code = planPool_[slot].code;
    if (IsArmyCode(code)) {
      if (const int i = FindUnitWantIndex(code); i != kNoWant) unitWants_[i].interval = interval;
    } else if (IsBuildingCode(code)) {
      if (const int b = FindBuildingWantIndex(code); b != kNoWant)
        buildingWants_[b].interval = interval;
    } else if (IsResearchCode(code)) {
      if (const int r = FindResearchWantIndex(code); r != kNoWant)
        researchWants_[r].interval = interval;
    }
  }
}

// Takes the new interval when the want has none yet or a longer one. Intervals that pass the
// range of the field stop at its top.
void StrategicAiPlayer::StoreWantInterval(FourCc code, std::int64_t interval, bool dividedByLevel) {
  if (dividedByLevel && IsArmyCode(code)) {
    const int level = GetLevel();
    interval /= level >= 1 && level <= 3 ? level : 4;
  }
  const auto stored = static_cast<std::int32_t>(
      std::min<std::int64_t>(interval, std::numeric_limits<std::int32_t>::max()));
  const auto take = [&](std::int32_t& field) {
    if (field == 0 || field > stored) field = stored;
  };
  if (IsArmyCode(code)) {
    if (const int i = FindUnitWantIndex(code); i != kNoWant) take(unitWants_[i].interval);
  } else if (IsBuildingCode(code)) {
    if (const int b = FindBuildingWantIndex(code); b != kNoWant) take(buildingWants_[b].interval);
  } else if (IsResearchCode(code)) {
    if (const int r = FindResearchWantIndex(code); r != kNoWant) take(researchWants_[r].interval);
  }
}

std::int64_t StrategicAiPlayer::RequestTime(const PlanEntry& entry, const ResourceAmounts& cost,
                                            const std::array<std::int64_t, kResourceCount>& sums,
                                            int factor, int extra) const {
  if (entry.priority == 0) {
    // Crystal is the one resource that such an entry waits less for.
    std::int64_t time = 0;
    for (const Resource resource : kAllResources)
      time = std::max<std::int64_t>(time, (resource == Resource::kCrystal ? 1000 : 10000) + extra);
    return time;
  }
  std::int64_t time = 0;
  for (const Resource resource : kAllResources) {
    std::int64_t divisor =
        static_cast<std::int64_t>(entry.priority) * (MineIncome(resource) * factor / 100) + 1;
    if (divisor <= 0) divisor = 1;
    const std::int64_t ratio = cost[resource] * sums[static_cast<int>(resource)] / divisor + extra;
    time = std::max(time, ratio);
  }
  return time;
}

std::array<std::int64_t, kResourceCount> StrategicAiPlayer::PurposeCostSums(
    std::uint16_t purpose) const {
  std::array<std::int64_t, kResourceCount> sums{};
  for (const std::uint8_t slot : planOrder_) {
    const PlanEntry& entry = planPool_[slot];
    if ((entry.purposes & purpose) == 0) continue;
    for (const Resource resource : kAllResources) {
      if (entry.cost[resource] > 0) sums[static_cast<int>(resource)] += entry.priority;
    }
  }
  return sums;
}

void StrategicAiPlayer::PlanIntervals() {
  SetIntervalOfPlanWants(0);
  for (const std::uint16_t purpose : plan_purpose::kIntervalOrder) {
    const auto sums = PurposeCostSums(purpose);
    const int factor = PurposeFactor(purpose);
    for (const std::uint8_t slot : planOrder_) {
      const PlanEntry& entry = planPool_[slot];
      if ((entry.purposes & purpose) == 0 || entry.code == kNoIntervalCode) continue;
      const std::int64_t time = RequestTime(entry, entry.cost, sums, factor, 0);
      StoreWantInterval(entry.code, time * kIntervalScale,
                        std::ranges::count(kLevelDividedUnits, entry.code) > 0);
    }
  }
}

}  // namespace kv
