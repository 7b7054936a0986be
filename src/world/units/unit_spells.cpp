// How a unit's own spells are paid for, how far they reach and how long they last.
#include <algorithm>

#include "battle/battle_state.h"
#include "core/dice.h"
#include "data/items/item_table.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/casting.h"
#include "world/combat/unit_statistics.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Works out a spell's price, radius and duration from a base and percentages, which come from the
// unit's spell effects and, for a hero, its items too. It also adds mana where the unit keeps it,
// and rolls for the spells in a hero's worn items. The sums use whole numbers, so fractions are
// dropped.
constexpr int kCheapestSpellPercent = 25;
constexpr int kLargestBaseRadius = 19;
constexpr int kRadiusPercentPerLevel = 50;
constexpr int kItemPowers = 3;

// A hero's spells also draw on what its side's items give.
int EffectWithItems(const UnitLogicObject& unit, EffectKind kind) {
  const int items = unit.IsHero() ? GetUnitItemBonus(unit, kind) : 0;
  return unit.spellEffects.AmountOf(kind) + items;
}

}  // namespace

void AddUnitMana(UnitLogicObject& unit, int amount, bool toMaximumToo) {
  // A hero without a player as owner has no hero row to edit, so its own mana fields change
  // instead.
  if (unit.IsHero() && IsPlayer(unit.GetObjectOwner())) {
    PlayerHeroRow& row = EditPlayerHeroRow(unit.GetObjectOwner());
    row.mana += amount;
    if (toMaximumToo) row.maxMana += amount;
    return;
  }
  unit.mana.current += amount;
  if (toMaximumToo) unit.mana.maximum += amount;
}

int GetSpellManaCost(const UnitLogicObject& unit, SpellId spell) {
  const int discount = EffectWithItems(unit, EffectKind::kManaDiscount);
  // A discount of 90 counts as 75: a base cost of 50 becomes 50 * 25 / 100 = 12.
  return GetSpellBaseCost(spell) * std::max(kCheapestSpellPercent, 100 - discount) / 100;
}

int UnitLogicObject::GetSpellRadius(int step) const {
  const int base = std::min(kLargestBaseRadius, GetUnitCommand(*this));
  const int percent =
      (step + 1) * kRadiusPercentPerLevel + EffectWithItems(*this, EffectKind::kSpellRange);
  // With a command of 30 the base is capped at 19; step 0 without bonuses adds 50 percent, or 9,
  // which gives 28.
  return base + base * percent / 100;
}

int UnitLogicObject::GetSpellDuration(int durationClass, int step) const {
  const int base = LogicObjectBase::GetSpellDuration(durationClass, step);
  return base + base * EffectWithItems(*this, EffectKind::kSpellDuration) / 100;
}

bool CastHeroItemSpells(UnitLogicObject& hero) {
  const PlayerId side = hero.GetObjectOwner();
  // Only the unit that its side currently has as its hero may draw on the row's items.
  if (!IsPlayer(side) || GetHeroUnit(side) != &hero) return false;
  if (HasBattleRule(BattleRule::kStandardHeroes) || IsUnitSilenced(hero)) return false;
  bool cast = false;
  const PlayerHeroRow& row = GetPlayerHeroRow(side);
  for (int slot = 0; slot < kWornItemSlots; ++slot) {
    const int item = row.items[slot].item;
    if (item <= 0) continue;
    for (int power = 0; power < kItemPowers; ++power) {
      if (GetItemEffectKind(item, power) != EffectKind::kCastSpell) continue;
      if (RollDice(1, 100) >= GetItemEffectChance(item, power)) continue;
      // Each power rolls for itself, so one call can cast several spells, all at the target of the
      // hero's own cast.
      CastSpell(hero, SpellId{static_cast<std::int16_t>(GetItemEffectValue(item, power))},
                GetItemEffectExtra(item, power), hero.cast.target, ManaCharge::kFree);
      cast = true;
    }
  }
  return cast;
}

}  // namespace kv
