// The spells: ten in each of fourteen schools, and a few that only items and abilities cast.
#pragma once

#include <cstdint>

#include "core/enums.h"

namespace kv {

// The order is part of the arithmetic below: a school's value times ten is the id of its first
// spell, so moving a school would give its spells to another.
enum class SpellSchool : std::int32_t {
  kHealing,
  kSummoning,
  kNature,
  kIllusion,
  kNecromancy,
  kPyromancy,
  kAlchemy,
  kRune,
  kIce,
  kChaos,
  kPoison,
  kDivination,
  kArcane,
  kTime,
};

inline constexpr int kSpellSchoolCount = 14;
inline constexpr int kSpellsPerSchool = 10;
// 14 * 10 = 140, so the book's ids run from 0 to 139.
inline constexpr int kSpellCount = kSpellSchoolCount * kSpellsPerSchool;
inline constexpr auto kAllSpellSchools = AllOf<SpellSchool, kSpellSchoolCount>();

template <class T>
using PerSpellSchool = EnumArray<SpellSchool, T, kSpellSchoolCount>;

// Where two schools teach a spell of one name, the later one carries its school's name too.
enum class SpellId : std::int16_t {
  // Negative ids lie outside the book. SpellCastOrder::IsValid takes this as its lowest id and
  // kVolley as its highest, so an id added beyond either end is refused until those bounds move.
  kCommandBoost = -3,
  kWeaponCharm,
  kGroupArmour,

  // Each school starts at its value times ten, and the order within it sets a spell's place from 0
  // to 9.
  kHealSelf = 0,
  kCure,
  kBlessing,
  kWhiteWard,
  kHealGroup,
  kInvigorate,
  kSunshine,
  kMajorHealing,
  kLifeWard,
  kResurrection,

  kSummonQuasit = 10,
  kCircleOfPower,
  kPhantomSteed,
  kBlink,
  kSummonImp,
  kScoutingEye,
  kHomePortal,
  kSoulharvest,
  kBanish,
  kDaemongate,

  kSummonSprite = 20,
  kGemberry,
  kEntangle,
  kShillelagh,
  kSummonUnicorn,
  kWallOfThorns,
  kCallLightning,
  kSummonTreant,
  kChangeWeather,
  kElementalism,

  kShadowform = 30,
  kScare,
  kLightOrDarkness,
  kAwe,
  kSpectralHorde,
  kDragonfear,
  kInvisibility,
  kCallShadow,
  kMutate,
  kTransform,

  kRaiseSkeleton = 40,
  kRaiseZombie,
  kBlackPortal,
  kRaiseWight,
  kVampirism,
  kDarkstorm,
  kBoneCurse,
  kCallTheDead,
  kRingOfIce,
  kRaiseChampion,

  kHandOfFlame = 50,
  kSoulFlame,
  kCauterize,
  kResistFire,
  kRingOfFire,
  kFirebreath,
  kBerserker,
  kPillarOfFire,
  kFireElemental,
  kArmageddon,

  kLesserItem = 60,
  kTransmute,
  kCharm,
  kClayGolem,
  kMinorItem,
  kAcquire,
  kStoneGolem,
  kNullifyEnemyItems,
  kIronGolem,
  kDoubleItemPowers,

  kStoneskin = 70,
  kGemOfWisdom,
  kDig,
  kEarthpower,
  kResistMagic,
  kDoomstones,
  kRuneStoneGolem,
  kResistMissile,
  kRuneItem,
  kStonecall,

  kHandOfIce = 80,
  kStorm,
  kIceArmour,
  kCalm,
  kIceRingOfIce,
  kFreeze,
  kWallOfIce,
  kIceFlow,
  kFreezeMagic,
  kIceStorm,

  kMorphCombat = 90,
  kMorphSpeed,
  kMorphHealth,
  kMorphDamage,
  kMorphTower,
  kDrainMana,
  kMorphResources,
  kLearnSpell,
  kWildFire,
  kChaosPlague,

  kImmunity = 100,
  kPoisonCloud,
  kSummonWasp,
  kAntidote,
  kVenomTouch,
  kPoisonGate,
  kSprayPoison,
  kGuardianNaga,
  kRot,
  kTwinSummoning,

  kResistanceWard = 110,
  kArmourWard,
  kSeeInvisible,
  kAttributeBoon,
  kDivinationBanish,
  kBuildDiscount,
  kSummonGuardian,
  kReapExperience,
  kFarSight,
  kMarkEnemies,

  kCastingFocus = 120,
  kFarCasting,
  kManaFlow,
  kLastingMagic,
  kManaThrift,
  kStealSummons,
  kDispelMagic,
  kManaHarvest,
  kSpellPower,
  kSelfSacrifice,

  kHasteSelf = 130,
  kSlowEnemies,
  kRegeneration,
  kCombatBoost,
  kBoostAllies,
  kWeakenEnemies,
  kHastenTraining,
  kSummonSwarm,
  kHastenMining,
  kSlayTheWeak,

  // Starts past the book's last id, 139, so IsBookSpell is false for these two as well.
  kManaLeech = 150,
  kVolley,
};

// Ask this before taking a school or place: -3 / 10 is 0 in C++, which would put kCommandBoost in
// kHealing, at place -3.
constexpr bool IsBookSpell(SpellId spell) {
  return ToIndex(spell) >= 0 && ToIndex(spell) < kSpellCount;
}

// Both are for the book's spells. The later its place, the dearer a spell is.
constexpr SpellSchool GetSpellSchool(SpellId spell) {
  // kFreeze is 85: 85 / 10 gives 8, which is kIce, and 85 % 10 gives place 5.
  return SpellSchool{ToIndex(spell) / kSpellsPerSchool};
}
constexpr int GetSpellPlace(SpellId spell) { return ToIndex(spell) % kSpellsPerSchool; }

// The reverse of the two above: kIce and place 5 give 85. A place of 10 would run into the next
// school.
constexpr SpellId GetSchoolSpell(SpellSchool school, int place) {
  return static_cast<SpellId>(ToIndex(school) * kSpellsPerSchool + place);
}

// Each point of skill in a school raises its next spell by a level. 0: the spell is not known.
constexpr int GetSpellLevelForSkill(int schoolSkill, SpellId spell) {
  // With skill 23 every spell of the school has level 2, and places 0 to 2 are raised to 3. With
  // skill 7, places 0 to 6 have level 1 and the last three are unknown.
  const bool raised = GetSpellPlace(spell) < schoolSkill % kSpellsPerSchool;
  return schoolSkill / kSpellsPerSchool + (raised ? 1 : 0);
}

}  // namespace kv
