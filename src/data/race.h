// The sixteen races.
#pragma once

#include <cstdint>

#include "core/enums.h"

namespace kv {

// Values run without gaps from 0 for kKnight to 15 for kBlightfolk. Tables are indexed by them, so
// a new race must keep the run and raise kRaceCount.
enum class Race : std::int32_t {
  kNone = -1,
  kKnight,
  kDwarf,
  kUndead,
  kBarbarian,
  kMinotaur,
  kOrc,
  kHighElf,
  kWoodElf,
  kDarkElf,
  kFey,
  kDarkDwarf,
  kDaemon,
  kEmpire,
  kSaurian,
  kSwarm,
  kBlightfolk,
};

inline constexpr int kRaceCount = 16;
inline constexpr auto kAllRaces = AllOf<Race, kRaceCount>();

// False for kNone, whose index is -1.
constexpr bool IsRace(Race race) { return ToIndex(race) >= 0 && ToIndex(race) < kRaceCount; }

template <class T>
using PerRace = EnumArray<Race, T, kRaceCount>;

}  // namespace kv
