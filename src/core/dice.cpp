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

int RollDice(int count, int sides, int bonus) {
  if (std::exchange(seedPending, false)) {
    const std::int64_t now = ThePlatform().CalendarMilliseconds();
    SeedRandom(static_cast<std::uint32_t>(now / 1000 + now % 1000));
  }
  return RollDice(generator, count, sides, bonus);
}

int RollDice(RandomGenerator& dice, int count, int sides, int bonus) {
  const int faces = std::max<int>(static_cast<std::int16_t>(sides), 0);
  int sum = static_cast<std::int16_t>(bonus);
  for (int rolls = static_cast<std::int16_t>(count); rolls > 0; --rolls)
    sum += RollDie(dice, faces);
  return static_cast<std::int16_t>(sum);
}

void SeedRandom(std::uint32_t low, std::optional<std::uint32_t> high) {
  generator = {low, high.value_or(generator.high)};
}

std::uint32_t GetRandomStateLow() { return generator.low; }

std::uint32_t GetRandomStateHigh() { return generator.high; }

}  // namespace kv
