// Dice that every machine seeds alike, so that all of them build the same random map.
#pragma once

#include <cstdint>

namespace kv {

void SeedDiceLcg(std::uint32_t seed);
int RollDiceLcg(int count, int sides, int bonus = 0);
// The state that the next roll steps from.
std::uint32_t GetDiceLcgState();

// The calendar's seconds, as a seed.
std::uint32_t GetClockSeconds();

}  // namespace kv
