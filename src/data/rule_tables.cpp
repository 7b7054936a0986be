/*
 * Looks up small rule values by level, and works out a hero's spell level and casting chance. The
 * level tables share one helper that keeps the index inside the table, so a level off either end
 * takes the nearest entry. Both spell functions turn a school skill into a spell level with the
 * same call; the chance then falls with that level and rises with the player's bonuses.
 */
#include "data/rule_tables.h"

#include <algorithm>
#include <array>

#include "battle/battle_state.h"
#include "core/content_ids.h"
#include "core/text/game_text.h"
#include "heroes/attribute_formulas.h"
#include "heroes/hero_rows.h"
#include "heroes/living_hero.h"
#include "heroes/spells/casting.h"
#include "world/units/mana.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr TextId kFirstLevelTitle{177};

constexpr int kLowestConversionLevel = 6;
constexpr int kHighestConversionLevel = 99;

// From the lowest level on. Beyond it, every ten levels take another second off.
constexpr std::array kConversionSeconds{45, 42, 39, 36, 33, 32, 30, 29, 28, 27, 26, 25,
                                        24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13};
constexpr int kLevelsPerSecond = 10;

constexpr std::array kConversionRanges{3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6,  6,  6,  6, 6,
                                       7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9, 10, 11, 12, 13};
constexpr std::array kLoreExperience{0, 5, 10, 20, 30, 40, 50, 60, 80, 100};
constexpr std::array kLevelTitles{0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4, 5, 5, 5, 6, 6, 6, 7, 7};

constexpr int kCertainty = 100;
constexpr int kChanceLostPerLevel = 50;
constexpr int kComputerCastingBonus = 50;

template <std::size_t N>
int Clamped(const std::array<int, N>& table, int index) {
  // N - 1 is unsigned, so the clamp is done as int: a negative index then gives the first entry.
  return table[std::clamp<int>(index, 0, N - 1)];
}

}  // namespace

int GetTableValueFrom6(int conversionLevel) {
  const int index = std::min(conversionLevel, kHighestConversionLevel) - kLowestConversionLevel;
  // The table ends at level 29 with 13 seconds. Level 30 makes beyond 0 and gives 13 - 1 = 12,
  // level 40 gives 13 - 2 = 11, and level 99 or more gives 13 - 7 = 6.
  const int beyond = index - static_cast<int>(kConversionSeconds.size());
  return Clamped(kConversionSeconds, index) - (beyond >= 0 ? 1 + beyond / kLevelsPerSecond : 0);
}

int GetTableValue31(int conversionLevel) { return Clamped(kConversionRanges, conversionLevel); }
int GetLevelTableValue(int researchLevel) { return Clamped(kLoreExperience, researchLevel); }

std::string GetLevelTitleText(int unitLevel) {
  return GetGameString(kFirstLevelTitle + Clamped(kLevelTitles, unitLevel));
}

int GetHeroSpellLevel(PlayerId player, SpellId spell) {
  // The order counts: another player's spell gives 1 even when it is no book spell, and the book
  // test comes before the school is used as an index.
  if (!IsLocalPlayer(player)) return 1;
  if (!IsBookSpell(spell)) return 0;
  return GetSpellLevelForSkill(GetPlayerHeroRow(player).schoolLevels[GetSpellSchool(spell)], spell);
}

std::optional<SpellCastChance> GetSpellCastLevelAndChance(PlayerId player, int schoolSkill,
                                                          SpellId spell) {
  const UnitLogicObject* hero = GetLivingHero(player);
  if (hero == nullptr || schoolSkill <= GetSpellPlace(spell)) return std::nullopt;

  const int level = GetSpellLevelForSkill(schoolSkill, spell);
  const int bonus = GetPlayerAttributeBonus(player, AttributeFormula::kSpellChance) +
                    GetHeroCastingBonus(*hero) + GetNextSpellBonus(player) +
                    (IsComputerPlayer(player) ? kComputerCastingBonus : 0);
  // At level 2 with a bonus of 30 the chance is 100 - 100 + 30 = 30. The bonuses are added before
  // the upper limit, so a surplus is cut to 100.
  return SpellCastChance{level,
                         std::min(kCertainty - kChanceLostPerLevel * level + bonus, kCertainty)};
}

}  // namespace kv
