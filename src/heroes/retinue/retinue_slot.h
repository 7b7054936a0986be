// The veterans that follow a hero from battle to battle, and those that have fallen.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/unit_record.h"

namespace kv {

inline constexpr int kRetinueSlotCount = 8;
inline constexpr int kFormerUnitCount = 10;

struct RetinueSlot {
  static constexpr std::size_t kStoredSize = 152;

  bool inUse = false;
  bool fallen = false;  // In the battle that is being fought.
  int battles = 0;
  int killerType = 0;  // An army type's slot. Once the slot has been used, -1 is none in both.
  PlayerId killerOwner = 0;
  FourCc code;
  UnitRecord unit;  // As it was after its last battle.

  constexpr bool operator==(const RetinueSlot&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(inUse, fallen, As<int16_t>(battles), killerType, As<int16_t>(killerOwner), Padding<2>());
    io(code, unit);
  }
};
static_assert(HasStoredSize<RetinueSlot>());

struct FormerUnitEntry {
  static constexpr std::size_t kStoredSize = 192;

  bool inUse = false;
  int battles = 0;
  int killerType = 0;
  FixedText<40> battleName;  // Where it fell.
  FourCc code;
  UnitRecord unit;
  int age = 0;  // The battles since then.

  constexpr bool operator==(const FormerUnitEntry&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(inUse, Padding<1>(), As<int16_t>(battles), killerType, battleName, code, unit);
    io(As<int16_t>(age), Padding<2>());
  }
};
static_assert(HasStoredSize<FormerUnitEntry>());

}  // namespace kv
