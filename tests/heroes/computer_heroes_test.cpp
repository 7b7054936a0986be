/*
 * Checks how a computer player's hero is made from the line-up, the advanced options and the
 * levels of the other players' heroes. Tests edit the fixture's own line-up, and Make installs it
 * and sets the two rival levels before it creates the hero, so an edit counts from the next Make
 * on. The installed line-up and the options are global and are reset by the destructor. Values
 * drawn at random are checked over repeated trials.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <set>

#include "battle/battle_state.h"
#include "core/settings/options.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_class.h"
#include "heroes/hero_creation.h"
#include "heroes/hero_rows.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

constexpr PlayerId kComputer = 2;

class ComputerHeroes : public testing::Test {
 protected:
  ComputerHeroes() {
    lineUp_.sides[0].present = lineUp_.sides[1].present = lineUp_.sides[kComputer].present = true;
    lineUp_.computerLed[kComputer] = true;
    lineUp_.sides[kComputer].computerLevel = 3;
    lineUp_.sides[kComputer].race = Race::kOrc;
    lineUp_.playerCount = 3;
  }
  ~ComputerHeroes() override {
    TheAdvancedOptions() = {};
    SetBattleLineUp({});
  }

  // The local player's level goes in through the current hero, the other person's through the row
  // of player 1. Both must be in place before the hero is created, as its level can depend on
  // them.
  HeroRecord Make(int localLevel, int otherLevel) {
    SetBattleLineUp(lineUp_);
    HeroRecord local;
    ResetHeroRecord(local);
    local.level = localLevel;
    SetCurrentHero(local);
    EditPlayerHeroRow(1).level = otherLevel;
    return CreateHeroForPlayer(kComputer);
  }

  ScratchHome home_;
  BattleLineUp lineUp_;
};

TEST_F(ComputerHeroes, TheLevelFollowsTheStrongestPersonAndTheComputersStrength) {
  struct Case {
    int computerLevel;
    int lowest;
    int highest;
  };
  // 12 moves by up to two either way; the weakest computer takes a third of that.
  for (const Case& c : {Case{3, 10, 14}, Case{1, 3, 4}, Case{2, 6, 9}}) {
    // The bounds are whole-number thirds of 10 and 14: computer level 1 gives 10 / 3 = 3 and 14 /
    // 3 = 4, level 2 gives 20 / 3 = 6 and 28 / 3 = 9.
    lineUp_.sides[kComputer].computerLevel = c.computerLevel;
    for (int trial = 0; trial < 40; ++trial) {
      const int level = Make(5, 12).level;
      EXPECT_GE(level, c.lowest) << c.computerLevel;
      EXPECT_LE(level, c.highest) << c.computerLevel;
    }
  }
}

TEST_F(ComputerHeroes, SettingsAndOptionsFixTheLevel) {
  lineUp_.aiSettings[kComputer].heroLevel = 7;
  EXPECT_EQ(Make(1, 1).level, 7);
  // Zero fixes nothing, which lets the tournament points decide.
  lineUp_.aiSettings[kComputer].heroLevel = 0;
  TheAdvancedOptions().tournamentMode = true;
  TheAdvancedOptions().tournamentModePoints = 20;
  EXPECT_EQ(Make(30, 1).level, 20);
  // Tournament mode is still on, so the 100 shows that this game type overrides its 20 points.
  lineUp_.options.gameType = GameType::kTitans;
  EXPECT_EQ(Make(30, 1).level, 100);
}

TEST_F(ComputerHeroes, EachLevelGivesOneAttributePointAndTheHeroIsNeverStored) {
  lineUp_.aiSettings[kComputer].heroLevel = 1;
  // Only totals are compared, so the test does not depend on which attributes received the points.
  const auto sum = [](const HeroRecord& hero) {
    return std::accumulate(hero.attributes.begin(), hero.attributes.end(), 0);
  };
  const HeroRecord hero = Make(1, 1);
  EXPECT_TRUE(hero.temporary);
  EXPECT_EQ(hero.unitCode, "AOHX"_cc);
  // Its race and class give the same start at any level; each level above adds one point.
  lineUp_.aiSettings[kComputer].heroLevel = 9;
  EXPECT_EQ(sum(Make(1, 1)), sum(hero) + 8);
}

// A scenario that names a race or class that does not exist gets the side's race and some class.
TEST_F(ComputerHeroes, ARaceOrClassOutOfRangeFallsBackToTheSidesRaceAndAnyClass) {
  lineUp_.aiSettings[kComputer].heroRace = Race{40};
  lineUp_.aiSettings[kComputer].heroClass = HeroClass{77};
  // Collects the distinct classes over the trials; a fixed fallback would leave just one in the
  // set.
  std::set<HeroClass> classes;
  for (int trial = 0; trial < 40; ++trial) {
    const HeroRecord hero = Make(1, 1);
    EXPECT_EQ(hero.race, Race::kOrc);
    EXPECT_TRUE(IsHeroClass(hero.heroClass));
    EXPECT_TRUE(hero.IsValid());
    classes.insert(hero.heroClass);
  }
  EXPECT_GT(classes.size(), 1u) << "the class is drawn, not fixed";
  // With both values in range, the scenario's choice wins over the side's race, which is still the
  // orc.
  lineUp_.aiSettings[kComputer].heroRace = Race::kFey;
  lineUp_.aiSettings[kComputer].heroClass = HeroClass::kMonk;
  EXPECT_EQ(Make(1, 1).race, Race::kFey);
  EXPECT_EQ(Make(1, 1).heroClass, HeroClass::kMonk);
}

}  // namespace
}  // namespace kv
