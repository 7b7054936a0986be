/*
 * Rolls dice from a generator whose two-word state can be read and set. Callers pass their own
 * generator or share the one kept here, which is seeded from the clock at its first roll. Both
 * ways run the same loop, so equal states give equal rolls.
 */
#include "core/dice.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"

namespace kv {
namespace {

RandomGenerator generator;
bool seedPending = true;

// Dividing by the largest draw, not by one more, is what every stored seed relies on.
constexpr int kLargestDraw = 65535;

int RollDie(RandomGenerator& dice, int sides) {
  // With six sides the largest draw gives 65535 * 6 / 65535 + 1 = 7, which the cap brings back to
  // 6. With no sides the cap gives 0.
  const int face = dice.Next() * sides / kLargestDraw + 1;
  return std::min(face, sides);
}

}  // namespace

std::uint16_t RandomGenerator::Next() {
  std::uint32_t sum = low + high;
  if (sum < low) ++sum;
  high = std::exchange(low, sum);
  return static_cast<std::uint16_t>(sum >> 16);
}

std::uint32_t TimeSeed(std::int64_t calendarMilliseconds) {
  auto seed = static_cast<std::uint32_t>(calendarMilliseconds / 1000 + calendarMilliseconds % 1000);
  // Every bit of the sum reaches the top half.
  seed ^= seed >> 16;
  seed *= 0x7FEB352Du;
  seed ^= seed >> 15;
  seed *= 0x846CA68Bu;
  return seed ^ (seed >> 16);
}

int RollDice(int count, int sides, int bonus) {
  if (std::exchange(seedPending, false)) SeedRandom(TimeSeed(ThePlatform().CalendarMilliseconds()));
  return RollDice(generator, count, sides, bonus);
}

int RollDice(RandomGenerator& dice, int count, int sides, int bonus) {
  // Keeping the sides to 16 bits keeps the product in RollDie within an int.
  const int faces = std::max<int>(static_cast<std::int16_t>(sides), 0);
  int sum = static_cast<std::int16_t>(bonus);
  for (int rolls = static_cast<std::int16_t>(count); rolls > 0; --rolls)
    sum += RollDie(dice, faces);
  return static_cast<std::int16_t>(sum);
}

// Without a high half the present one stays, so repeating a sequence takes both.
void SeedRandom(std::uint32_t low, std::optional<std::uint32_t> high) {
  generator = {low, high.value_or(generator.high)};
}

std::uint32_t GetRandomStateLow() { return generator.low; }

std::uint32_t GetRandomStateHigh() { return generator.high; }

}  // namespace kv
