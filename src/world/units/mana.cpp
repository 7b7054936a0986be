// A unit's mana: what its spells and abilities spend, and what it regains by itself.
#include "world/units/mana.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "data/items/item_bonuses.h"
#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "heroes/attribute_formulas.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/casting.h"
#include "scenario/side_slot.h"
#include "world/objects/feedback.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kManaBarSteps = 7;
constexpr int kGainGap = 1000;  // A hero regains its points once a second at most.

// By the level of research, in per cent. Levels beyond the table read its last entry.
constexpr std::array<int, 9> kManaPercent{100, 150, 200, 300, 400, 500, 600, 700, 800};

// What computer players of each level gain on every point, in milliseconds.
constexpr std::array<int, 8> kComputerUnitHaste{0, 0, 0, 300, 400, 600, 800, 500};
constexpr std::array<int, 8> kComputerHeroHaste{0, 0, 0, 20, 30, 40, 60, 40};

// An owner that is no player counts as level 0 and gets 100 per cent. The clamp's 8 is the table's
// last index, so the two must change together.
int ManaPercent(PlayerId owner) {
  const int level =
      IsPlayer(owner) ? GetPlayerResearchLevel(owner, research::kManaRegeneration) : 0;
  return kManaPercent[std::clamp(level, 0, 8)];
}

// The callers subtract the result from their interval, so a higher entry means faster gains. A
// level outside the table gives 0, not the nearest entry.
int ComputerHaste(PlayerId owner, const std::array<int, 8>& table) {
  if (!IsComputerPlayer(owner)) return 0;
  const int level = GetSideSlot(owner).computerLevel;
  return level >= 0 && level < std::ssize(table) ? table[level] : 0;
}

void TellPanel(const UnitLogicObject& unit) {
  if (unit.IsObjectSelected()) NotifyPanelOfChange(unit);
}

// Whole intervals are added up until they reach kGainGap and their points are paid together, so
// the average rate holds: an interval of 300 gives 4 points every 1200.
bool RegenerateHeroMana(UnitLogicObject& hero, int now, int interval) {
  PlayerHeroRow& row = EditPlayerHeroRow(hero.GetObjectOwner());
  if (row.mana >= row.maxMana) return false;
  interval -= ComputerHaste(hero.GetObjectOwner(), kComputerHeroHaste);
  int points = 1;
  // Haste can bring the interval to zero or below. With at least 1 the step grows on each pass and
  // the loop ends.
  int step = std::max(interval, 1);
  while (step < kGainGap) {
    step += std::max(interval, 1);
    ++points;
  }
  const int next = now + step;
  // Zero means that no gain has been timed yet, so the first call starts the clock and the points
  // come a full step later.
  if (hero.mana.nextGainTime == 0) hero.mana.nextGainTime = next;
  if (now < hero.mana.nextGainTime) return false;
  row.mana = std::min(row.mana + points, row.maxMana);
  hero.mana.nextGainTime = next;
  return true;
}

// Gains at most one point a call. The interval has no lower bound here: once haste takes it to
// zero or below, each call can gain a point until the maximum.
bool RegenerateOwnMana(UnitLogicObject& unit, int now, int interval) {
  UnitMana& mana = unit.mana;
  if (mana.current >= mana.maximum) return false;
  interval -= ComputerHaste(unit.GetObjectOwner(), kComputerUnitHaste);
  const int next = now + interval;
  if (mana.nextGainTime == 0) mana.nextGainTime = next;
  if (now < mana.nextGainTime) return false;
  ++mana.current;
  mana.nextGainTime = next;
  return true;
}

}  // namespace

// The second test turns away a unit without mana even when the amount is 0.
bool UnitHasMana(const UnitLogicObject& unit, int amount) {
  return unit.mana.current >= amount && unit.mana.maximum > 0;
}

// An amount beyond what is left empties the unit and isn't refused, so a caller that needs the
// full price asks UnitHasMana first.
void SpendUnitMana(UnitLogicObject& unit, int amount) {
  unit.mana.current = std::max(0, unit.mana.current - amount);
  TellPanel(unit);
}

int GetUnitMana(const UnitLogicObject& unit) {
  if (unit.IsHero() && IsPlayer(unit.GetObjectOwner())) {
    return GetPlayerHeroRow(unit.GetObjectOwner()).mana;
  }
  return unit.mana.current;
}

// A hero's value goes to both places, since UnitHasMana reads the unit's own field and GetUnitMana
// the row. Nothing here holds it to the maximum.
void SetUnitMana(UnitLogicObject& unit, int mana) {
  unit.mana.current = mana;
  if (unit.IsHero() && IsPlayer(unit.GetObjectOwner())) {
    EditPlayerHeroRow(unit.GetObjectOwner()).mana = mana;
  }
  TellPanel(unit);
}

int GetUnitManaBarLevel(const UnitLogicObject& unit) {
  int current = unit.mana.current;
  int maximum = unit.mana.maximum;
  if (unit.IsHero() && IsPlayer(unit.GetObjectOwner())) {
    const PlayerHeroRow& row = GetPlayerHeroRow(unit.GetObjectOwner());
    // A hero without mana shows an empty bar.
    if (row.maxMana <= 0) return 0;
    current = row.mana;
    maximum = row.maxMana;
  } else if (maximum <= 0) {
    return -1;
  }
  // The division rounds down: 50 of 120 gives 350 / 120, which is 2, and 7 needs a full store. The
  // clamp covers mana above the maximum.
  return std::clamp(kManaBarSteps * current / maximum, 0, kManaBarSteps);
}

int GetManaRegenerationInterval(const UnitLogicObject& unit) {
  const PlayerId owner = unit.GetObjectOwner();
  const int effect = unit.spellEffects.AmountOf(EffectKind::kManaRegeneration);
  if (unit.IsHero()) {
    const int divisor = GetPlayerAttributeBonus(owner, AttributeFormula::kManaRegeneration);
    if (divisor <= 0) return 0;
    const int base = 20'000 / divisor;
    // The shares are added, not multiplied: a divisor of 10 makes a base of 2000, and research at
    // 150 with a bonus of 50 makes 200 per cent, so a point takes 1000.
    const int percent =
        ManaPercent(owner) +
        (IsPlayer(owner) ? GetPlayerHeroBonus(owner, BonusType::kManaRegeneration) : 0) + effect +
        SumPlayerItemBonus(owner, EffectKind::kManaRegeneration);
    return percent > 0 ? base * 100 / percent : 0;
  }
  if (unit.mana.maximum <= 0) return 0;
  const int level = unit.record.level;
  // InitFromRecord caps the level at 19, where the bases are still 2200 and 1100, so they stay
  // above zero.
  const int base =
      unit.statusFlags.Has(ArmyFlag::kDaemon) ? 6000 - 200 * level : 3000 - 100 * level;
  const int percent = ManaPercent(owner) + effect;
  return percent > 0 ? base * 100 / percent : 0;
}

bool RegenerateMana(UnitLogicObject& unit, int now) {
  const int interval = GetManaRegenerationInterval(unit);
  // GetManaRegenerationPercent works as a switch here: zero or less stops all gains, while its
  // size doesn't change the pace.
  if (interval <= 0 || GetManaRegenerationPercent() <= 0) return false;
  const bool gained = unit.IsHero() && IsPlayer(unit.GetObjectOwner())
                          ? RegenerateHeroMana(unit, now, interval)
                          : RegenerateOwnMana(unit, now, interval);
  if (gained) TellPanel(unit);
  return gained;
}

}  // namespace kv
