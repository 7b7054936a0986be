// What kind of creature a unit is. A unit starts with the flags of its row in the army table.
#pragma once

#include <cstdint>

#include "core/enums.h"

namespace kv {

enum class ArmyFlag : std::uint32_t {
  // Its kin.
  kHuman = 1u << 0,
  kDwarf = 1u << 1,
  kUndead = 1u << 2,
  kHighElf = 1u << 3,
  kWoodElf = 1u << 4,
  kDarkElf = 1u << 5,
  kBarbarian = 1u << 6,
  kMinotaur = 1u << 7,
  kOrc = 1u << 8,
  kSwarm = 1u << 10,
  kMonster = 1u << 11,
  kDragon = 1u << 12,
  kMachine = 1u << 14,  // Siege engines and golems.
  kFey = 1u << 19,
  kDaemon = 1u << 23,
  kSaurian = 1u << 24,

  kTitan = 1u << 9,
  kOtherworldly = 1u << 13,  // Can be banished.

  // How it fights.
  kElite = 1u << 15,  // Worth more in a garrison.
  kInfantry = 1u << 16,
  kCavalry = 1u << 17,
  kMissile = 1u << 18,

  // How it moves.
  kHovering = 1u << 20,
  kFlying = 1u << 21,
  kWalking = 1u << 22,

  kGood = 1u << 25,
  kNeutral = 1u << 26,
  kEvil = 1u << 27,

  kMedium = 1u << 28,
  kSmall = 1u << 29,
  kHuge = 1u << 30,
  kLarge = 1u << 31,
};

using ArmyFlags = Flags<ArmyFlag>;

inline constexpr ArmyFlags kAnyElf{ArmyFlag::kHighElf, ArmyFlag::kWoodElf, ArmyFlag::kDarkElf};
inline constexpr ArmyFlags kLargeOrHuge{ArmyFlag::kLarge, ArmyFlag::kHuge};
inline constexpr ArmyFlags kOffTheGround{ArmyFlag::kHovering, ArmyFlag::kFlying};

}  // namespace kv
