/*
 * Checks the two sources of change in the game, its clock and its dice, against exact numbers. The
 * clock is driven by a pretended machine time that moves only when a test advances it. The dice
 * are tested both as separate generators with a given state and through the shared roll function,
 * which SeedRandom sets.
 */
#include <gtest/gtest.h>

#include <set>

#include "core/dice.h"
#include "core/game_clock.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(GameClock, EverySpeedHoldsWhenAdvancedEachMillisecond) {
  ScratchHome home;
  using enum GameSpeed;
  for (const auto& [speed, expected] : {std::pair{kPaused, 0},
                                        {kHalf, 500},
                                        {kThreeQuarters, 750},
                                        {kFast, 1500},
                                        {kDouble, 2000},
                                        {kNormal, 1000}}) {
    SetGameSpeed(speed);
    StartGameClock();
    // Steps of one millisecond are the hardest case: at half speed each is worth 0.5, so fractions
    // must carry over or the clock would never reach 500.
    for (int i = 0; i < 1000; ++i) {
      home.Machine().AdvanceClock(1);
      AdvanceGameClock();
    }
    // The clock starts at 1, not 0, and StartGameClock puts it back there for each speed.
    EXPECT_EQ(GetGameClock(), 1 + expected);
  }
}

TEST(Dice, TheGeneratorGivesItsKnownSeries) {
  RandomGenerator fresh;
  // From the third on, each number is the sum of the two before it within 16 bits, apart from
  // carries: 26759 + 50781 - 65536 = 12004, and the series has 12005.
  for (const int expected : {2737, 24022, 26759, 50781, 12005}) EXPECT_EQ(fresh.Next(), expected);
  RandomGenerator carrying{0x80000000, 0x80000000};
  for (const int expected : {0, 32768, 32768}) EXPECT_EQ(carrying.Next(), expected);
}

TEST(Dice, RollsCoverTheirRangeAndNoMore) {
  const ScratchHome home;
  std::set<int> seen;
  for (int i = 0; i < 2000; ++i) seen.insert(RollDice(2, 3, -1));
  // Two dice of three sides give 2 to 6, less 1. The rarest totals come once in nine rolls, so
  // 2000 rolls are ample.
  EXPECT_EQ(seen, (std::set{1, 2, 3, 4, 5}));
  EXPECT_EQ(RollDice(0, 6, 5), 5);
  EXPECT_EQ(RollDice(3, 0), 0);
  SeedRandom(0xFFFF0000, 0);  // The largest draw.
  // The top of the range must give the last side, not one beyond it.
  EXPECT_EQ(RollDice(1, 32767), 32767);
}

// A player who starts the game again a few seconds later meets other dice, such as another tip.
TEST(Dice, StartsASecondApartBeginWithDifferentRolls) {
  constexpr std::int64_t kAnEvening = 1'798'000'000'000;
  std::set<int> firstRolls;
  for (int second = 0; second < 40; ++second) {
    // Only the first half of the state comes from the time; the other keeps its default. Nearby
    // seeds must still spread over at least 10 of the 12 sides.
    RandomGenerator dice{TimeSeed(kAnEvening + second * 1000), RandomGenerator{}.high};
    firstRolls.insert(RollDice(dice, 1, 12));
  }
  EXPECT_GE(firstRolls.size(), 10u);
}

}  // namespace
}  // namespace kv
