/*
 * Turns the keywords of an item's file into kinds of power, and powers into sentences for the
 * player. One table serves both ways: FindPowerKind searches it by keyword and DescribeItemPower
 * by kind. Discounts, skills and spells need wording of their own, so a switch handles them before
 * the table is asked.
 */
#include "data/items/item_powers.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "core/content_ids.h"
#include "core/text/game_text.h"
#include "data/table_files.h"
#include "heroes/hero_bonuses.h"
#include "heroes/spells/casting.h"

namespace kv {
namespace {

constexpr TextId kCastsSpell{454};
constexpr TextId kCastChance{469};
constexpr TextId kFirstSchoolSkill{471};
constexpr TextId kDiscount{692};
constexpr TextId kSurcharge{693};

struct PowerWords {
  EffectKind kind;
  std::string_view keyword;
  std::optional<TextId> text{};  // Filled with the value,
  int scale = 1;                 // times this.
};

// A kind with a row but no text can still be read from a file; its description comes from the
// switch in DescribeItemPower or, for kNone, stays empty. kEmpty has no row, so it has neither
// keyword nor description.
constexpr auto kPowerWords = std::to_array<PowerWords>({
    {EffectKind::kCombat, "combat", TextId{435}},
    {EffectKind::kSpeed, "speed", TextId{436}},
    {EffectKind::kAttackSpeed, "speed attack", TextId{437}, 10},
    {EffectKind::kSlow, "slow", TextId{438}},
    {EffectKind::kSlowAttack, "slow attack", TextId{439}, 10},
    {EffectKind::kSlashingDamage, "slashing", TextId{440}},
    {EffectKind::kCrushingDamage, "crushing", TextId{441}},
    {EffectKind::kPiercingDamage, "piercing", TextId{442}},
    {EffectKind::kFireDamage, "fire", TextId{443}},
    {EffectKind::kIceDamage, "ice", TextId{444}},
    {EffectKind::kElectricityDamage, "electricity", TextId{445}},
    {EffectKind::kMagicDamage, "magic", TextId{446}},
    {EffectKind::kResistance, "resistance", TextId{447}},
    {EffectKind::kFireResistance, "fire resistance", TextId{448}},
    {EffectKind::kColdResistance, "cold resistance", TextId{449}},
    {EffectKind::kElectricityResistance, "electricity resistance", TextId{450}},
    {EffectKind::kMagicResistance, "magic resistance", TextId{451}},
    {EffectKind::kArmour, "armor", TextId{452}},
    {EffectKind::kSpellFailure, "spell failure", TextId{453}},
    {EffectKind::kMorale, "morale", TextId{455}},
    {EffectKind::kSpellCasting, "spell casting", TextId{456}},
    {EffectKind::kSpellRange, "spell range", TextId{457}},
    {EffectKind::kManaDiscount, "mana discount", TextId{458}},
    {EffectKind::kAssassin, "assassin", TextId{459}},
    {EffectKind::kVampirism, "vampirism", TextId{460}},
    {EffectKind::kCriticalHit, "critical hit", TextId{461}},
    {EffectKind::kManaRegeneration, "mana regen", TextId{462}},
    {EffectKind::kLifeRegeneration, "life regen", TextId{463}},
    {EffectKind::kVision, "vision", TextId{464}},
    {EffectKind::kDiseaseImmunity, "immunity disease", TextId{465}},
    {EffectKind::kPoisonImmunity, "immunity poison", TextId{466}},
    {EffectKind::kCommand, "command", TextId{470}},
    {EffectKind::kDiscount, "discount"},
    {EffectKind::kCastSpell, "cast spell"},
    {EffectKind::kHeroSkill, "hero skill"},
    {EffectKind::kNone, "none"},
});

// The percentage comes from the divisor 100 + 2 * value: 25 gives 150, and 100 - 100 / 150 * 100
// is about 33.3. A value of -25 gives 50 and so -100, passed on as 100 because the choice of text
// already carries the sign.
std::string DescribeDiscount(int value) {
  // From -50 down the divisor would be 0 or less, so it is held at 1.
  const auto divisor = static_cast<float>(std::max(2 * value + 100, 1));
  const float percent = 100.0f - 100.0f / divisor * 100.0f;
  return FormatGameString(value >= 0 ? kDiscount : kSurcharge, std::abs(value), std::abs(percent));
}

std::string DescribeSkill(BonusType skill, int level) {
  // The run of texts for the schools ends before the last of them.
  if (skill == BonusType::kTimeMagic) return FormatBonusNamePlus(skill, level);
  if (!IsSchoolBonusType(skill)) return FormatBonusDescription(skill, level);
  // The texts follow the order of BonusType from kHealingMagic on, so a school two places after it
  // uses text 473. Time magic has to be turned away before this point.
  const int school = ToIndex(skill) - ToIndex(BonusType::kHealingMagic);
  return FormatGameString(kFirstSchoolSkill + school, level);
}

}  // namespace

std::optional<EffectKind> FindPowerKind(std::string_view keyword) {
  for (const PowerWords& words : kPowerWords) {
    if (SameWord(words.keyword, keyword)) return words.kind;
  }
  return std::nullopt;
}

std::string DescribeItemPower(const ItemPower& power) {
  switch (power.kind) {
    case EffectKind::kDiscount: return DescribeDiscount(power.value);
    case EffectKind::kHeroSkill: return DescribeSkill(BonusType{power.value}, power.level);
    case EffectKind::kCastSpell:
      return FormatGameString(kCastsSpell, GetSpellName(static_cast<SpellId>(power.value))) +
             FormatGameString(kCastChance, power.chance);
    default: break;
  }
  const auto words = std::ranges::find(kPowerWords, power.kind, &PowerWords::kind);
  if (words == kPowerWords.end() || !words->text) return {};
  // The scale changes only what is shown: a "speed attack" of 3 reads as 30, while the power keeps
  // its 3.
  return FormatGameString(*words->text, power.value * words->scale);
}

}  // namespace kv
