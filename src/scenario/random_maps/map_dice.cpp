/*
 * Steps one shared linear congruential state, so machines that start from the same seed and ask
 * for the same rolls in the same order get the same results.
 */
#include "scenario/random_maps/map_dice.h"

#include <algorithm>
#include <ctime>

#include "core/dice.h"

namespace kv {
namespace {

constexpr std::uint32_t kMultiplier = 25173;
constexpr std::uint32_t kIncrement = 13849;
constexpr std::uint32_t kModulus = 65536;
// Kept as it has always been, though the steps reach 65535 itself.
constexpr std::uint32_t kDivisor = 65535;

std::uint32_t state = 0;
bool firstRoll = true;

std::uint32_t StepDiceLcg() {
  // The 32-bit product may wrap, but 65536 divides 2^32, so only a seed's low 16 bits count.
  state = (state * kMultiplier + kIncrement) % kModulus;
  return state;
}

}  // namespace

void SeedDiceLcg(std::uint32_t seed) { state = seed; }

std::uint32_t GetDiceLcgState() { return state; }

int RollDiceLcg(int count, int sides, int bonus) {
  if (std::exchange(firstRoll, false)) SeedRandom(GetClockSeconds());
  int total = bonus;
  for (int roll = 0; roll < count; ++roll) {
    // With 6 sides, state 65535 gives 6 + 1 = 7, which the clamp brings back to 6.
    const auto value = static_cast<int>(StepDiceLcg() *
                                        static_cast<std::uint32_t>(std::max(sides, 0)) / kDivisor) +
                       1;
    total += std::clamp(value, 1, std::max(sides, 1));
  }
  return static_cast<std::int16_t>(total);
}

std::uint32_t GetClockSeconds() { return static_cast<std::uint32_t>(std::time(nullptr)); }

}  // namespace kv
