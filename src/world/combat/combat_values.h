// The values that pass between an attacker and its target.
#pragma once

#include <cstdint>

#include "core/enums.h"
#include "data/damage.h"

namespace kv {

enum class StatKind {
  kBase,       // As stored.
  kEffective,  // With every spell, item, skill and piece of research.
  kBonus,      // What the effective value has over the type's.
};

enum class DamageModifier : std::int8_t { kVulnerable = -1, kNone, kResistant };

struct Protection {
  int armour = 0;
  DamageModifier modifier = DamageModifier::kNone;

  constexpr bool operator==(const Protection&) const = default;
};

// An object's protection against each type of damage.
class CombatRecord {
 public:
  constexpr CombatRecord() = default;
  // The armour stops blows and the resistance the elements; nothing stops magic.
  CombatRecord(const DefenceValues& defence, int resistance);

  constexpr Protection& operator[](DamageType type) { return rows_[RowOf(type)]; }
  constexpr const Protection& operator[](DamageType type) const { return rows_[RowOf(type)]; }

 private:
  static constexpr DamageType RowOf(DamageType type) {
    return type == DamageType::kFlaming ? DamageType::kFire : type;
  }

  EnumArray<DamageType, Protection, ToIndex(DamageType::kSlashing) + 1> rows_{};
};

// A blow whose outcome has been decided.
struct Blow {
  int damage = 0;
  HitKind hitKind = HitKind::kNone;
  int hitValue = 0;  // How much of what the hit kind does.
};

}  // namespace kv
