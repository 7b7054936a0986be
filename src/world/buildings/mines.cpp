/*
 * Works out what a building adds to its owner's income and keeps track of what is left in a mine.
 * AddIncome adds to an IncomeShare that the caller passes in, and leaves the share alone for a
 * dying or ruined building. For a mine it also lowers the deposits and rates in the building's own
 * record, so each call is one step of income and must not be repeated for a mere display.
 */
#include "world/buildings/mines.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "data/race.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/buildings/building_queries.h"
#include "world/objects/player_totals.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The order in which a mine's one resource is looked for.
constexpr std::array kMineSearchOrder{Resource::kGold, Resource::kCrystal, Resource::kStone,
                                      Resource::kMetal};

// A keep raises its side's caps by its level.
constexpr std::array kKeepCaps{1000, 1500, 2000, 2500, 3000};

// An exhausted mine is shown empty.
constexpr SpriteAction kExhaustedLook = SpriteAction::kFlourish;

bool HalvesWorkerBonus(Race race) { return race == Race::kHighElf || race == Race::kWoodElf; }

// The hero's strength in the spell that makes mines yield more; 0 without it.
int HeroMineYield(PlayerId owner) {
  const UnitLogicObject* hero = GetHeroUnit(owner);
  if (!hero || !hero->IsObjectAlive()) return 0;
  return hero->spellEffects.AmountOf(EffectKind::kMineYield);
}

void AddMineIncome(BuildingLogicObject& mine, IncomeShare& share) {
  ResourceAmounts& deposits = mine.record.deposits;
  ResourceAmounts& rates = mine.record.rates;
  const PlayerId owner = mine.GetObjectOwner();
  const int workers = std::max(mine.garrison.count, 0);
  const int heroYield = HeroMineYield(owner);

  bool depositsChanged = false;
  for (const Resource resource : kAllResources) {
    const int income = rates[resource] * share.multiplier;
    // Workers add to a resource only where the mine already yields it.
    int bonus = income != 0 ? workers : 0;
    if (!mine.IsBuildingDisarmed() && bonus != 0) {
      if (HalvesWorkerBonus(GetSideRace(owner))) bonus /= 2;
      // With rate 5, multiplier 2, 5 workers, a wood elf owner and a hero yield of 3, the bonus is
      // 5 / 2 = 2, then 2 + 2 * 3 / 2 = 5, and the income 10 + 5 = 15. Division rounds down, so a
      // single elf worker adds nothing.
      bonus += bonus * heroYield / 2;
    }
    share.income[resource] = ToResourceAmount(share.income[resource] + income + bonus);

    // A full stock spares the deposit.
    if (share.drawOnDeposits && rates[resource] != 0 && !share.stockIsFull[resource]) {
      const int left = deposits[resource] - (bonus + share.multiplier * rates[resource]);
      // The last step pays its full income even if the deposit held less.
      if (left <= 0) {
        deposits[resource] = 0;
        rates[resource] = 1;  // A worked-out seam still gives a trickle.
      } else {
        deposits[resource] = ToResourceAmount(left);
      }
      depositsChanged = true;
    }
  }
  if (mine.IsBuildingDisarmed()) return;
  if (depositsChanged) {
    NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, owner, mine.GetObjectId());
  }
  // Needs every resource at zero, not just the one drawn on.
  if (deposits == ResourceAmounts{}) {
    mine.mineExhausted = true;
    if (mine.HasDisplayObject()) mine.GetDisplayObject().action = kExhaustedLook;
  }
}

}  // namespace

void BuildingLogicObject::AddIncome(IncomeShare& share) {
  if (IsDying() || ruin.active) return;
  if (IsSecondCodeLetterR(*this)) AddMineIncome(*this, share);
  if (IsKeepBuilding(*this)) {
    // The fourth character of the code is the level digit: '3' gives 2500. Anything outside 0 to 4
    // is brought to the nearest end.
    const int level =
        std::clamp(GetObjectCode()[3] - '0', 0, static_cast<int>(kKeepCaps.size()) - 1);
    for (const Resource resource : kAllResources)
      share.caps[resource] = ToResourceAmount(kKeepCaps[level]);
  }
  if (GetObjectCode() == "BPMW"_cc) share.income.gold = ToResourceAmount(share.income.gold + 1);
}

// Goes by the rates, so a worked-out mine, whose rate stays at 1, still tells its kind.
std::optional<Resource> GetMineResourceKind(const BuildingLogicObject& mine) {
  for (const Resource resource : kMineSearchOrder) {
    if (mine.record.rates[resource] > 0) return resource;
  }
  return std::nullopt;
}

int GetMineDeposit(const BuildingLogicObject& mine) {
  for (const Resource resource : kMineSearchOrder) {
    if (mine.record.deposits[resource] > 0) return mine.record.deposits[resource];
  }
  return 0;
}

// Overwrites the first deposit that isn't empty. A mine with nothing left stays empty, whatever
// the amount.
void SetMineDeposit(BuildingLogicObject& mine, int amount) {
  for (const Resource resource : kMineSearchOrder) {
    if (mine.record.deposits[resource] > 0) {
      mine.record.deposits[resource] = ToResourceAmount(amount);
      return;
    }
  }
}

}  // namespace kv
