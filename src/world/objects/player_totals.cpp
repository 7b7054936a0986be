// What a side's objects add up to: the size of its army and the limit on it, and its income.

#include "world/objects/player_totals.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "core/game_mode.h"
#include "data/research/research.h"
#include "data/sides/side_resources.h"
#include "data/types/building_type.h"
#include "heroes/hero_bonuses.h"
#include "scenario/side_slot.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/combat/unit_statistics.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// Indexed by GetBestKeepLevel, so entry 0 is for a side without a keep. SumArmyLimit subtracts a
// flat 2 afterwards, which cancels that entry.
constexpr std::array kKeepBonus{2, 5, 10, 15, 20, 30};
constexpr std::array kCommandResearchBonus{0, 5, 10, 15, 20, 25, 30, 35, 40, 50};
constexpr std::array kIncomeResearchBonus{0, 1, 2, 4, 6, 8, 10, 12};
constexpr int kTutorialArmyBonus = 10;
constexpr int kBaseResourceCap = 1000;

// Four of these, or two of those, count as one in the army.
constexpr FourCc kPeasant = "AHBX"_cc;
constexpr FourCc kPairedCodes[] = {"AABA"_cc, "AKKX"_cc};

// Levels outside the table take its nearest end: with kKeepBonus, level 9 gives 30 and level -1
// gives 2. Callers therefore need no range check of their own.
template <std::size_t N>
int BonusAt(const std::array<int, N>& table, int level) {
  return table[static_cast<std::size_t>(std::clamp<int>(level, 0, N - 1))];
}

bool IsKeepCode(FourCc code) { return code[1] == 'K'; }

// The code on the map wins over the code of the type, which serves only while the building has no
// display object. Keep levels and building searches both go through here, so they agree on what a
// building is.
FourCc BuildingCode(const BuildingLogicObject& building) {
  return building.HasDisplayObject() ? building.GetObjectCode() : building.GetType().code;
}

// Peasants, paired codes and critters are counted by head and each group is rounded up on its own.
// Five peasants, three paired units, one critter and other units of total size 4 give 4 + 2 + 2 +
// 1 = 9.
int SumArmySize(PlayerId player) {
  int plain = 0;
  int peasants = 0;
  int paired = 0;
  int critters = 0;
  const bool computer = IsComputerPlayer(player);
  for (const UnitLogicObject& unit : UnitsOf(player)) {
    if (unit.IsHero() || unit.IsDying() || !unit.IsObjectAlive()) continue;
    // Only a computer side is spared its stowed units; for other players they still use up army
    // room.
    if (computer && unit.IsObjectStowed()) continue;
    const int size = GetUnitCountedSize(unit);
    // This test comes before the sorting into groups, so a unit with no counted size does not add
    // a head to any group either.
    if (size <= 0) continue;
    const FourCc code = GetUnitCode(unit);
    if (code == kPeasant) {
      ++peasants;
    } else if (std::ranges::find(kPairedCodes, code) != std::end(kPairedCodes)) {
      ++paired;
    } else if (IsCritterUnit(unit)) {
      ++critters;
    } else {
      plain += size;
    }
  }
  return plain + (peasants + 3) / 4 + (paired + 1) / 2 + (critters + 3) / 4;
}

// Everything is added up first and only the final sum is held to kHighestArmyLimit, so a surplus
// from one source can make up for the flat deduction.
int SumArmyLimit(PlayerId player) {
  int limit = 0;
  for (const BuildingLogicObject& building : BuildingsOf(player)) {
    limit += GetBuildingArmyCapacity(building);
  }
  if (const UnitLogicObject* hero = GetHeroUnit(player); hero && hero->IsObjectAlive()) {
    // Integer division drops the odd point: a morale of 5 adds 2.
    limit += GetHeroMorale(*hero) / 2;
  }
  limit += BonusAt(kKeepBonus, GetBestKeepLevel(player));
  limit += BonusAt(kCommandResearchBonus, GetPlayerResearchLevel(player, "PHDX"_cc));
  limit += BonusAt(kCommandResearchBonus, GetPlayerResearchLevel(player, "PSYX"_cc));
  // Without a keep the table's 2 is taken back to 0; a keep of level 1 is worth 5 - 2 = 3.
  limit -= 2;
  // A negative computer level counts as 0, so it never lowers the limit; level 3 adds 6.
  if (IsComputerPlayer(player)) limit += 2 * std::max(0, GetSideSlot(player).computerLevel);
  if (GetGameMode() == GameMode::kTutorial) limit += kTutorialArmyBonus;
  return std::min(limit, kHighestArmyLimit);
}

}  // namespace

ArmyStrength SumPlayerArmy(PlayerId player) {
  if (!HasObjectManager() || !IsPlayer(player)) return {};
  return {.size = SumArmySize(player), .limit = SumArmyLimit(player)};
}

// Returns true if the size, the limit or both differ from the stored standings, and writes them
// only then.
bool RefreshArmySize(PlayerId player) {
  const ArmyStrength army = SumPlayerArmy(player);
  const ArmyStrength stored = GetArmyStrength(player);
  if (army.size == stored.size && army.limit == stored.limit) return false;
  SetArmyStrength(player, army);
  return true;
}

// Amounts are added over all objects, while a cap is the highest single one offered and never
// falls below kBaseResourceCap. Research and hero bonuses come after the objects, because research
// needs the finished count of yielding buildings.
PlayerIncome SumPlayerIncome(PlayerId player, bool drawOnDeposits, int multiplier) {
  PlayerIncome total;
  if (!HasObjectManager() || !IsPlayer(player)) return total;
  for (const Resource resource : kAllResources) total.caps[resource] = kBaseResourceCap;

  IncomeShare blank{.multiplier = multiplier, .drawOnDeposits = drawOnDeposits};
  if (drawOnDeposits) {
    // The stock is compared with the cap that the last period set.
    const ResourceAmounts& caps = GetSideResourceCaps(player);
    const ResourceAmounts stock = GetSideSlot(player).stock;
    for (const Resource resource : kAllResources) {
      blank.stockIsFull[resource] = stock[resource] >= caps[resource];
    }
  }
  EnumArray<Resource, int, kResourceCount> yielders{};
  for (LogicObjectBase& object : ObjectsOf(player)) {
    // Each object gets a fresh copy, so that income or caps written by one object are not added
    // again with the next.
    IncomeShare share = blank;
    object.AddIncome(share);
    const bool building = object.GetKind() == ObjectKind::kBuilding;
    for (const Resource resource : kAllResources) {
      total.amounts[resource] =
          static_cast<std::int16_t>(total.amounts[resource] + share.income[resource]);
      total.caps[resource] = std::max(total.caps[resource], share.caps[resource]);
      // Counts buildings, not amounts, for each resource. Units may bring income too, but they
      // earn no research bonus.
      if (building && share.income[resource] != 0) ++yielders[resource];
    }
  }

  // The two researches add up: levels 3 and 1 give 4 + 1 = 5, and with two buildings yielding gold
  // that is 10 more gold. The multiplier is not applied to this part.
  const int research = BonusAt(kIncomeResearchBonus, GetPlayerResearchLevel(player, "PIBX"_cc)) +
                       BonusAt(kIncomeResearchBonus, GetPlayerResearchLevel(player, "PHLX"_cc));
  for (const Resource resource : kAllResources) {
    if (research != 0 && total.amounts[resource] != 0) {
      total.amounts[resource] =
          static_cast<std::int16_t>(total.amounts[resource] + research * yielders[resource]);
    }
  }
  static constexpr std::pair<Resource, BonusType> kHeroIncome[] = {
      {Resource::kGold, BonusType::kGoldIncome},
      {Resource::kMetal, BonusType::kMetalIncome},
      {Resource::kCrystal, BonusType::kCrystalIncome},
      {Resource::kStone, BonusType::kStoneIncome}};
  // Unlike research, a hero's bonus does not depend on the side already earning that resource.
  for (const auto& [resource, bonus] : kHeroIncome) {
    total.amounts[resource] =
        static_cast<std::int16_t>(total.amounts[resource] + GetPlayerHeroBonus(player, bonus));
  }
  return total;
}

int GetBestKeepLevel(PlayerId player) {
  if (!HasObjectManager() || !IsPlayer(player)) return 0;
  int best = 0;
  for (const BuildingLogicObject& building : BuildingsOf(player)) {
    const FourCc code = BuildingCode(building);
    // The fourth character is a digit counted from 0, so '0' is level 1 and '4' is level 5. The
    // added 1 keeps the lowest keep apart from having none.
    if (IsKeepCode(code)) best = std::max(best, code[3] - '0' + 1);
  }
  return best;
}

bool PlayerHasBuildingOfCode(PlayerId player, FourCc code) {
  if (!HasObjectManager() || !IsPlayer(player)) return false;
  return std::ranges::any_of(BuildingsOf(player), [code](const BuildingLogicObject& building) {
    return BuildingCode(building) == code;
  });
}

// Heroes are listed in the owner's list order, with no test of whether they are alive or stowed.
std::vector<ObjectId> ListLocalHeroes() {
  std::vector<ObjectId> heroes;
  if (!HasObjectManager()) return heroes;
  for (const UnitLogicObject& unit : UnitsOf(GetLocalPlayer())) {
    if (unit.IsHero()) heroes.push_back(unit.GetObjectId());
  }
  return heroes;
}

}  // namespace kv
