// Where each field stands on a line of the [BUILDINGS] section of "Building.cfg": the loader reads
// by these columns, and the content builder writes the table by them.
#pragma once

#include <cstddef>

namespace kv::building_column {

inline constexpr std::size_t kRow = 0;  // Only for the reader's eye.
inline constexpr std::size_t kCode = 4;
inline constexpr std::size_t kLevel = 9;
inline constexpr std::size_t kSecondDigit = 10;
inline constexpr std::size_t kResource = 12;
inline constexpr std::size_t kRaces = 14;
// A missile of its own: the letter of the damage type that it goes with, then the missile's code.
inline constexpr std::size_t kDamageType = 31;
inline constexpr std::size_t kMissile = 33;
inline constexpr std::size_t kTargetRaces = 38;
inline constexpr std::size_t kCommandRaces = 55;
inline constexpr std::size_t kProductionRaces = 72;
inline constexpr std::size_t kCommandValue = 89;
inline constexpr std::size_t kSpecialSite = 91;
inline constexpr std::size_t kGarrisonValue = 93;
inline constexpr std::size_t kSpawner = 95;
inline constexpr std::size_t kShop = 97;
inline constexpr std::size_t kName = 99;

}  // namespace kv::building_column
