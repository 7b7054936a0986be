// The periodic plans of the races that plan in their own way.

#include "ai/race_ai_players.h"

#include <algorithm>

#include "data/object_cost.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Reshapes the periodic plan for elf and Undead players. The elf step raises the crystal weight
// and then runs the base plan. The Undead step runs its own plan instead: for one purpose after
// another it turns plan costs into want intervals, pricing chain units with everything they are
// made from. At the end of the units purpose it feeds the rate of each product back into its
// source. Both chain calculations rely on the order of their tables.
constexpr int kRateScale = 3'000'000;

constexpr std::array kUndeadLevelDividedUnits{"AADR"_cc, "AADU"_cc, "ATHX"_cc, "ATDX"_cc, "ATEX"_cc,
                                              "ATKX"_cc, "ATWX"_cc, "ATAX"_cc, "ATOX"_cc, "ATBX"_cc,
                                              "ATMX"_cc, "ATFX"_cc, "ATVX"_cc, "ATUX"_cc};

// Multiplier for the worker count: 5 workers add 5 at level 2, 15 at level 4, 20 at level 5 and 40
// at level 6.
int ElfWorkerFactor(int level) {
  switch (level) {
    case 1:
    case 2: return 1;
    case 3:
    case 4: return 3;
    case 5: return 4;
    case 6: return 8;
    default: return 1;
  }
}

using Link = UndeadAiPlayer::ChainLink;

// Each link's cost takes in the links that it is made from.
struct ChainSource {
  Link product;
  Link source;
};
// A source's own sum must be complete before it is added to a product, so the rows run from the
// root outwards. If every link cost 100, kAujx would reach 200, kAulx 300 and kAuax 400.
constexpr std::array<ChainSource, 6> kChainSources{{{Link::kAujx, Link::kAuix},
                                                    {Link::kAukx, Link::kAuix},
                                                    {Link::kAuxx, Link::kAukx},
                                                    {Link::kAulx, Link::kAujx},
                                                    {Link::kAumx, Link::kAujx},
                                                    {Link::kAuax, Link::kAulx}}};

// The order in which a source is asked for at its own rate and that of what is made from it.
constexpr std::array<ChainSource, 6> kRateSteps{{{Link::kAuax, Link::kAulx},
                                                 {Link::kAulx, Link::kAujx},
                                                 {Link::kAumx, Link::kAujx},
                                                 {Link::kAuxx, Link::kAukx},
                                                 {Link::kAujx, Link::kAuix},
                                                 {Link::kAukx, Link::kAuix}}};

}  // namespace

void ElfAiPlayer::PeriodicPlan() {
  if (const int worker = GetWorkerWantIndex(); worker != kNoWant) {
    const int bonus = unitWants_[worker].count * ElfWorkerFactor(GetLevel());
    std::uint8_t& weight = census_.weight[static_cast<int>(Resource::kCrystal)];
    weight = static_cast<std::uint8_t>(weight + bonus);
  }
  StrategicAiPlayer::PeriodicPlan();
}

UndeadAiPlayer::UndeadAiPlayer(PlayerId player) : StrategicAiPlayer(player) {
  FindChainPositions();
  OrderUnitWants();
}

// Stores the index of each link in unitWants_, or -1 where the player has no such want. The slot
// is the code's place in kChainCodes, so that array and the ChainLink enum must keep the same
// order.
void UndeadAiPlayer::FindChainPositions() {
  chainPositions_.fill(-1);
  for (int i = 0; i < kMaxUnitWants && unitWants_[i].inUse; ++i) {
    const auto at = std::ranges::find(kChainCodes, unitWants_[i].code);
    if (at != kChainCodes.end()) chainPositions_[at - kChainCodes.begin()] = i;
  }
  chainFound_ = true;
}

void UndeadAiPlayer::PeriodicPlan() {
  if (!chainFound_) FindChainPositions();
  ResourceNeeds();
  SetIntervalOfPlanWants(0);
  for (const std::uint16_t purpose : plan_purpose::kIntervalOrder) PlanUndeadPurpose(purpose);
}

void UndeadAiPlayer::PlanUndeadPurpose(std::uint16_t purpose) {
  const bool units = purpose == plan_purpose::kUnits;
  std::array<ResourceAmounts, kChainLength> chainCost{};
  if (units) {
    for (int link = 0; link < kChainLength; ++link) {
      // A link without a computable cost starts at zero and still takes on the cost of its
      // sources.
      if (const std::optional<ObjectCost> cost = ComputeObjectCost(kChainCodes[link], GetPlayer()))
        chainCost[link] = cost->amounts;
    }
    for (const ChainSource& step : kChainSources) chainCost[step.product] += chainCost[step.source];
  }
  const auto sums = PurposeCostSums(purpose);
  const int factor = PurposeFactor(purpose);
  for (int position = 0; position < GetPlanLength(); ++position) {
    const PlanEntry& entry = GetPlanEntry(position);
    if ((entry.purposes & purpose) == 0 || entry.code == kNoIntervalCode) continue;
    ResourceAmounts cost = entry.cost;
    const auto link = std::ranges::find(kChainCodes, entry.code);
    // The first link has no source, so its plan cost is already the whole price.
    if (units && link != kChainCodes.end() && link != kChainCodes.begin())
      cost = chainCost[link - kChainCodes.begin()];
    const std::int64_t time = RequestTime(entry, cost, sums, factor, 1);
    StoreWantInterval(entry.code, time * kIntervalScale,
                      std::ranges::count(kUndeadLevelDividedUnits, entry.code) > 0);
  }
  if (units) CombineChainRates();
}

// Adds rates, not intervals: a product interval of 3,000 is a rate of 1,000, a source interval of
// 1,500 is a rate of 2,000, and the source ends at 3,000,000 / 3,000 = 1,000. Because kRateSteps
// runs from the ends of the chain to its root, kAulx already carries the demand for kAuax when it
// is added to kAujx.
void UndeadAiPlayer::CombineChainRates() {
  const auto interval = [&](Link link) -> std::int32_t* {
    const int position = chainPositions_[link];
    return position >= 0 && position < kMaxUnitWants ? &unitWants_[position].interval : nullptr;
  };
  // An interval of 0 counts as 1, since it would otherwise divide by zero.
  const auto rate = [](std::int32_t value) { return kRateScale / std::max(value, 1); };
  for (const ChainSource& step : kRateSteps) {
    std::int32_t* product = interval(step.product);
    std::int32_t* source = interval(step.source);
    if (product == nullptr || source == nullptr || *product == -1 || *source == -1) continue;
    *source = kRateScale / std::max(rate(*product) + rate(*source), 1);
  }
}

}  // namespace kv
