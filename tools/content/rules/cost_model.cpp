/*
 * Derives a worth from an entry's fighting values, then a price and a time from that worth. Units
 * and buildings share Punch, the gold rate and SplitPrice, but weigh the rest differently: a unit
 * multiplies what it can take with what it can deal, while a building adds its merits up. Changing
 * a shared constant therefore moves both kinds of price.
 */
#include "content/rules/cost_model.h"

#include "data/types/building_type.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kv::content {
namespace {

// The knobs of the balance. docs/content.md explains each.
constexpr double kArmourHalving = 30;  // Armour that makes a unit last half as long again.
constexpr double kResistanceHalving = 100;
constexpr double kCombatDoubling = 10;  // Combat that makes a blow count twice.
constexpr double kRangeBonusPerTile = 0.1;
constexpr double kBothTargetsBonus = 0.15;
constexpr double kPaceAtRest = 0.6;
constexpr double kSpeedForFullPace = 25;
constexpr double kFlyingBonus = 0.25;
constexpr double kManaWorth = 0.5;
constexpr double kBuildRateWorth = 2;
constexpr double kGoldPerWorth = 1.2;
constexpr double kUnitSecondsAtRest = 8;
constexpr double kUnitWorthPerSecond = 5;
constexpr double kWorthPerRetinuePoint = 40;

constexpr double kHitPointsPerWorth = 10;
constexpr double kArmyLimitWorth = 15;
constexpr double kGarrisonWorth = 20;
constexpr double kTierWorth = 60;
constexpr double kTowerShotWorth = 1.5;
constexpr double kBuildingSecondsAtRest = 20;
constexpr double kBuildingWorthPerSecond = 4;

constexpr int kPriceStep = 5;

// The two protections multiply each other: 100 hit points with 30 armour count as 200, and with
// 100 resistance on top as 400.
double Toughness(const FightingValues& values) {
  return values.hitPoints * (1 + values.armour / kArmourHalving) *
         (1 + values.resistance / kResistanceHalving);
}

// Close combat counts once; range is worth a little for each tile.
double Punch(const FightingValues& values) {
  // Damage 10 with combat 10 gives 20; range 4 makes that 28, and hitting both kinds of target
  // 32.2. The range bonus starts at range 2, where it is already a fifth.
  double punch = values.attack.damage * (1 + values.combat / kCombatDoubling);
  if (values.attack.range >= 2) punch *= 1 + values.attack.range * kRangeBonusPerTile;
  if (values.targets == AttackTargets::kBoth) punch *= 1 + kBothTargetsBonus;
  if (values.targets == AttackTargets::kNone) punch = 0;
  return punch;
}

}  // namespace

double UnitWorth(const UnitEntry& unit) {
  const double pace =
      (kPaceAtRest + unit.values.speed / kSpeedForFullPace) * (unit.flies ? 1 + kFlyingBonus : 1);
  const double mana = unit.mana ? (*unit.mana)[0] * kManaWorth : 0;
  // The root keeps worth in proportion: doubling both toughness and punch doubles it, not
  // quadruples it. A unit that cannot attack has a product of zero, so only its mana and build
  // rate count.
  return std::sqrt(Toughness(unit.values) * Punch(unit.values)) * pace + mana +
         unit.buildRate * kBuildRateWorth;
}

// Being a sum, this leaves a building without shots its other worth: 1000 hit points and tier 2
// alone give 100 + 120 = 220. Armour and resistance play no part.
double BuildingWorth(const BuildingEntry& building) {
  const double shots =
      Punch(building.values) * (1 + (BuildingType::kFastestAttackSpeed - building.attackSpeed) /
                                        double(BuildingType::kFastestAttackSpeed));
  return building.values.hitPoints / kHitPointsPerWorth + building.armyLimit * kArmyLimitWorth +
         building.garrison * kGarrisonWorth + building.tier * kTierWorth + shots * kTowerShotWorth;
}

// Each part is rounded by itself, so the parts need not add up to the total: 100 over three equal
// shares gives 35 each, 105 in all. A part below 2.5 vanishes from the price.
ResourceAmounts SplitPrice(double total, const PriceMix& mix) {
  const int shares = std::accumulate(mix.begin(), mix.end(), 0);
  ResourceAmounts amounts;
  // A mix without shares means no price, and would otherwise divide by zero.
  if (shares == 0) return amounts;
  for (const Resource resource : kAllResources) {
    const double part = total * mix[ToIndex(resource)] / shares;
    amounts[resource] =
        ToResourceAmount(static_cast<int>(std::lround(part / kPriceStep)) * kPriceStep);
  }
  return amounts;
}

// A worth of 100 gives 120 to split, 28 seconds and 3 retinue points, as 2.5 rounds up. However
// little it is worth, a unit costs at least one point.
Price PriceUnit(const UnitEntry& unit) {
  const double worth = UnitWorth(unit);
  return {SplitPrice(worth * kGoldPerWorth, unit.paidIn),
          static_cast<int>(std::lround(kUnitSecondsAtRest + worth / kUnitWorthPerSecond)),
          std::max(1, static_cast<int>(std::lround(worth / kWorthPerRetinuePoint)))};
}

Price PriceBuilding(const BuildingEntry& building) {
  const double worth = BuildingWorth(building);
  return {SplitPrice(worth * kGoldPerWorth, building.paidIn),
          static_cast<int>(std::lround(kBuildingSecondsAtRest + worth / kBuildingWorthPerSecond))};
}

}  // namespace kv::content
