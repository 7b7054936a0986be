/*
 * Checks the experience a battle earns by writing the battle's state directly and asking for the
 * award of a win or a loss. Award rebuilds that state from the fixture before each computation, so
 * the cases of a loop do not add up. The short-battle tests skip it and set a small elapsed time
 * themselves. Results are read from the return value, the current hero, the player's row and the
 * battle awards, which also hold the other sides' shares. The last test leaves battles aside and
 * covers the levels that experience brings.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/files/folders.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_rows.h"
#include "scenario/statistics.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {
namespace {

constexpr PlayerId kHuman = 0;
constexpr PlayerId kComputer = 1;
constexpr int kLongBattle = 10 * 60 * 1000;

class ExperienceAward : public testing::Test {
 protected:
  ExperienceAward() {
    lineUp_.sides[kHuman].present = lineUp_.sides[kComputer].present = true;
    lineUp_.sides[kHuman].team = 1;
    lineUp_.sides[kComputer].team = 2;
    lineUp_.sides[kComputer].computerLevel = 5;
    lineUp_.computerLed[kComputer] = true;
    lineUp_.playerCount = 2;
    lineUp_.options.fogMode = FogMode::kOn;
    lineUp_.options.hiddenMap = true;
    lineUp_.options.buildLevel = 2;
    ResetHeroRecord(hero_);
    hero_.level = 3;
    // An archive without entries, for the test that saves a hero and then expects it to be gone.
    ScratchHome::Write(JoinPath(GetUserFolder(), "HeroData.xcr"), MakeArchive({}));
  }
  ~ExperienceAward() override {
    SetBattleLineUp({});
    ClearPlayerHeroRows();
  }

  // A long battle on a map of 128 in which the side slew 120 units.
  int Award(bool won) {
    SetBattleLineUp(lineUp_);
    SetBattleMapSize(128);
    EditBattle().elapsedTime = kLongBattle;
    ClearPlayerHeroRows();
    EditSideStatistics(kHuman) = {};
    EditSideStatistics(kHuman).armies.destroyed = 120;
    // Must follow the clearing of the rows, which would otherwise wipe the flag.
    EditPlayerHeroRow(kHuman).fallen = fallen_;
    // Puts the hero back to its starting record, so experience from an earlier call does not count
    // and the hero's total can be compared with a single award.
    SetCurrentHero(hero_);
    return ComputeExperienceAward(won);
  }

  ScratchHome home_;
  TestArchives archives_;
  BattleLineUp lineUp_;
  HeroRecord hero_;
  bool fallen_ = false;
};

TEST_F(ExperienceAward, AWonBattleIsWorthItsMapKillsAndEnemiesScaledByFogAndDifficulty) {
  struct Case {
    FogMode shroud;
    bool hidden;
    int buildLevel;
    int award;
  };
  // 5 for the map, 80 for the win, 40 for the kills, 10 and 40 for the enemy: 175.
  for (const Case& c : {Case{FogMode::kOn, true, 2, 134}, Case{FogMode::kOn, false, 0, 21},
                        Case{FogMode::kOff, false, 5, 140}, Case{FogMode::kOff, true, 5, 157}}) {
    // The last two cases differ only in the hidden map, which lifts the award from 140 to 157. The
    // second, with build level 0 and no hidden map, keeps just 21 of the 175.
    lineUp_.options.fogMode = c.shroud;
    lineUp_.options.hiddenMap = c.hidden;
    lineUp_.options.buildLevel = c.buildLevel;
    EXPECT_EQ(Award(true), c.award) << c.buildLevel;
    EXPECT_EQ(GetCurrentHero().experience, c.award);
    EXPECT_EQ(GetPlayerHeroRow(kHuman).experience, c.award);
  }
}

TEST_F(ExperienceAward, AHeroThatCanBeLostEarnsDoubleUnlessItFell) {
  hero_.mode = HeroMode::kLostOnDeath;
  // Twice the 134 that the same settings gave in the first case of the test above.
  EXPECT_EQ(Award(true), 268);
  EXPECT_FALSE(GetBattleAwards().heroLost);
  hero_.name = hero_.fileName = "Maelis";
  // The hero has to be stored first, or the empty roster at the end would prove nothing about its
  // removal.
  ASSERT_TRUE(SaveHero(hero_));
  fallen_ = true;
  EXPECT_EQ(Award(true), 0);
  EXPECT_TRUE(GetBattleAwards().heroLost);
  EXPECT_TRUE(LoadHeroRoster().empty());
}

TEST_F(ExperienceAward, ShortBattlesGiveLittleAndSomeHeroesNothing) {
  lineUp_.options.buildLevel = 3;
  SetBattleLineUp(lineUp_);
  // Captures by reference, so later changes to hero_ reach the next call. The line-up is not
  // installed again here, which leaves the game type edited below in force.
  const auto shortAward = [&](bool won) {
    SetCurrentHero(hero_);
    EditBattle().elapsedTime = 1000;
    return ComputeExperienceAward(won);
  };
  EXPECT_EQ(shortAward(true), 1);
  EXPECT_EQ(shortAward(false), 0);
  EditBattle().options.gameType = GameType::kPitchedBattle;
  EXPECT_EQ(shortAward(true), 5);
  EXPECT_EQ(shortAward(false), 3);
  hero_.experienceLocked = true;
  EXPECT_EQ(shortAward(true), 0);
  // Unlocked again so that the next zero comes from the temporary flag alone. The pitched battle
  // still applies, and would give 5 without either flag.
  hero_.experienceLocked = false;
  hero_.temporary = true;
  EXPECT_EQ(shortAward(true), 0);
}

TEST_F(ExperienceAward, AnAllyWinsWithTheLocalSideAndAnEnemyLoses) {
  constexpr PlayerId kAlly = 2;
  lineUp_.sides[kAlly].present = true;
  lineUp_.sides[kAlly].team = lineUp_.sides[kHuman].team;
  lineUp_.computerLed[kAlly] = true;
  lineUp_.playerCount = 3;
  lineUp_.options.buildLevel = 3;
  SetBattleLineUp(lineUp_);
  SetCurrentHero(hero_);
  EditBattle().elapsedTime = 1000;
  EXPECT_EQ(ComputeExperienceAward(true), 1);
  EXPECT_EQ(GetBattleAwards().experience[kAlly], 1);
  EXPECT_EQ(GetBattleAwards().experience[kComputer], 0);
  // The first computation added to the current hero, so the second starts from the original
  // record.
  SetCurrentHero(hero_);
  EXPECT_EQ(ComputeExperienceAward(false), 0);
  EXPECT_EQ(GetBattleAwards().experience[kAlly], 0);
  // The result is seen from the local side: its loss is the enemy's win, and the point goes there.
  EXPECT_EQ(GetBattleAwards().experience[kComputer], 1);
}

TEST_F(ExperienceAward, EachThresholdReachedGivesALevelsPoints) {
  SetBattleLineUp(lineUp_);
  hero_.level = 1;
  hero_.experience = 1'000'000;
  hero_.attributePoints = 1;
  SetCurrentHero(hero_);
  ASSERT_TRUE(CheckHeroLevelUps());
  const int levels = GetBattleAwards().levelsApplied;
  EXPECT_GT(levels, 5);
  // One call works through several thresholds. The point held before is kept, and each level adds
  // one attribute point and one skill point.
  EXPECT_EQ(GetCurrentHero().attributePoints, 1 + levels);
  EXPECT_EQ(GetCurrentHero().skillPoints, levels);
  // Counts the point left over from before as well: with 10 levels applied it would be 11.
  EXPECT_EQ(GetBattleAwards().levelsGained, 1 + levels);

  hero_.experience = 0;
  hero_.attributePoints = 0;
  SetCurrentHero(hero_);
  EXPECT_FALSE(CheckHeroLevelUps());
  hero_.skillPoints = 2;
  SetCurrentHero(hero_);
  EXPECT_TRUE(CheckHeroLevelUps());  // Points left unspent still call for the level-up screens.
  EXPECT_EQ(GetBattleAwards().levelsGained, 2);
}

}  // namespace
}  // namespace kv
