// Everything that follows from a hero's attributes.
#pragma once

#include <array>
#include <string>

#include "data/damage.h"
#include "data/players.h"
#include "heroes/hero_attribute.h"
#include "heroes/hero_class.h"
#include "heroes/value_part.h"

namespace kv {

struct HeroRecord;

enum class AttributeFormula {
  // From strength.
  kCombat,
  kDamage,
  kHitPoints,
  kLifeRegeneration,  // Divides the interval.
  // From dexterity.
  kSpeed,
  kResistance,
  kArmour,
  kConversionTime,
  // From intelligence.
  kMana,
  kManaRegeneration,  // Divides the interval.
  kSummonExperience,
  kSpellChance,
  // From charisma.
  kMorale,
  kDiscount,
  kRetinuePoints,
  kCommandRadius,
  // From dexterity again.
  kAttackSpeed,
};

int ComputeAttributeFormula(const HeroAttributes& attributes, AttributeFormula formula,
                            ValuePart part = ValuePart::kTotal);
int GetPlayerAttributeBonus(PlayerId player, AttributeFormula formula,
                            ValuePart part = ValuePart::kTotal);
int GetHeroAttributeBonus(const HeroRecord& hero, AttributeFormula formula,
                          ValuePart part = ValuePart::kTotal);

int ComputeHeroMaxHitPoints(HeroClass heroClass, int level, int hitPointSkill, int strength);
int ComputeHeroMaxMana(HeroClass heroClass, int manaSkill, int intelligence);

// Armour is against the three physical types, and resistance against the elements. Otherwise -1.
int GetHeroArmourValue(const HeroRecord& hero, DamageType type);
int GetHeroResistanceValue(const HeroRecord& hero, DamageType type);

// The percentage that so many points of discount take off a price. Negative for a surcharge.
double ComputeDiscountPercent(int discount);

using AttributeLines = std::array<std::string, 4>;
AttributeLines FormatAttributeLines(HeroAttribute attribute, int value);
AttributeLines FormatHeroAttributeLines(const HeroRecord& hero, HeroAttribute attribute);

// A heading and four lines for the value, then the same for one more.
struct AttributeTooltip {
  std::array<std::string, 10> lines;
  int width = 0;  // In pixels.
};

AttributeTooltip BuildAttributeTooltip(HeroAttribute attribute, int value);

}  // namespace kv
