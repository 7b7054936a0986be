// A lasting effect on one unit, as messages and saved games carry it.
#pragma once

#include <array>

#include "data/effect_kind.h"

namespace kv {

struct SpellEffectRecord {
  EffectKind kind = EffectKind::kEmpty;
  int amount = 0;  // Of several effects of one kind, the largest counts.
  // Only for kAttackChange: damage, damage type, range and the code of a missile. Its amount says
  // whether they replace the unit's own (0) or add to them.
  std::array<int, 4> extras{};

  constexpr bool IsValid() const {
    return kind >= EffectKind::kEmpty && kind <= EffectKind::kTrainingTimeCut;
  }

  constexpr bool operator==(const SpellEffectRecord&) const = default;
  constexpr void Fields(auto& io) { io(kind, amount, extras); }
};

}  // namespace kv
