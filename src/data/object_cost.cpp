/*
 * Works out what one player pays, and how long the player waits, for a unit, building or research,
 * chosen by the kind of its code. Apart from the fixed special prices, a price starts at the
 * type's base cost, goes through the race's rules and the hero's discount, and then through the
 * cuts of its own kind. The steps work on integers and each rounds by itself, so another order of
 * steps can give another result.
 */
#include "data/object_cost.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "data/codes.h"
#include "data/effect_kind.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "data/research/research_costs.h"
#include "data/types/army_table.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "heroes/hero_bonuses.h"
#include "heroes/living_hero.h"
#include "world/combat/unit_statistics.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// All in percent.
constexpr std::array<int, kComputerLevelCount> kComputerDiscounts{0, 0, 0, 2, 5, 10, 20, 0};
// This caps the hero's effect alone; the cuts from research come on top of it.
constexpr int kGreatestTrainingTimeCut = 50;
constexpr int kSwarmTimeCutStep = 5;
constexpr int kEngineeringTimeCut = 25;
constexpr int kGreatestResearchDiscount = 75;
constexpr int kDiscountPerSkillLevel = 10;

struct Fraction {
  int numerator = 1;
  int denominator = 1;

  // Multiplying first keeps the precision: three quarters of 7 is 21 / 4 = 5, while dividing first
  // would give 3.
  constexpr int Of(int value) const { return value * numerator / denominator; }
};

constexpr Fraction kThreeQuarters{3, 4};
constexpr Fraction PercentOff(int percent) { return {100 - percent, 100}; }

// What is left of a price at each level of fame.
constexpr FourCc kMercenary = "AHCX"_cc;
// The index is the level, and an empty fraction is the full price: a price of 100 becomes 100, 75,
// 66 or 50.
constexpr std::array<Fraction, 4> kFameUnitPrices{{{}, kThreeQuarters, {2, 3}, {1, 2}}};
// Here level 2 leaves 67 percent and not two thirds, so 100 becomes 67.
constexpr std::array kFameSummonsPrices{Fraction{}, PercentOff(25), PercentOff(33), PercentOff(50)};

// Units that others turn into on the spot. Only the dark dwarves train them, at the usual price.
struct SpecialPrice {
  FourCc code;
  ResourceAmounts amounts;
};
constexpr auto kSpecialPrices = std::to_array<SpecialPrice>({
    {"AEAX"_cc, {.crystal = 100}},
    {"AUJX"_cc, {.metal = 80}},
    {"AUKX"_cc, {.crystal = 70}},
    {"AULX"_cc, {.metal = 250}},
    {"AUAX"_cc, {.metal = 350}},
    {"AUMX"_cc, {.crystal = 150}},
    {"AUXX"_cc, {.crystal = 120}},
});

// Research that is cheaper for a hero with a certain skill.
struct SkillPrice {
  FourCc code;
  BonusType skill;
};
constexpr auto kSkillPrices = std::to_array<SkillPrice>({
    {"RVIV"_cc, BonusType::kUnicornHitPoints},
    {"RARB"_cc, BonusType::kTreantHitPoints},
    {"RCIE"_cc, BonusType::kFlyerHitPoints},
    {"RMOR"_cc, BonusType::kAssassinHitPoints},
    {"RMAN"_cc, BonusType::kMageHitPoints},
});

constexpr bool IsSummonedDaemon(FourCc code) {
  return code.IsAnyOf("AADE"_cc, "AAIM"_cc, "AVBX"_cc, "AVCX"_cc, "AVDX"_cc, "AVIX"_cc);
}

constexpr bool IsHatchedBySwarm(FourCc code) {
  return code.IsAnyOf("ARBX"_cc, "ARCX"_cc, "ARGX"_cc, "ARIX"_cc, "ARMX"_cc);
}

// A resource that is not asked for stays out of the price, whatever the minimum.
void Scale(ResourceAmounts& amounts, Fraction fraction, int minimum = 0) {
  for (const Resource resource : kAllResources) {
    if (amounts[resource] == 0) continue;
    // The result rounds down, so without a minimum a small amount can vanish: three quarters of 1
    // is 0.
    amounts[resource] = ToResourceAmount(std::max(fraction.Of(amounts[resource]), minimum));
  }
}

// The part cut off is rounded down, not the rest: 25 percent off 30 seconds takes 7 and leaves 23,
// where three quarters of 30 would be 22.
void CutTime(ObjectCost& cost, int percent) { cost.buildTime -= cost.buildTime * percent / 100; }

int HeroEffect(PlayerId player, EffectKind kind) {
  const UnitLogicObject* hero = GetLivingHero(player);
  return hero != nullptr ? hero->spellEffects.AmountOf(kind) : 0;
}

// Without a living hero there is no discount at all, not even the one for a computer player's
// level. The two percentages are added before they are applied: 10 from the hero and 20 from level
// 6 make 30, and a price of 200 becomes 20000 / 130 = 153.
void ApplyHeroDiscount(PlayerId player, ResourceAmounts& amounts) {
  const UnitLogicObject* hero = GetLivingHero(player);
  if (hero == nullptr) return;
  int percent = GetHeroDiscount(*hero);
  if (const int level = GetSideSlot(player).computerLevel;
      IsComputerPlayer(player) && IsComputerLevel(level)) {
    percent += kComputerDiscounts[level];
  }
  for (const Resource resource : kAllResources) {
    amounts[resource] = ToResourceAmount(DiscountAmount(amounts[resource], percent));
  }
}

// Where every price starts: the race's own version of it, less the hero's discount.
ObjectCost SidePrice(FourCc code, PlayerId player, ObjectCost cost) {
  ApplyCostRules(code, GetSideRace(player), cost);
  ApplyHeroDiscount(player, cost.amounts);
  return cost;
}

Fraction AtFameLevel(PlayerId player, const std::array<Fraction, 4>& prices) {
  const int level = GetPlayerResearchLevel(player, research::kFame);
  // A level beyond 3 has no entry and pays the full price.
  return level < std::ssize(prices) ? prices[level] : Fraction{};
}

bool IsTrainedFaster(FourCc code, PlayerId player) {
  const bool barbarian = code.IsAnyOf("ABIX"_cc, "ABGX"_cc);
  const bool machine =
      code.IsAnyOf("AAIX"_cc, "AAGX"_cc) || GetArmyAbilityBits(code).Has(ArmyFlag::kMachine);
  return (barbarian && HasResearch(player, research::kFastBarbarians)) ||
         (machine && HasResearch(player, research::kFastMachines)) ||
         (IsSummonedDaemon(code) && HasResearch(player, research::kFastDaemons));
}

void ShortenTraining(FourCc code, PlayerId player, ObjectCost& cost) {
  if (GetSideRace(player) == Race::kSwarm && IsHatchedBySwarm(code)) {
    const int level = GetPlayerResearchLevel(player, research::kFastSwarm);
    // Level 1 cuts 10 percent and level 2 cuts 15. Level 0 has to be kept out, since the formula
    // would give it 5.
    if (level > 0) CutTime(cost, kSwarmTimeCutStep * (level + 1));
  }
  // The cuts follow one another, each on what the last one left. With a hero's effect of 70,
  // capped to 50, a unit of 60 seconds takes 30, and faster training then makes it 22.
  CutTime(cost,
          std::min(HeroEffect(player, EffectKind::kTrainingTimeCut), kGreatestTrainingTimeCut));
  // A unit that matches several of the conditions still gets this cut once.
  if (IsTrainedFaster(code, player)) cost.buildTime = kThreeQuarters.Of(cost.buildTime);
}

std::optional<ObjectCost> ArmyCost(FourCc code, PlayerId player) {
  const auto special = std::ranges::find(kSpecialPrices, code, &SpecialPrice::code);
  // These prices skip the type, the race's rules and the training time: only the hero's discount
  // touches them, and the build time stays 0. For the dark dwarves the code falls through to the
  // normal calculation.
  if (special != kSpecialPrices.end() && GetSideRace(player) != Race::kDarkDwarf) {
    ObjectCost cost{special->amounts};
    ApplyHeroDiscount(player, cost.amounts);
    return cost;
  }

  const ArmyType* type = GetArmyType(code);
  if (type == nullptr) return std::nullopt;
  ObjectCost cost = SidePrice(code, player, {type->cost, type->buildTime});
  ShortenTraining(code, player, cost);
  if (code == kMercenary) Scale(cost.amounts, AtFameLevel(player, kFameUnitPrices));
  if (IsSummonedDaemon(code) && HasResearch(player, research::kCheapDaemons)) {
    Scale(cost.amounts, kThreeQuarters);
  }

  // Not even a race's own price frees a unit of a resource that its type asks for.
  for (const Resource resource : kAllResources) {
    // The test looks at the type's own cost, so it also restores what the race's rules or the
    // fractions above brought to 0. A resource that the type doesn't ask for is left alone.
    if (type->cost[resource] != 0 && cost.amounts[resource] < 1) cost.amounts[resource] = 1;
  }
  return cost;
}

// Only a builder whose first ability is building shows its rate in the price.
int BuildRateOf(FourCc builder) {
  const ArmyType* type = GetArmyType(builder);
  // The normal rate makes the builder's term in BuildingCost zero, so such a builder neither
  // shortens nor lengthens the work.
  if (type == nullptr || type->abilities.front().id != AbilityId::kBuild) return kNormalBuildRate;
  return type->abilities.front().value;
}

std::optional<ObjectCost> BuildingCost(FourCc code, PlayerId player, FourCc builder) {
  const BuildingType* type = GetBuildingType(code);
  if (type == nullptr) return std::nullopt;
  ObjectCost cost = SidePrice(code, player, {type->cost, type->buildTime});
  // The time falls by the share that the rate lies above normal. At one and a half times the
  // normal rate 60 seconds become 30, at twice the rate 0, and a rate below normal lengthens the
  // work.
  cost.buildTime -= (BuildRateOf(builder) - kNormalBuildRate) * cost.buildTime / kNormalBuildRate;
  if (HasResearch(player, research::kEngineering)) CutTime(cost, kEngineeringTimeCut);
  // This cut applies to what engineering has left: 40 seconds become 30, and a hero's 10 percent
  // then makes them 27.
  CutTime(cost, HeroEffect(player, EffectKind::kBuildingTimeCut));
  return cost;
}

ObjectCost ResearchCost(FourCc code, PlayerId player) {
  using namespace research;
  ObjectCost cost = SidePrice(code, player, GetResearchBaseCost(code));
  // The bonuses of items count here only while the hero lives.
  if (GetLivingHero(player) != nullptr) {
    const int discount = HeroEffect(player, EffectKind::kResearchDiscount) +
                         SumPlayerItemBonus(player, EffectKind::kResearchDiscount);
    // The cap holds for the sum: 50 from the hero and 40 from items count as 75, and a price of
    // 100 becomes 25.
    Scale(cost.amounts, PercentOff(std::min(discount, kGreatestResearchDiscount)));
  }
  if (code.IsAnyOf(kLesserMercenary, kMiddleMercenary, kGreaterMercenary)) {
    Scale(cost.amounts, AtFameLevel(player, kFameSummonsPrices));
  }
  if (const auto price = std::ranges::find(kSkillPrices, code, &SkillPrice::code);
      price != kSkillPrices.end()) {
    const int level = GetPlayerHeroBonusLevel(player, price->skill);
    // Three levels take 30 percent off, so 80 becomes 56. From level 10 nothing would be left, and
    // the minimum holds the price at 1.
    Scale(cost.amounts, PercentOff(kDiscountPerSkillLevel * level), /*minimum=*/1);
  }
  return cost;
}

}  // namespace

// A code of no known kind costs nothing, which differs from the empty result for a unit or
// building whose type is missing.
std::optional<ObjectCost> ComputeObjectCost(FourCc code, PlayerId player, FourCc builder) {
  if (IsArmyCode(code)) return ArmyCost(code, player);
  if (IsBuildingCode(code)) return BuildingCost(code, player, builder);
  if (IsResearchCode(code)) return ResearchCost(code, player);
  return ObjectCost{};
}

int DiscountAmount(int amount, int percent) {
  // Cursed items make the discount negative, and could bring the divisor down to nothing.
  const int discounted = amount * 100 / std::max(100 + percent, 1);
  // An amount of 0 stays 0, so the minimum of 1 doesn't add a resource that was never asked for.
  return amount > 0 ? std::max(discounted, 1) : discounted;
}

}  // namespace kv
