/*
 * Plays one battle from start to finish through the game driver and checks that its reward reaches
 * the hero, the screens and the stored roster. The same hero is saved to the archive and made
 * current beforehand, because the award goes to the current hero while the last check reads the
 * roster. The steps form one chain: each screen that opens or closes is the state that the next
 * click depends on. After the restart the roster is loaded again, so the final comparison rests on
 * what was stored.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "frontend/statistics_screen.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "net/creation.h"
#include "scenario/statistics.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/combat/unit_death.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kHuman = 0;
constexpr PlayerId kComputer = 1;
constexpr ScreenId kResults{323};
// A control is addressed by its screen as well as its number. The button that opens the statistics
// lies on the results screen, the one that closes them on the statistics screen.
constexpr ControlRef kContinue{kResults, ControlId{75}};
constexpr ControlRef kStatistics{kResults, ControlId{373}};
constexpr ControlRef kCloseStatistics{screen::kBattleStatistics, ControlId{374}};

// Built anew on each call, so the archived and the current hero begin with equal values.
HeroRecord StoredHero() {
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.name = hero.fileName = "Ysolde";
  hero.race = Race::kKnight;
  hero.unitCode = "AHHX"_cc;
  hero.level = 1;
  hero.attributes = {{8, 8, 8, 8}};
  return hero;
}

void StartTwinFords() {
  BattleLineUp lineUp;
  lineUp.sides[kHuman].present = lineUp.sides[kComputer].present = true;
  lineUp.sides[kComputer].race = Race::kOrc;
  lineUp.sides[kComputer].colour = 1;
  lineUp.sides[kComputer].computerLevel = 3;
  lineUp.computerLed[kComputer] = true;
  lineUp.aiSettings[kComputer].heroLevel = 2;
  lineUp.playerCount = 2;
  lineUp.options.fogMode = FogMode::kOn;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
}

// The computer's side falls, the results tell of it, and the reward outlives the program.
TEST(BattleResults, AWonBattleRewardsTheHeroAndTheArchiveKeepsIt) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);  // The tip of the day.
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  ASSERT_TRUE(SaveHero(StoredHero()));
  SetCurrentHero(StoredHero());
  StartTwinFords();
  game.Pass(500);
  ProcessCreationQueues();

  UnitLogicObject* ours = GetHeroUnit(kHuman);
  ASSERT_NE(ours, nullptr);
  // The units are gathered first and killed in a second loop, so the walk over UnitsOf is finished
  // before a death can change what it walks.
  std::vector<UnitLogicObject*> theirs;
  for (UnitLogicObject& unit : UnitsOf(kComputer)) theirs.push_back(&unit);
  ASSERT_FALSE(theirs.empty());
  for (UnitLogicObject* unit : theirs) KillUnit(*unit, ours, kHuman);
  // The conquest is noticed once the fallen have left the field.
  for (int second = 0; second < 180 && !IsBattleDecided(); ++second) game.Pass(1000);
  // The loop also ends when its 180 passes are used up, so this tells a decided battle from one
  // that ran out of time.
  ASSERT_TRUE(IsBattleDecided());
  game.Pass(500);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "battle_won_picture.png"));
  // The victory picture takes a key, and the results follow. Without its picture, the battle
  // waits for the panel that would have shown it.
  game.Press(Key::kEnter);
  game.Pass(1500);
  // The baseline for the award. The sum checked further down holds only if the award has not yet
  // been added here.
  const int earnedInBattle = GetCurrentHero().experience;
  if (HasBattleWorld()) EndScenarioKeepResults();
  game.Pass(1500);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kResults));
  EXPECT_FALSE(HasBattleWorld());

  const SideStatistics& figures = GetSideStatistics(kHuman);
  // Each unit in the list was killed in the human's name, so the two counts must agree.
  EXPECT_EQ(figures.armies.destroyed, static_cast<int>(theirs.size()));
  EXPECT_EQ(figures.heroesKilled, 1);
  // A short battle that was won: one point, which is not yet a level.
  const int award = GetBattleAwards().experience[kHuman];
  EXPECT_EQ(award, 1);
  EXPECT_EQ(GetCurrentHero().experience, earnedInBattle + award);
  EXPECT_FALSE(GetBattleAwards().levelUp[kHuman]);
  EXPECT_TRUE(game.SavePng(BuildFolder() / "battle_results.png"));

  game.Click(kStatistics);
  game.Pass(200);
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kBattleStatistics));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "battle_statistics.png"));
  game.Click(kCloseStatistics);
  game.Pass(200);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kBattleStatistics));

  game.Click(kContinue);
  game.Pass(500);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(kResults));
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));

  // Taken as a plain number before the restart, to be compared with the record loaded after it.
  const int experience = GetCurrentHero().experience;
  game.Home().Restart();
  ASSERT_TRUE(game.Start());
  const std::vector<HeroRecord> roster = LoadHeroRoster();
  // Still one hero: saving the reward replaced the stored record and did not add a second.
  ASSERT_EQ(roster.size(), 1u);
  EXPECT_EQ(roster[0].experience, experience);
}

}  // namespace
}  // namespace kv
