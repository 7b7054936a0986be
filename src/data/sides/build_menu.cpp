/*
 * Fills build menu entries with a price and marks what the player can make now. FillBuildMenuEntry
 * takes the price from the type tables, and CheckBuildMenuEntries then judges the entry by its
 * requirements first and the stock second. CanBuildInMenuSlot works apart from both and applies
 * the battle's rules, the tech level and the slot's level.
 */
#include "data/sides/build_menu.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "data/codes.h"
#include "data/sides/availability_table.h"
#include "data/types/building_table.h"
#include "data/types/type_tables.h"
#include "heroes/living_hero.h"

namespace kv {
namespace {

constexpr bool TrainsFlyers(FourCc code) {
  return code.IsAnyOf("BAV0"_cc, "BAV1"_cc, "BAV2"_cc, "BAN0"_cc, "BAN1"_cc, "BAN2"_cc, "BAE0"_cc,
                      "BAE1"_cc, "BAE2"_cc);
}

bool MeetsAll(PlayerId player, const Requirements& requirements) {
  // The first empty code ends the list, so a list that starts with one holds for everyone.
  return std::all_of(requirements.begin(), std::ranges::find(requirements, FourCc{}),
                     [player](FourCc code) { return MeetsRequirement(player, code); });
}

ObjectCost PriceOf(const auto* type) {
  return type != nullptr ? ObjectCost{type->cost, type->buildTime} : ObjectCost{};
}

}  // namespace

BuildMenuEntry FillBuildMenuEntry(FourCc code) {
  BuildMenuEntry entry{.code = code};
  if (IsBuildingCode(code)) entry.cost = PriceOf(GetBuildingType(code));
  if (IsArmyCode(code)) entry.cost = PriceOf(GetArmyType(code));
  return entry;
}

void CheckBuildMenuEntries(PlayerId player, std::span<BuildMenuEntry> entries) {
  const ScenarioSideSlot& side = GetSideSlot(player);
  for (BuildMenuEntry& entry : entries) {
    const AvailabilityRecord* record = GetAvailabilityRecord(entry.code);
    const bool known = record != nullptr && IsRace(side.race);
    const bool allowed = known && MeetsAll(player, record->requirements[side.race]);
    // At most one reason is given, as the stock is looked at only when the requirements are met. A
    // code without a record ends up disabled with neither reason set.
    entry.requirementMissing = known && !allowed;
    entry.cannotAfford = allowed && !side.stock.Covers(entry.cost.amounts);
    entry.enabled = allowed && !entry.cannotAfford;
  }
}

bool CanBuildInMenuSlot(PlayerId player, FourCc code, int techLevel, int slotLevel) {
  if (techLevel == 0) return false;
  const bool barredDragon = IsDragon(code) && HasBattleRule(BattleRule::kNoDragons);
  const bool barredRoost = TrainsFlyers(code) && HasBattleRule(BattleRule::kNoFlyers);
  // Slot 0 and the named levels do not compare the tech level, once it is not 0. An ordinary slot
  // needs a tech level above its own, so one of level 2 opens at tech level 3.
  switch (slotLevel) {
    case 0: return !barredDragon;
    case menu_level::kNeedsHero: return GetLivingHero(player) != nullptr;
    case menu_level::kTower: return !HasBattleRule(BattleRule::kNoTowers);
    case menu_level::kWall: return !HasBattleRule(BattleRule::kNoWalls);
    case menu_level::kTitan:
      // A player already marked as given a titan is refused another.
      return !HasBattleRule(BattleRule::kNoTitans) && !TheBattle().standings[player].givenTitan;
    default: return !barredRoost && !barredDragon && techLevel > slotLevel;
  }
}

int GetTechLevelLimit() { return std::clamp(GetBattleOptions().buildLevel, 0, kMaxBuildLevel); }

}  // namespace kv
