// Dice that every machine seeds alike, so that all of them build the same random map.
#pragma once

#include <cstdint>

namespace kv {

// The dice step through this many states, and a state's next one is the same however it was seeded.
inline constexpr std::uint32_t kDiceLcgStates = 65'536;

void SeedDiceLcg(std::uint32_t seed);
int RollDiceLcg(int count, int sides, int bonus = 0);
// The state that the next roll steps from.
std::uint32_t GetDiceLcgState();

// The calendar's seconds, as a seed.
std::uint32_t GetClockSeconds();

}  // namespace kv
