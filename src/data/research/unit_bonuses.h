// Which research improves which types of unit.
#pragma once

#include <array>
#include <cstdint>

#include "core/enums.h"
#include "core/four_cc.h"
#include "data/types/type_tables.h"

namespace kv {

// In the order in which a saved game stores them.
enum class UpgradeStat { kCombat, kSpeed, kSpare, kDamage, kRange, kResistance };
inline constexpr int kUpgradeStatCount = 6;

// One player's bonuses, by the slot of the type.
using ArmyUpgradeTable =
    std::array<EnumArray<UpgradeStat, std::uint8_t, kUpgradeStatCount>, kMaxArmyTypes>;

// Each level of a family adds its bonus again.
void AddResearchBonuses(FourCc research, ArmyUpgradeTable& table);

}  // namespace kv
