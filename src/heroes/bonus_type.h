// The skills in which a hero has levels, from training, items or a campaign's rewards.
#pragma once

#include <cstdint>

#include "core/enums.h"
#include "core/stored_record.h"
#include "data/race.h"
#include "heroes/spells/spell_id.h"

namespace kv {

// The numbers matter as much as the names. HeroSkill writes its type into the stored record,
// SpreadSkillPoints compares bare numbers such as 22 and 104, and the functions below reach
// members by adding to the first of a run. Moving or inserting a member would change all three.
enum class BonusType : std::int32_t {
  kNone,
  kCombat,
  kHitPoints,
  kLifeRegeneration,
  kSpeed,
  kMana,
  kManaRegeneration,
  kSpellCasting,
  kMorale,
  kDiscount,

  kHealingMagic = 10,
  kSummoningMagic,
  kNatureMagic,
  kIllusionMagic,
  kNecromancy,
  kPyromancy,
  kAlchemy,
  kRuneMagic,
  kIceMagic,
  kChaosMagic,
  kPoisonMagic,
  kDivination,
  kArcaneMagic,

  kPiercingArmour = 23,
  kSideResistance,  // For every unit of the side.
  kMagicResistance,
  kElementalResistance,
  kFireResistance,
  kIceResistance,
  kElectricityResistance,
  kSlashingArmour,
  kArmour,
  kCrushingArmour,
  kCriticalHit,
  kDamage,

  // Extra damage.
  kAgainstHumans = 35,
  kAgainstUndead,
  kAgainstDragons,
  kAgainstDaemons,
  kAgainstDwarves,
  kAgainstElves,
  kAgainstOrcs,
  kAgainstArmour,
  kAgainstGood,
  kAgainstEvil,
  kAgainstLarge,
  kAgainstBuildings,
  kAgainstSaurians,
  kAgainstMonsters,
  kAgainstMinotaurs,
  kAgainstSmall,

  kDeathBlow = 51,
  kManaOnKill,
  kLifeDrain,
  kNightCombat,
  kGoldIncome,
  kStoneIncome,
  kMetalIncome,
  kCrystalIncome,
  kTrade,
  kHealingPower,

  // For some of the side's types.
  kUnicornHitPoints = 61,
  kTreantHitPoints,
  kFlyerHitPoints,
  kAssassinHitPoints,
  kMageHitPoints,
  kBuildingHitPoints,

  // For a side of that race.
  kKnightMorale = 67,
  kDwarfMorale,
  kUndeadMorale,
  kBarbarianMorale,
  kMinotaurMorale,
  kOrcMorale,
  kHighElfMorale,
  kWoodElfMorale,
  kDarkElfMorale,
  kFeyMorale,
  kDarkDwarfMorale,
  kDaemonMorale,
  kEmpireMorale,
  kBlightfolkMorale,
  kSwarmMorale,
  kSaurianMorale,

  // What new units of some types start with.
  kCavalryExperience = 83,
  kMonsterExperience,
  kUndeadRiderExperience,
  kAssassinExperience,
  kDwarfExperience,
  kKnightExperience,
  kTreantExperience,
  kDwarfMageExperience,
  kElementalExperience,
  kGuardianExperience,
  kSkeletonExperience,
  kDaemonExperience,
  kManaPotions = 95,
  kDragonExperience,
  kEyeExperience,
  kSlimeExperience,
  kGolemExperience,
  kBeastExperience,

  kDiseasePotency = 101,
  kAttackSpeed,
  kFlamingMissile,  // The hero shoots fire in place of striking.
  kTimeMagic,
  kTheft,
  kRetinuePoints,
};

// Also the number of the last member, kRetinuePoints, since the members run from 1 without a gap.
// It has to grow with the list, or IsBonusType turns new members away.
inline constexpr int kBonusTypeCount = 106;

constexpr bool IsBonusType(BonusType type) {
  return ToIndex(type) >= 1 && ToIndex(type) <= kBonusTypeCount;
}

// Time stands apart because its number, 104, does not follow the other schools. The rest are
// reached by their distance from kHealingMagic: a school numbered 3 gives 13, kIllusionMagic. The
// order of SpellSchool must therefore match the run above.
constexpr BonusType GetSchoolBonusType(SpellSchool school) {
  if (school == SpellSchool::kTime) return BonusType::kTimeMagic;
  return BonusType{ToIndex(BonusType::kHealingMagic) + ToIndex(school)};
}

constexpr bool IsSchoolBonusType(BonusType type) {
  return (type >= BonusType::kHealingMagic && type <= BonusType::kArcaneMagic) ||
         type == BonusType::kTimeMagic;
}

// The two races named here are answered before the sum, so their own numbers need not fit the run.
// For the others the order of Race must match: a race numbered 2 gives 69, kUndeadMorale.
constexpr BonusType GetRaceMoraleBonusType(Race race) {
  if (race == Race::kSaurian) return BonusType::kSaurianMorale;
  if (race == Race::kBlightfolk) return BonusType::kBlightfolkMorale;
  return BonusType{ToIndex(BonusType::kKnightMorale) + ToIndex(race)};
}

inline constexpr int kHeroSkillCount = 10;

struct HeroSkill {
  BonusType type = BonusType::kNone;
  int openingLevel = 0;  // The hero's level from which it can be raised.
  int level = 0;

  constexpr bool operator==(const HeroSkill&) const = default;
  // Both levels pass through 16 bits here although they are held as int, so larger values do not
  // fit the stored form.
  constexpr void Fields(auto& io) {
    io(type, As<std::int16_t>(openingLevel), As<std::int16_t>(level));
  }
};

}  // namespace kv
