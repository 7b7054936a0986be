// The words for a hero's attributes and skills.

#include <algorithm>
#include <cmath>
#include <span>

#include "core/text/game_text.h"
#include "display/display_system.h"
#include "heroes/attribute_formulas.h"
#include "heroes/bonus_rules.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"

namespace kv {
namespace {

// The widths measured below hold only for text drawn in these same fonts.
constexpr FontId kRequirementFont{2};
constexpr FontId kHeadingFont{6};
constexpr FontId kBodyFont{20};

constexpr TextId kCombatLine{679};
constexpr TextId kDamageLine{680};
constexpr TextId kHitPointsLine{681};
constexpr TextId kLifeRegenerationLine{682};
constexpr TextId kSpeedLine{683};
constexpr TextId kResistanceLine{684};
constexpr TextId kArmourLine{685};
constexpr TextId kConversionLine{686};
constexpr TextId kManaLine{687};
constexpr TextId kManaRegenerationLine{688};
constexpr TextId kSpellChanceLine{689};
constexpr TextId kSummonExperienceLine{690};
constexpr TextId kMoraleLine{691};
constexpr TextId kDiscountLine{692};
constexpr TextId kSurchargeLine{693};
constexpr TextId kCommandRadiusLine{694};
constexpr TextId kRetinuePointsLine{695};
// The attribute's index is added to this, so the headings must lie in the order of HeroAttribute.
constexpr TextId kFirstAttributeHeading{696};

constexpr TextId kFirstSkillName{760};
// From BonusType::kAttackSpeed on, the names lie apart from the others.
constexpr std::array kLaterSkillNames{TextId{1154}, TextId{1155}, TextId{1156}, TextId{1158},
                                      TextId{1160}};
constexpr TextId kSkillRequirement{1149};
constexpr TextId kOneSpell{650};
constexpr TextId kAllSpells{651};
constexpr TextId kSomeSpells{652};
constexpr TextId kNoSpells{654};

constexpr int kSpellsInSchool = 10;
// A gold, stone, metal or crystal bonus of 3 is shown as 45.
constexpr int kIncomePerPoint = 15;
constexpr int kUnskilledTradeRate = 50;

// Each level raises the next spell of the school, and after the last it starts over.
std::string DescribeSchool(int level) {
  if (level == 0) return GetGameString(kNoSpells);
  // Taking one off first keeps a full round together: level 10 is ten spells at spell level 1,
  // level 11 is one spell at level 2, and level 13 is three spells at level 2.
  const int spells = (level - 1) % kSpellsInSchool + 1;
  const int spellLevel = (level - 1) / kSpellsInSchool + 1;
  const TextId text = spells == 1                 ? kOneSpell
                      : spells == kSpellsInSchool ? kAllSpells
                                                  : kSomeSpells;
  return FormatGameString(text, spells, spellLevel);
}

std::string DescribeDiscount(int discount) {
  // The choice of text carries the sign, so both numbers are shown without it.
  return FormatGameString(discount >= 0 ? kDiscountLine : kSurchargeLine, std::abs(discount),
                          std::abs(ComputeDiscountPercent(discount)));
}

// The lines come in groups, each of which opens with a heading.
int MeasureGroups(std::span<const std::string> lines, std::size_t groupSize) {
  int width = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const FontId font = i % groupSize == 0 ? kHeadingFont : kBodyFont;
    width = std::max(width, TheDisplay().MeasureTextWidth(font, lines[i]));
  }
  return width;
}

}  // namespace

AttributeLines FormatAttributeLines(HeroAttribute attribute, int value) {
  using enum AttributeFormula;
  // The other attributes stay at zero, so the lines tell what this one gives by itself, whatever
  // else the hero has.
  HeroAttributes attributes{};
  attributes[attribute] = value;
  const auto total = [&](AttributeFormula formula) {
    return ComputeAttributeFormula(attributes, formula);
  };
  // Shows the gained part of a formula, while total above asks for the formula's default part.
  const auto line = [&](TextId text, AttributeFormula formula, auto... more) {
    return FormatGameString(text, ComputeAttributeFormula(attributes, formula, ValuePart::kGained),
                            more...);
  };

  switch (attribute) {
    case HeroAttribute::kStrength:
      return {line(kCombatLine, kCombat), line(kDamageLine, kDamage),
              line(kHitPointsLine, kHitPoints), line(kLifeRegenerationLine, kLifeRegeneration)};
    case HeroAttribute::kDexterity:
      // The attack speed is shown as a factor beside the speed: a total of 25 gives 1.0 - 0.25 =
      // 0.75.
      return {line(kSpeedLine, kSpeed, 1.0 - 0.01 * total(kAttackSpeed)),
              line(kResistanceLine, kResistance), line(kArmourLine, kArmour),
              line(kConversionLine, kConversionTime)};
    case HeroAttribute::kIntelligence:
      return {line(kManaLine, kMana), line(kManaRegenerationLine, kManaRegeneration),
              line(kSpellChanceLine, kSpellChance), line(kSummonExperienceLine, kSummonExperience)};
    case HeroAttribute::kCharisma:
      // The discount can turn into a surcharge, so its text is picked by sign instead of going
      // through the line helper.
      return {line(kMoraleLine, kMorale), DescribeDiscount(total(kDiscount)),
              FormatGameString(kCommandRadiusLine, total(kCommandRadius)),
              line(kRetinuePointsLine, kRetinuePoints)};
  }
  return {};
}

AttributeLines FormatHeroAttributeLines(const HeroRecord& hero, HeroAttribute attribute) {
  return FormatAttributeLines(attribute, hero.attributes[attribute]);
}

// Sets the present value beside the next one, so the player sees what another point would bring.
// Each half is a heading followed by the attribute's lines, and tooltip.lines must have room for
// both halves.
AttributeTooltip BuildAttributeTooltip(HeroAttribute attribute, int value) {
  AttributeTooltip tooltip;
  auto next = tooltip.lines.begin();
  for (const int shown : {value, value + 1}) {
    *next++ = FormatGameString(kFirstAttributeHeading + ToIndex(attribute), shown);
    // The copied lines are a temporary, so just the output position is taken from the result; it
    // is where the next heading goes.
    next = std::ranges::copy(FormatAttributeLines(attribute, shown), next).out;
  }
  // Half the line count is one group, which puts the headings at index 0 and at the middle.
  tooltip.width = MeasureGroups(tooltip.lines, tooltip.lines.size() / 2);
  return tooltip;
}

std::string GetBonusTypeName(BonusType type) {
  if (!IsBonusType(type)) return {};
  // Negative for the types before kAttackSpeed. Those count from kFirstSkillName, where index 1
  // has the first name; the later ones use their distance from kAttackSpeed as the place in the
  // list.
  const int later = ToIndex(type) - ToIndex(BonusType::kAttackSpeed);
  return GetGameString(later >= 0 ? kLaterSkillNames[later]
                                  : kFirstSkillName + (ToIndex(type) - 1));
}

std::string FormatBonusNamePlus(BonusType type, int level) {
  return GetBonusTypeName(type) + Format(" +%d", level);
}

std::string FormatSkillRequirement(int openingLevel) {
  return FormatGameString(kSkillRequirement, openingLevel);
}

std::string FormatBonusDescription(BonusType type, int level) {
  if (level < 0) return "No bonus";
  // The rule turns the level into a value first; the texts below, those for schools included, show
  // that value and not the level.
  const int value = ComputeBonusTypeValue(type, level);
  // Schools leave here because DescribeSchool picks its own text, so their rule's description is
  // not looked up.
  if (IsSchoolBonusType(type)) return DescribeSchool(value);

  const TextId text = GetBonusRule(type).description;
  if (text == TextId{}) return "???";
  switch (type) {
    case BonusType::kDiscount: return FormatGameString(text, ComputeDiscountPercent(value));
    case BonusType::kGoldIncome:
    case BonusType::kStoneIncome:
    case BonusType::kMetalIncome:
    case BonusType::kCrystalIncome: return FormatGameString(text, value * kIncomePerPoint);
    // The rate is shown whole, with the unskilled part in it: a value of 20 reads as 70.
    case BonusType::kTrade: return FormatGameString(text, value + kUnskilledTradeRate);
    default: return FormatGameString(text, value);
  }
}

BonusTooltip BuildBonusTooltip(BonusType type, int level) {
  BonusTooltip tooltip;
  auto next = tooltip.lines.begin();
  for (const int shown : {level, level + 1}) {
    // A skill not yet learned has no present state to show, so level 0 yields just the group for
    // level 1 and the remaining lines stay as they were made. A level of -1 still shows its zero
    // group.
    if (shown == 0 && level == 0) continue;
    *next++ = FormatBonusNamePlus(type, shown);
    *next++ = FormatBonusDescription(type, shown);
  }
  // Each group is a name and its description, so the names are measured in the heading font.
  tooltip.width = MeasureGroups(tooltip.lines, 2);
  return tooltip;
}

// Describes the level that would be bought, one above the present one. Unlike in
// BuildBonusTooltip, the name is measured in the body font, and the requirement between name and
// description has a font of its own.
BonusTooltip BuildSkillUpgradeTooltip(BonusType type, int level, int openingLevel) {
  const std::string name = FormatBonusNamePlus(type, level + 1);
  const std::string requirement = FormatSkillRequirement(openingLevel);
  const std::string description = FormatBonusDescription(type, level + 1);
  return {.lines = {name, requirement, description},
          .width = std::max({TheDisplay().MeasureTextWidth(kBodyFont, name),
                             TheDisplay().MeasureTextWidth(kRequirementFont, requirement),
                             TheDisplay().MeasureTextWidth(kBodyFont, description)})};
}

}  // namespace kv
