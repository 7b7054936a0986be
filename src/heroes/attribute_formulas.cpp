/*
 * Works out what a hero's four attributes are worth and adds class values and skills where a
 * figure needs them. Evaluate holds the formulas, and the other functions reach it through
 * ComputeAttributeFormula, which narrows the input and the result to 16 bits. The player variant
 * reads the attributes from the battle's hero row, the hero variant from a record.
 */
#include "heroes/attribute_formulas.h"

#include <algorithm>

#include "heroes/hero_bonuses.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"

namespace kv {
namespace {

constexpr int kNotApplicable = -1;

// The fixed part and the part earned by the attribute stay separate so that SelectValuePart can
// tell them apart.
struct FormulaResult {
  int base = 0;
  int gained = 0;
};

FormulaResult Evaluate(const HeroAttributes& attributes, AttributeFormula formula) {
  // Unpacks by position, so the rows must stay in this order.
  const auto [strength, dexterity, intelligence, charisma] = attributes.rows;
  switch (formula) {
    using enum AttributeFormula;
    case kCombat: return {4, strength};
    case kDamage: return {10, strength / 2};
    case kHitPoints: return {0, 5 * strength};
    // The added 1 keeps this divisor above zero at strength 0; strength 10 gives 4.
    case kLifeRegeneration: return {0, strength / 3 + 1};
    // Rounds up where armour rounds down: dexterity 7 gives 4 here and 3 there.
    case kSpeed: return {8, (dexterity + 1) / 2};
    case kResistance: return {0, dexterity};
    case kArmour: return {0, dexterity / 2};
    // Falls from 50 to no less than 10, reached at dexterity 40.
    case kConversionTime: return {50, -std::min(dexterity, 40)};
    case kMana: return {0, 3 * intelligence};
    case kManaRegeneration: return {0, intelligence / 10 + 2};
    case kSummonExperience: return {0, intelligence / 2};
    case kSpellChance: return {0, 3 * intelligence};
    case kMorale: return {0, charisma / 2};
    // Charisma 5 breaks even; below that the total is a surcharge.
    case kDiscount: return {-5, charisma};
    case kRetinuePoints: return {0, charisma / 4};
    case kCommandRadius: return {6, std::min(charisma / 4, 13)};
    // Negative below dexterity 5, and capped at 60 from dexterity 35 on.
    case kAttackSpeed: return {0, std::min(2 * dexterity - 10, 60)};
  }
  return {};
}

// Adds the attribute's share, the skill against the whole family of damage and the skill against
// the one type.
int SumDefence(const HeroRecord& hero, AttributeFormula formula, BonusType general,
               BonusType special) {
  return GetHeroAttributeBonus(hero, formula) +
         ComputeBonusTypeValue(general, GetHeroBonusLevel(hero, general)) +
         ComputeBonusTypeValue(special, GetHeroBonusLevel(hero, special));
}

}  // namespace

int ComputeAttributeFormula(const HeroAttributes& attributes, AttributeFormula formula,
                            ValuePart part) {
  // A battle keeps attributes in 16 bits, and the screens must show what it will use.
  HeroAttributes narrowed = attributes;
  // A value of 40000 wraps to -25536 here.
  for (int& value : narrowed) value = static_cast<std::int16_t>(value);
  const auto [base, gained] = Evaluate(narrowed, formula);
  return static_cast<std::int16_t>(SelectValuePart(part, base, gained));
}

int GetPlayerAttributeBonus(PlayerId player, AttributeFormula formula, ValuePart part) {
  return ComputeAttributeFormula(GetPlayerHeroRow(player).attributes, formula, part);
}

int GetHeroAttributeBonus(const HeroRecord& hero, AttributeFormula formula, ValuePart part) {
  return ComputeAttributeFormula(hero.attributes, formula, part);
}

int ComputeHeroMaxHitPoints(HeroClass heroClass, int level, int hitPointSkill, int strength) {
  const ClassBaseValues& base = GetClassBaseValues(heroClass);
  HeroAttributes attributes{};
  // The hit point formula reads strength alone, so the other attributes can stay 0.
  attributes[HeroAttribute::kStrength] = strength;
  // The class base already covers level 1, so a hero of level 5 gets four steps.
  return base.hitPoints + (level - 1) * base.hitPointsPerLevel +
         ComputeLearnedBonusValue(BonusType::kHitPoints, hitPointSkill) +
         ComputeAttributeFormula(attributes, AttributeFormula::kHitPoints);
}

int ComputeHeroMaxMana(HeroClass heroClass, int manaSkill, int intelligence) {
  HeroAttributes attributes{};
  attributes[HeroAttribute::kIntelligence] = intelligence;
  return GetClassBaseValues(heroClass).mana +
         ComputeLearnedBonusValue(BonusType::kMana, manaSkill) +
         ComputeAttributeFormula(attributes, AttributeFormula::kMana);
}

int GetHeroArmourValue(const HeroRecord& hero, DamageType type) {
  const auto with = [&](BonusType skill) {
    return SumDefence(hero, AttributeFormula::kArmour, BonusType::kArmour, skill);
  };
  switch (type) {
    case DamageType::kPiercing: return with(BonusType::kPiercingArmour);
    case DamageType::kSlashing: return with(BonusType::kSlashingArmour);
    case DamageType::kCrushing: return with(BonusType::kCrushingArmour);
    default: return kNotApplicable;
  }
}

int GetHeroResistanceValue(const HeroRecord& hero, DamageType type) {
  const auto with = [&](BonusType skill) {
    return SumDefence(hero, AttributeFormula::kResistance, BonusType::kElementalResistance, skill);
  };
  switch (type) {
    case DamageType::kFire: return with(BonusType::kFireResistance);
    case DamageType::kElectricity: return with(BonusType::kElectricityResistance);
    case DamageType::kIce: return with(BonusType::kIceResistance);
    default: return kNotApplicable;
  }
}

double ComputeDiscountPercent(int discount) {
  // At -100 points the price would have no bound.
  return 100.0 - 10000.0 / std::max(discount + 100, 1);
}

}  // namespace kv
