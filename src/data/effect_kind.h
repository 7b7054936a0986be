// What an item's power, or a spell that lasts on a unit, does. Heroes' skills are numbered apart.
#pragma once

#include <cstdint>

namespace kv {

enum class EffectKind : std::int32_t {
  kEmpty = 0,
  kCombat = 1,
  kSummonExperience = 3,  // For the creatures that a hero calls.
  kConversion = 4,
  kSpeed = 5,
  kResistance = 6,
  kMorale = 7,
  kSecondDerivedValue = 8,
  kCommand = 10,
  kDiscount = 11,
  kNone = 13,          // A power that is listed but does nothing.
  kAttackChange = 23,  // Replaces the attack, or adds to it.
  kArmour = 24,
  kExperienceDrain = 25,
  kLairGuardian = 26,
  kCriticalHit = 27,
  kSpellCasting = 28,
  kSpellRange = 32,
  kManaRegeneration = 33,
  kAssassin = 34,
  kSpellDuration = 35,
  kManaDiscount = 36,
  kResearchDiscount = 37,
  kStealSummons = 40,
  kManaOnKill = 41,
  kSpellPower = 42,
  kLifeRegeneration = 44,
  kVision = 45,
  kInvigorated = 46,  // A gain in speed.
  kAttackSpeed = 47,
  kFrozen = 48,
  kSlowAttack = 55,
  kSlow = 56,
  kDiseaseImmunity = 57,
  kPoisonImmunity = 58,
  kVampirism = 60,
  kCheatDeath = 62,
  kBuildingTimeCut = 63,
  kSeeConcealed = 67,
  kCrushed = 70,
  kFireResistance = 80,
  kMagicResistance = 81,
  kMissileResistance = 82,
  kColdResistance = 88,
  kElectricityResistance = 89,
  kPiercingDamage = 90,
  kSlashingDamage = 91,
  kCrushingDamage = 92,
  kFireDamage = 93,
  kIceDamage = 94,
  kElectricityDamage = 95,
  kMagicDamage = 96,
  kSpellFailure = 97,
  kCastSpell = 98,
  kHeroSkill = 99,
  kPoisonWard = 124,
  kVenomTouch = 125,
  kPoisonSummons = 126,
  kCancelEnemyItems = 127,
  kDoubleItems = 128,
  kMineYield = 130,
  kTrainingTimeCut = 131,
};

}  // namespace kv
