// The build plan of a computer player: what it means to obtain next, highest priority first, and
// when each want may be asked for again.

#include <algorithm>
#include <cstdint>

#include "ai/ai_codes.h"
#include "ai/strategic_player.h"
#include "battle/battle_state.h"
#include "data/codes.h"

namespace kv {
namespace {

constexpr int kOpenRequestsBelow = 3;  // Own buildings, before intervals matter at all.
constexpr int kFirstInterval = 50'000;
constexpr int kUnitRequestHeadStart = 600'000;
// Below this income from its mines a resource that the stock cannot pay keeps an entry out of the
// plan; the resource needs count a resource as scarce only below a lower one.
constexpr int kPlannableIncome = 8;
constexpr int kHighestPriority = INT16_MAX;

}  // namespace

PlanEntry* StrategicAiPlayer::FindPlanEntryMutable(FourCc code) {
  for (const std::uint8_t slot : planOrder_) {
    if (planPool_[slot].code == code) return &planPool_[slot];
  }
  return nullptr;
}

const PlanEntry* StrategicAiPlayer::FindPlanEntry(FourCc code) const {
  return const_cast<StrategicAiPlayer*>(this)->FindPlanEntryMutable(code);
}

bool StrategicAiPlayer::IsInPlan(FourCc code) const { return FindPlanEntry(code) != nullptr; }

bool StrategicAiPlayer::AddToPlan(FourCc code, int priority, const ResourceAmounts& cost,
                                  std::uint16_t purposes) {
  // What cannot be paid for and is not being mined is no use planning.
  const ResourceAmounts& stock = GetSideSlot(player_).stock;
  for (const Resource resource :
       {Resource::kGold, Resource::kStone, Resource::kMetal, Resource::kCrystal}) {
    if (MineIncome(resource) < kPlannableIncome && stock[resource] < cost[resource]) return false;
  }
  if (PlanEntry* entry = FindPlanEntryMutable(code)) {
    // Raised again on every think while it waits, so it stops at the top of its range. Its
    // request time stays that of its first coming: were it renewed, it could never come due.
    entry->priority = std::min(entry->priority + priority, kHighestPriority);
    entry->purposes |= purposes;
    planChanged_ = true;
    return true;
  } else {
    const auto free = std::ranges::find(planPool_, false, &PlanEntry::taken);
    if (free == planPool_.end()) return false;
    *free = PlanEntry{.code = code,
                      .priority = priority,
                      .initialPriority = priority,
                      .cost = cost,
                      .purposes = purposes,
                      .taken = true};
    const auto slot = static_cast<std::uint8_t>(free - planPool_.begin());
    const auto after = std::ranges::find_if(
        planOrder_, [&](std::uint8_t other) { return planPool_[other].priority < priority; });
    planOrder_.insert(after, slot);
  }
  SetRequestState(code, true);
  return true;
}

void StrategicAiPlayer::RemovePlanEntry(FourCc code) {
  const auto at = std::ranges::find_if(
      planOrder_, [&](std::uint8_t slot) { return planPool_[slot].code == code; });
  if (at == planOrder_.end()) return;
  planPool_[*at] = PlanEntry{};
  planOrder_.erase(at);
  SetRequestState(code, false);
}

FourCc StrategicAiPlayer::FirstPlanCode(std::uint16_t purposes) const {
  for (const std::uint8_t slot : planOrder_) {
    if ((planPool_[slot].purposes & purposes) != 0) return planPool_[slot].code;
  }
  return {};
}

bool StrategicAiPlayer::IsPurposeInProgress(std::uint16_t purposes) const {
  for (const std::uint8_t slot : planOrder_) {
    if ((planPool_[slot].purposes & purposes) != 0) return planPool_[slot].inProgress;
  }
  return false;
}

void StrategicAiPlayer::SetPlanBonus(FourCc code, int value) {
  if (PlanEntry* entry = FindPlanEntryMutable(code)) entry->bonus = value;
}

// The order is not sorted again: a changed priority shows at the entry's next insertion.
void StrategicAiPlayer::SetPlanPriority(FourCc code, int value, bool markChanged) {
  PlanEntry* entry = FindPlanEntryMutable(code);
  if (entry == nullptr) return;
  entry->priority = value;
  if (markChanged) planChanged_ = true;
}

void StrategicAiPlayer::MarkPlanInProgress(FourCc code) {
  if (PlanEntry* entry = FindPlanEntryMutable(code)) entry->inProgress = true;
}

void StrategicAiPlayer::ClearPlanInProgress(FourCc code) {
  if (PlanEntry* entry = FindPlanEntryMutable(code)) entry->inProgress = false;
}

void StrategicAiPlayer::SetRequestState(FourCc code, bool active) {
  planChanged_ = true;
  if (IsArmyCode(code)) {
    const int i = FindUnitWantIndex(code);
    if (i == kNoWant) return;
    if (active) {
      unitWants_[i].lastRequest = now_ - kUnitRequestHeadStart;
    } else {
      unitWants_[i].interval = -1;
    }
  } else if (IsBuildingCode(code)) {
    const int b = FindBuildingWantIndex(code);
    if (b == kNoWant) return;
    if (active) {
      buildingWants_[b].lastRequest = now_;
    } else {
      buildingWants_[b].interval = -1;
    }
  } else if (code[0] == 'P') {
    const int r = FindResearchWantIndex(code);
    if (r == kNoWant) return;
    if (active) {
      researchWants_[r].lastRequest = now_;
    } else {
      researchWants_[r].interval = -1;
    }
  }
}

bool StrategicAiPlayer::MayRequest(FourCc code) {
  int standing = 0;
  for (int b = 0; b < buildingWantCount_; ++b) {
    const BuildingWant& want = buildingWants_[b];
    if (want.code[1] != 'R' && want.code[1] != 'W') standing += want.count + want.pending;
  }
  if (standing < kOpenRequestsBelow) return true;
  const auto due = [&](std::int32_t lastRequest, std::int32_t& interval) {
    if (interval == -1) {
      interval = kFirstInterval;
      return true;
    }
    return static_cast<std::int64_t>(lastRequest) + interval < now_;
  };
  if (IsArmyCode(code)) {
    const int i = FindUnitWantIndex(code);
    return i != kNoWant && due(unitWants_[i].lastRequest, unitWants_[i].interval);
  }
  if (IsBuildingCode(code)) {
    const int b = FindBuildingWantIndex(code);
    if (b == kNoWant) return false;
    BuildingWant& want = buildingWants_[b];
    if (want.interval != -1)
      return static_cast<std::int64_t>(want.lastRequest) + want.interval < now_;
    if (IsKeep(code)) return false;
    want.interval = kFirstInterval;
    return true;
  }
  if (IsResearchCode(code)) {
    const int r = FindResearchWantIndex(code);
    if (r == kNoWant) return false;
    // The interval is how long the mines take to pay for a research. Their output of metal and
    // stone is slow, so that alone would hold back a research for longer than a battle lasts
    // while its whole price lay in the stock; a research that can be paid for now is due now.
    const PlanEntry* entry = FindPlanEntry(code);
    if (entry != nullptr && GetSideSlot(player_).stock.Covers(entry->cost)) return true;
    return due(researchWants_[r].lastRequest, researchWants_[r].interval);
  }
  return false;
}

void StrategicAiPlayer::MarkRequested(FourCc code) {
  if (IsBuildingCode(code)) {
    const int b = FindBuildingWantIndex(code);
    if (b != kNoWant) buildingWants_[b].lastRequest = now_;
    RemovePlanEntry(code);
  } else if (IsArmyCode(code)) {
    const int i = FindUnitWantIndex(code);
    if (i != kNoWant) unitWants_[i].lastRequest = now_;
  } else if (IsResearchCode(code)) {
    const int r = FindResearchWantIndex(code);
    if (r != kNoWant) researchWants_[r].lastRequest = now_;
    RemovePlanEntry(code);
  }
}

}  // namespace kv
