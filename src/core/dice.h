// The game's dice.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

// An additive generator with an end-around carry.
struct RandomGenerator {
  std::uint32_t low = 0x5324879F;
  std::uint32_t high = 0xB78D0945;

  std::uint16_t Next();
};

// The sum of `count` rolls of 1 to `sides`, plus the bonus, in 16-bit arithmetic.
int RollDice(int count, int sides, int bonus = 0);
// The same roll on a generator of the caller's own, which leaves the rules' dice alone.
int RollDice(RandomGenerator& generator, int count, int sides, int bonus = 0);

// The low word that the first roll takes from the calendar: its seconds plus its millisecond part,
// stirred. The generator's first draws follow the top bits of that sum, which move only every
// eighteen hours, so unstirred every start of a day would begin with the same rolls.
std::uint32_t TimeSeed(std::int64_t calendarMilliseconds);

// A caller can draw a repeatable series and put the state back afterwards. The first roll of the
// process takes the low word from the calendar, on purpose even when it was seeded before.
void SeedRandom(std::uint32_t low, std::optional<std::uint32_t> high = std::nullopt);
std::uint32_t GetRandomStateLow();
std::uint32_t GetRandomStateHigh();

}  // namespace kv
