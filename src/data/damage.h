// The kinds of damage, and the values with which everything on the map attacks and defends.
#pragma once

#include <cstdint>

#include "core/enums.h"
#include "core/stored_record.h"

namespace kv {

enum class DamageType : std::int16_t {
  kPiercing,
  kIce,
  kElectricity,
  kFire,
  kMagic,
  kCrushing,
  kSlashing,
  kFlaming = 11,  // Only a rule gives it, never a table. Armour treats it as fire.
};

constexpr bool IsDamageType(DamageType type) {
  return (type >= DamageType::kPiercing && type <= DamageType::kSlashing) ||
         type == DamageType::kFlaming;
}

// A set of damage types that something resists or fears. The first seven are the types themselves.
enum class DamageClass : std::int16_t {
  kNone = -1,
  kPiercing,
  kIce,
  kElectricity,
  kFire,
  kMagic,
  kCrushing,
  kSlashing,
  kPhysical,   // Piercing, slashing and crushing.
  kEdged,      // Piercing and slashing.
  kElemental,  // Fire, ice and electricity.
  kAll,
};

// How well a blow has landed.
enum class HitTier : std::uint8_t { kCritical, kStrong, kNormal, kWeak, kGlancing };

// What a blow carries besides its damage.
enum class HitKind : std::uint8_t {
  kNone,
  kBurning,
  kDeathBlow = 4,
  kFrost = 6,
  kMagic,
  kCrushing,
  kElectric,
  kPiercing,
  kSlashing,
};

struct AttackValues {
  int damage = 0;
  DamageType damageType = DamageType::kPiercing;
  int range = 0;  // In tiles; up to 1 is close combat.

  constexpr bool operator==(const AttackValues&) const = default;
  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(damage), damageType, As<std::int16_t>(range));
  }
};

struct DefenceValues {
  int armour = 0;
  DamageClass resistantClass = DamageClass::kNone;
  DamageClass vulnerableClass = DamageClass::kNone;
  std::int16_t armourExtra1 = 0;  // No rule reads these two.
  std::int16_t armourExtra2 = 0;

  constexpr bool operator==(const DefenceValues&) const = default;
  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(armour), resistantClass, vulnerableClass, armourExtra1, armourExtra2);
  }
};

// The first four are auras, which put the condition of the same name on enemies nearby.
enum class SpecialAttackKind : std::uint8_t {
  kNone,
  kFear,
  kTerror,
  kAwe,
  kChaos,
  kPoison,
  kDisease,
};

enum class UnitCondition : std::uint16_t {
  kFear = 1 << 0,      // It deals half its damage.
  kTerror = 1 << 1,    // It runs from what it is told to attack.
  kAwe = 1 << 2,       // It cannot shoot.
  kChaos = 1 << 3,     // It loses its bonuses and its armour.
  kResisted = 1 << 4,  // It has withstood an aura, and is safe for a while.
};
using UnitConditions = Flags<UnitCondition>;

struct SpecialAttack {
  int strength = 0;
  SpecialAttackKind kind = SpecialAttackKind::kNone;
  int level = 0;  // 0: none.

  constexpr bool operator==(const SpecialAttack&) const = default;
  constexpr void Fields(auto& io) { io(As<std::uint8_t>(strength), kind, As<std::int16_t>(level)); }
};

}  // namespace kv
