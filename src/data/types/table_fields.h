// What the rows of the army table and the building table have in common.
#pragma once

#include "core/four_cc.h"
#include "data/damage.h"

namespace kv {

// The missile that a type shoots, as long as its attack keeps this damage type.
struct MissileOverride {
  DamageType damageType = DamageType::kPiercing;
  FourCc missile;

  constexpr FourCc For(const AttackValues& attack) const {
    return attack.damageType == damageType ? missile : FourCc{};
  }
};

// One line of the list from which the editor offers types.
struct TypeListEntry {
  enum class Kind { kSeparator, kHeading, kType };

  Kind kind = Kind::kSeparator;
  int index = 0;  // The heading's number, or the type's row.

  constexpr bool operator==(const TypeListEntry&) const = default;
};

}  // namespace kv
