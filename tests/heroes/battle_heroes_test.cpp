/*
 * Plays whole battles on the scenario Twin Fords through the game driver and checks the heroes,
 * the retinues, the results and the hero archive. Each test starts the game, sets the current hero
 * and the line-up that the battle is built from, lets time pass and works off the creation queues
 * before it looks for units. Hero, line-up and battle world are shared by the whole program, so
 * the tests that end in the field delete the world. Two tests go on through the results screen and
 * restart the game to see what was stored.
 */
#include <gtest/gtest.h>
#include "battleview/map_view.h"
#include "panels/game_panel.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "data/fresh_records.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/statistics_screen.h"
#include "heroes/battle_results.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_rows.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/retinue_screens.h"
#include "net/creation.h"
#include "scenario/statistics.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/combat/unit_death.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// The results show their page of advice the first time.
void CloseHelpPage(GameDriver& game) {
  // Does nothing when no page is open, so a test can call it before its clicks on the results
  // either way.
  if (IsScreenHelpOpen()) game.Click(ControlRef{screen::kScreenHelp, ControlId{661}});
}

constexpr PlayerId kHuman = 0;
constexpr PlayerId kComputer = 1;

constexpr ScreenId kResults{323};
constexpr ControlRef kContinue{kResults, ControlId{75}};
constexpr ControlRef kStatistics{kResults, ControlId{373}};
constexpr ControlRef kCloseStatistics{screen::kBattleStatistics, ControlId{374}};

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

// Level 2 and four different attributes set this hero apart from the stored one. The derived
// values checked below belong to exactly this record.
HeroRecord KnightHero() {
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.name = "Aldric";
  hero.fileName = "Aldric";
  hero.race = Race::kKnight;
  hero.unitCode = "AHHX"_cc;
  hero.level = 2;
  hero.attributes = {{10, 12, 14, 16}};
  return hero;
}

// The base that the tests change where they need to: a human side with default settings against an
// orc side led by the computer, whose hero is to be of level 4. The two sides marked present match
// the player count.
BattleLineUp TwinFordsLineUp() {
  BattleLineUp lineUp;
  lineUp.sides[kHuman].present = lineUp.sides[kComputer].present = true;
  lineUp.sides[kComputer].race = Race::kOrc;
  lineUp.sides[kComputer].colour = 1;
  lineUp.sides[kComputer].computerLevel = 3;
  lineUp.computerLed[kComputer] = true;
  lineUp.aiSettings[kComputer].heroLevel = 4;
  lineUp.playerCount = 2;
  return lineUp;
}

class TwinFordsHeroes : public testing::Test {
 protected:
  // The hero and the line-up must be in place before the battle starts. A failed ASSERT here skips
  // the test body but not TearDown.
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    SetCurrentHero(KnightHero());
    SetBattleLineUp(TwinFordsLineUp());
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
  }
  void TearDown() override {
    // SetUp may have failed before there was a battle, so the world is deleted only if it exists.
    // The driver is a member and still alive here.
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  GameDriver game_;
};

TEST_F(TwinFordsHeroes, EachSideHasItsHeroAtItsStart) {
  for (const PlayerId side : {kHuman, kComputer}) {
    const PlayerHeroRow& row = GetPlayerHeroRow(side);
    EXPECT_FALSE(row.absent) << side;
    const UnitLogicObject* hero = GetHeroUnit(side);
    ASSERT_NE(hero, nullptr) << side;
    EXPECT_TRUE(hero->record.isHero);
    EXPECT_EQ(hero->GetObjectCode(), row.unitCode);
    const Cell at = hero->GetObjectCell();
    const Cell start = GetSideSlot(side).start;
    // Steps along x and y are added: two across and one down passes, two and two does not.
    EXPECT_LE(std::abs(at.x - start.x) + std::abs(at.y - start.y), 3) << side;
    EXPECT_EQ(hero->record.hitPoints, hero->record.maxHitPoints);
  }
  // The local hero is the player's own; the computer's was made for it and named the side.
  EXPECT_EQ(GetPlayerName(kHuman), "Aldric");
  EXPECT_FALSE(GetPlayerHeroRow(kHuman).computerHero);
  EXPECT_EQ(GetPlayerHeroRow(kHuman).derivedValues, (std::array{19, 19, 20, 18, 16, 17, 21}));
  EXPECT_TRUE(GetPlayerHeroRow(kComputer).computerHero);
  EXPECT_EQ(GetPlayerHeroRow(kComputer).unitCode, "AOHX"_cc);
  EXPECT_EQ(GetPlayerHeroRow(kComputer).level, 4);
}

// Without the heroes.
std::vector<const UnitLogicObject*> ArmyOf(PlayerId side) {
  std::vector<const UnitLogicObject*> units;
  for (const LogicObjectBase& object : ObjectsOf(side)) {
    // Objects that are no units give null here and are passed over. The pointers collected hold
    // only as long as the battle world does.
    if (const UnitLogicObject* unit = AsUnit(&object); unit && !unit->record.isHero) {
      units.push_back(unit);
    }
  }
  return units;
}

// The retinue screen has chosen, and the battle begins.
TEST(TwinFordsRetinues, VeteransRecruitsAndTheComputersArmyStandAtTheirStarts) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  HeroRecord hero = KnightHero();
  RetinueSlot& veteran = hero.retinue[3];
  veteran.inUse = true;
  veteran.code = "AHKX"_cc;
  // The type's figures come first and the veteran's own are written over them. The single hit
  // point lets the test see later that a veteran enters the field healed.
  veteran.unit = InitUnitFromType(kHuman, veteran.code);
  veteran.unit.name = "Brannoc";
  veteran.unit.level = 3;
  veteran.unit.hitPoints = 1;
  SetCurrentHero(hero);
  BattleLineUp lineUp = TwinFordsLineUp();
  // With points to spend, the start stops at the retinue screen; ConfirmRetinueScreen below lets
  // the battle go on.
  lineUp.options.armyPoints = 10;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));

  RetinueChoices& choices = EditRetinueChoices();
  choices.veteranChosen[3] = true;
  SetRecruitArmyTypes(kHuman);
  // Two of the first recruit type, which the codes counted below show to be AHBX.
  choices.recruitCounts[0] = 2;
  ASSERT_TRUE(IsRetinueScreenRecruiting());
  ConfirmRetinueScreen();
  game.Pass(500);
  ProcessCreationQueues();
  // The battle is shown, not the picture that stood before it while the retinue was chosen.
  EXPECT_TRUE(IsBattleViewStarted());
  EXPECT_FALSE(TheDisplay().IsDisplayBlanked());
  game.SavePng(BuildFolder() / "retinue_battle.png");

  std::vector<const UnitLogicObject*> ours = ArmyOf(kHuman);
  // One veteran and two recruits; ArmyOf leaves out the hero.
  ASSERT_EQ(ours.size(), 3u);
  int peasants = 0;
  for (const UnitLogicObject* unit : ours) {
    const Cell at = unit->GetObjectCell();
    const Cell start = GetSideSlot(kHuman).start;
    EXPECT_LE(std::max(std::abs(at.x - start.x), std::abs(at.y - start.y)), 8);
    if (unit->GetObjectCode() == "AHBX"_cc) {
      ++peasants;
      // A recruit must not point at a retinue slot: either the mark is missing or the index is
      // negative.
      EXPECT_FALSE(unit->retinue.member && unit->retinue.index >= 0);
      continue;
    }
    EXPECT_EQ(unit->GetObjectCode(), "AHKX"_cc);
    EXPECT_EQ(unit->record.name.View(), "Brannoc");
    // Its page and its tooltip give the name, not its type's.
    EXPECT_EQ(GetUnitDisplayName(*unit), "Brannoc");
    EXPECT_EQ(unit->record.level, 3);
    EXPECT_EQ(unit->record.hitPoints, unit->record.maxHitPoints);
    EXPECT_TRUE(unit->retinue.member);
    EXPECT_EQ(unit->retinue.index, 3);
  }
  EXPECT_EQ(peasants, 2);

  // The leader and nine points of groups; the orcs' groups hold one or more units each.
  const std::vector<const UnitLogicObject*> theirs = ArmyOf(kComputer);
  ASSERT_GE(theirs.size(), 3u);
  EXPECT_TRUE(std::ranges::any_of(
      theirs, [](const UnitLogicObject* unit) { return unit->GetObjectCode() == "AOBX"_cc; }));
  EXPECT_NE(GetHeroUnit(kComputer), nullptr);
  // No fixture deletes the world for this test, so it goes here, while the driver still lives.
  DeleteBattleWorld(SpriteBankFate::kDelete);
}

// Battle after battle in one program: a side without a hero this time has none of the last one's.
TEST(BattleResults, ANewBattleForgetsTheHeroesOfTheLast) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  SetCurrentHero(StoredHero());
  SetBattleLineUp(TwinFordsLineUp());
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  ProcessCreationQueues();
  // Without a hero and a name in the first battle, the empty row after the second would prove
  // nothing.
  ASSERT_NE(GetHeroUnit(kComputer), nullptr);
  ASSERT_NE(GetPlayerHeroRow(kComputer).name.View(), "");
  EndScenarioAndReset();
  game.Pass(500);

  BattleLineUp heroless = TwinFordsLineUp();
  // Only this flag changes. The side is still present and its settings still name a hero of level
  // 4, and yet it gets none.
  heroless.computerLed[kComputer] = false;
  SetBattleLineUp(heroless);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  ProcessCreationQueues();
  EXPECT_EQ(GetHeroUnit(kComputer), nullptr);
  EXPECT_EQ(GetPlayerHeroRow(kComputer).name.View(), "");
  EXPECT_EQ(GetPlayerHeroRow(kComputer).unit, ObjectId{});
  EXPECT_EQ(GetPlayerHeroRow(kComputer).level, 0);
  EXPECT_NE(GetHeroUnit(kHuman), nullptr);
  DeleteBattleWorld(SpriteBankFate::kDelete);
}

// The computer's side falls, the results tell of it, and the reward outlives the program.
TEST(BattleResults, AWonBattleRewardsTheHeroAndTheArchiveKeepsIt) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);  // The tip of the day.
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  // Puts the hero in the archive first, so that the reward has a record to replace and the roster
  // can be counted at the end.
  ASSERT_TRUE(SaveHero(StoredHero()));
  SetCurrentHero(StoredHero());
  BattleLineUp lineUp = TwinFordsLineUp();
  lineUp.aiSettings[kComputer].heroLevel = 2;
  lineUp.options.fogMode = FogMode::kOn;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  ProcessCreationQueues();

  UnitLogicObject* ours = GetHeroUnit(kHuman);
  ASSERT_NE(ours, nullptr);
  std::vector<UnitLogicObject*> theirs;
  // Gathered before the first kill, so that the walk over the side's units is over when they begin
  // to fall.
  for (UnitLogicObject& unit : UnitsOf(kComputer)) theirs.push_back(&unit);
  ASSERT_FALSE(theirs.empty());
  for (UnitLogicObject* unit : theirs) KillUnit(*unit, ours, kHuman);
  // The conquest is noticed once the fallen have left the field.
  for (int second = 0; second < 180 && !IsBattleDecided(); ++second) game.Pass(1000);
  // The wait ends on the decision or after 180 passes of 1000, and this tells the two apart.
  ASSERT_TRUE(IsBattleDecided());
  // The victory's fanfare plays out before its picture comes.
  const auto pictureShown = [] {
    const GamePanel* panel = TheMapView().GetOpenGameDialog();
    return panel != nullptr && panel->GetGameDialogKind() == GamePanelKind::kPicture;
  };
  for (int second = 0; second < 60 && !pictureShown(); ++second) game.Pass(1000);
  ASSERT_TRUE(pictureShown());
  EXPECT_TRUE(game.SavePng(BuildFolder() / "battle_won_picture.png"));
  // Esc on the victory picture leaves the battle at once, and the results follow.
  const int earnedInBattle = GetCurrentHero().experience;
  // The experience was read just before this key, since the award comes after the battle is left
  // and the sum is checked below.
  game.Press(Key::kEscape);
  game.Pass(1500);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kResults));
  CloseHelpPage(game);
  EXPECT_FALSE(HasBattleWorld());

  const SideStatistics& figures = GetSideStatistics(kHuman);
  // The list came from UnitsOf, which includes the hero, so the computer's hero counts here and
  // once more in heroesKilled.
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

  const int experience = GetCurrentHero().experience;
  // A new start has only what was stored, so experience held in memory alone would be lost here.
  game.Home().Restart();
  ASSERT_TRUE(game.Start());
  const std::vector<HeroRecord> roster = LoadHeroRoster();
  // Still one hero: the reward was written over the saved record and not added as a second.
  ASSERT_EQ(roster.size(), 1u);
  EXPECT_EQ(roster[0].experience, experience);
}

// Under the standard heroes, every side is led by its race's general and two of its first units.
TEST(TwinFordsRetinues, StandardHeroesLeadEverySide) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  SetCurrentHero(KnightHero());
  BattleLineUp lineUp = TwinFordsLineUp();
  lineUp.options.rules[BattleRule::kStandardHeroes] = true;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  ProcessCreationQueues();

  struct Expected {
    PlayerId side;
    FourCc general;
    FourCc leader;
  };
  for (const Expected& e :
       {Expected{kHuman, "AHHX"_cc, "AHBX"_cc}, Expected{kComputer, "AOHX"_cc, "AOBX"_cc}}) {
    // The general of the human side has the same code as Aldric, AHHX, so the codes alone would
    // not show that he stayed away.
    EXPECT_TRUE(GetPlayerHeroRow(e.side).absent) << "no lasting hero takes the field";
    std::vector<FourCc> codes;
    // Takes every object of the side, not just its units, so nothing but the three expected may
    // stand there.
    for (const LogicObjectBase& object : ObjectsOf(e.side)) codes.push_back(object.GetObjectCode());
    std::ranges::sort(codes);
    std::vector<FourCc> expected{e.general, e.leader, e.leader};
    std::ranges::sort(expected);
    EXPECT_EQ(codes, expected) << e.side;
  }
  DeleteBattleWorld(SpriteBankFate::kDelete);
}

// A hero that is lost when it dies falls: it is gone from the archive, and the game goes back to
// the main menu.
TEST(BattleResults, AFallenHeroThatIsLostWhenItDiesIsDeletedForGood) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  HeroRecord hero = StoredHero();
  hero.mode = HeroMode::kLostOnDeath;
  // Saved first, so that the empty roster below means a deletion and not a hero that was never
  // there.
  ASSERT_TRUE(SaveHero(hero));
  SetCurrentHero(hero);
  SetBattleLineUp(TwinFordsLineUp());
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  ProcessCreationQueues();

  UnitLogicObject* ours = GetHeroUnit(kHuman);
  ASSERT_NE(ours, nullptr);
  KillUnit(*ours, GetHeroUnit(kComputer), kComputer);
  for (int second = 0; second < 180 && !IsBattleDecided(); ++second) game.Pass(1000);
  ASSERT_TRUE(IsBattleDecided());
  game.Press(Key::kEnter);
  game.Pass(1500);
  // The key may already have ended the battle. If the world still stands, it is ended from here,
  // so that the results follow either way.
  if (HasBattleWorld()) EndScenarioAndReset();
  game.Pass(1500);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(kResults));
  CloseHelpPage(game);
  EXPECT_TRUE(GetBattleAwards().heroLost);
  EXPECT_EQ(GetBattleAwards().experience[kHuman], 0);
  // The record is gone while the results are still shown, before the game goes back to the menu.
  EXPECT_TRUE(LoadHeroRoster().empty());
  EXPECT_TRUE(game.SavePng(BuildFolder() / "battle_lost_hero.png"));

  game.Click(kContinue);
  game.Pass(500);
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));
  game.Home().Restart();
  ASSERT_TRUE(game.Start());
  // Read again after a restart, the archive is still empty, so the deletion did not happen in
  // memory alone.
  EXPECT_TRUE(LoadHeroRoster().empty());
}

}  // namespace
}  // namespace kv
