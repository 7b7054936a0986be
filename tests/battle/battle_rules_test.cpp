/*
 * Checks the extra army points a weaker hero receives and the table by which computer players
 * weigh their targets. Both read the battle state that a test sets up first.
 */
#include "battle/battle_rules.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "battle/battle_state.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(RetinueAllowance, GrowsWithTheLevelsThatAHeroIsBehind) {
  struct Case {
    int strongest;
    bool handicap;
    int points;
  };
  // For a hero of level 10, one level behind adds 1 point, 30 add 41 and 35 add 56, so the gain
  // steepens. Without the handicap the 5 points stay.
  for (const auto [strongest, handicap, points] : {Case{9, true, 5},
                                                   {10, true, 5},
                                                   {11, true, 6},
                                                   {40, true, 46},
                                                   {45, true, 61},
                                                   {45, false, 5}}) {
    SetBattleLineUp({.heroLevels = {0, 0, 0, 0, 0, strongest},
                     .options = {.handicap = handicap, .armyPoints = 5}});
    EXPECT_EQ(GetRetinueAllowance(10), points) << strongest;
  }
}

// Returns the battle's own table, which the next roll overwrites. Players 0 and 3 are computers
// and player 1 is the person.
const AiTargetPreference& RollWithTwoComputers(GameMode mode) {
  SetGameMode(mode);
  SetBattleLineUp({.computerLed = {true, false, false, true}, .localPlayer = 1});
  RollAiTargetPreferences();
  return TheBattle().targetPreference;
}

TEST(AiTargetPreferences, OneComputerPlayerPicksOnThePersonInASkirmish) {
  const ScratchHome home;
  for (int round = 0; round < 20; ++round) {
    const AiTargetPreference& table = RollWithTwoComputers(GameMode::kSkirmish);
    ASSERT_EQ(std::ranges::count(table[1], 200), 1);
    // The single 200 in the person's row marks the computer chosen, and the table must read the
    // same both ways.
    const PlayerId nemesis = table[1][0] == 200 ? 0 : 3;
    for (PlayerId other = 0; other < kPlayerCount; ++other) {
      EXPECT_EQ(table[nemesis][other], table[other][nemesis]);
      EXPECT_EQ(table[nemesis][other] > 25, other == 1);
    }
  }
}

TEST(AiTargetPreferences, NobodyIsSingledOutInOtherGames) {
  const ScratchHome home;
  for (const auto& row : RollWithTwoComputers(GameMode::kCampaign)) {
    EXPECT_LE(std::ranges::max(row), 40);
  }
  EXPECT_LE(std::ranges::max(RollWithTwoComputers(GameMode::kMultiplayer)[1]), 100);
}

}  // namespace
}  // namespace kv
