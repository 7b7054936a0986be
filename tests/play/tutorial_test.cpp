// The first tutorial battle played from the main menu through its pages to victory, with the
// pointer and the keys alone, and on into the second.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "battle/battle_display.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/sides/side_resources.h"
#include "data/unit_record.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "scenario/statistics.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_record.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/orders/errands.h"
#include "world/orders/unit_order.h"
#include "world/units/unit.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr ControlRef kTutorialButton{screen::kMainMenu, ControlId{604}};
constexpr ControlRef kCloseHelp{screen::kScreenHelp, ControlId{661}};
constexpr Point kPageClose{79 + 15, 345 + 15};
constexpr PlayerId kPlayer = 0;
constexpr PlayerId kEnemy = 1;
constexpr PlayerId kGoblins = kEnemy;

const GamePanel* OpenPanel() { return HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr; }

bool IsPageOpen() {
  const GamePanel* panel = OpenPanel();
  return panel != nullptr && panel->GetGameDialogKind() == GamePanelKind::kTutorialText;
}

// The middle of a tile, where the window shows it now.
Point OnScreen(Cell tile) {
  return TheMapView().TileToViewPixel(tile) + Point{kTileSize.width / 2, kTileSize.height / 2};
}

int MenAtArms() {
  int count = 0;
  for (UnitLogicObject& unit : UnitsOf(kPlayer)) count += unit.GetObjectCode() == "AHKX"_cc;
  return count;
}

class Tutorial : public testing::Test {
 protected:
  Tutorial() { fs::create_directories(kPictures); }

  void Settle() {
    for (int i = 0; i < 4; ++i) {
      if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game.Click(kCloseHelp);
    }
  }

  void Shoot(const std::string& step) {
    EXPECT_TRUE(game.SavePng(kPictures / (step + ".png"))) << step;
  }

  // Triggers are looked at every few seconds.
  bool WaitForPage(int seconds = 12) {
    for (int tenth = 0; tenth < seconds * 10 && !IsPageOpen(); ++tenth) {
      game.Pass(100);
      ProcessCreationQueues();
    }
    return IsPageOpen();
  }

  void ReadAndClosePage(const std::string& step, int seconds = 12, std::uint32_t readingMs = 200) {
    if (!WaitForPage(seconds)) {
      Shoot("failed_" + step);
      FAIL() << step;
    }
    game.Pass(readingMs);
    Shoot(step);
    game.Click(OpenPanel()->Area().TopLeft() + kPageClose);
    game.Pass(100);
    EXPECT_FALSE(IsPageOpen()) << "the close button of " << step << " did nothing";
  }

  void MiddleOfTheMap() { game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3}); }

  // The view scrolls while the pointer rests on an edge of the window.
  void ScrollTo(Cell origin) {
    const int right = game.Shown().width - 1;
    const int bottom = game.Shown().height - 1;
    // The view moves some tiles at each pass of the main loop, so near enough is there.
    constexpr int kNear = 4;
    const auto towards = [](int now, int goal, int low, int middle, int high) {
      return now < goal - kNear ? high : now > goal + kNear ? low : middle;
    };
    for (int step = 0; step < 500; ++step) {
      const Cell now = TheMapView().GetViewOrigin();
      if (std::abs(now.x - origin.x) <= kNear && std::abs(now.y - origin.y) <= kNear) break;
      game.MoveTo(Point{towards(now.x, origin.x, 0, right / 2, right),
                        towards(now.y, origin.y, 0, bottom / 3, bottom)});
      game.Pass(10);
    }
    MiddleOfTheMap();
    game.Pass(100);
  }

  // Only what the map shows can be clicked; the command panel lies below it.
  static bool IsInView(Cell tile) {
    const Point at = OnScreen(tile);
    return at.x >= 0 && at.y >= 0 && at.x < GetBattleViewSize().width &&
           at.y < GetBattleViewSize().height;
  }

  // Every step with the pointer and the keys, as a new player takes it.
  void PlayTheFirstBattle() {
    ASSERT_TRUE(game.Start());
    Settle();
    const XciControlItem* const button = TheInterface().FindScreenControl(kTutorialButton);
    ASSERT_NE(button, nullptr);
    ASSERT_EQ(button->state, ControlState::kNormal);
    game.Click(kTutorialButton);
    game.Pass(1000);
    Settle();
    ASSERT_TRUE(HasBattleWorld());
    EXPECT_EQ(GetGameMode(), GameMode::kTutorial);
    MiddleOfTheMap();
    ReadAndClosePage("1_welcome");

    // A box dragged around the four men-at-arms, leaving out the hero.
    game.MoveTo(OnScreen({14, 29}));
    game.Hold();
    game.Pass(50);
    game.MoveTo(OnScreen({18, 36}));
    game.Pass(50);
    game.Release();
    game.Pass(100);
    EXPECT_GE(CountSelectedObjects(), 4);
    ReadAndClosePage("2_move");

    // The page has shown the ford, so that a right-click there sends them without a search.
    EXPECT_TRUE(IsInView({44, 36})) << "the ford to click is out of sight";
    // The goblins wait beyond it for as long as the player takes over the pages.
    game.Pass(20'000);
    for (const UnitLogicObject& goblin : UnitsOf(kGoblins)) {
      EXPECT_GE(goblin.GetObjectCell().x, 50) << "a goblin came to the men before the lesson did";
    }
    game.Click(OnScreen({44, 36}), MouseButton::kRight);
    // A new player takes a while over this page; the goblins are still there to be clicked when
    // it is closed, and in sight with the men.
    ReadAndClosePage("3_attack", 60, 15'000);
    int waiting = 0;
    for (const UnitLogicObject& goblin : UnitsOf(kGoblins)) {
      if (!goblin.IsObjectAlive()) continue;
      ++waiting;
      EXPECT_TRUE(IsInView(goblin.GetObjectCell())) << "a goblin to click is out of sight";
    }
    EXPECT_EQ(waiting, 3) << "the men fought the goblins before the page asked them to";

    // Each goblin in turn, until the lesson says it is over.
    for (int tick = 0; tick < 120 && !IsPageOpen(); ++tick) {
      if (tick % 6 == 0) {
        for (UnitLogicObject& goblin : UnitsOf(kGoblins)) {
          if (!goblin.IsObjectAlive() || !IsInView(goblin.GetObjectCell())) continue;
          game.Click(OnScreen(goblin.GetObjectCell()), MouseButton::kRight);
          break;
        }
      }
      game.Pass(500);
    }
    EXPECT_GE(GetSideStatistics(kPlayer).armies.destroyedBySide[kGoblins].total, 3);
    EXPECT_GT(MenAtArms(), 0);
    ReadAndClosePage("4_done");

    // The victory's picture comes once its fanfare has played, waits for a click, and then the
    // second battle begins.
    for (int second = 0; second < 60 && OpenPanel() == nullptr; ++second) game.Pass(1000);
    ASSERT_NE(OpenPanel(), nullptr);
    EXPECT_EQ(OpenPanel()->GetGameDialogKind(), GamePanelKind::kPicture);
    Shoot("5_victory");
    game.Click(OpenPanel()->Area().Centre());
    game.Pass(3000);
    Settle();
    ASSERT_TRUE(HasBattleWorld());
    EXPECT_EQ(TheBattle().header.name.View(), "Gold of Brackenford");
    MiddleOfTheMap();
    ReadAndClosePage("6_second_battle");
  }

  // The second battle's lessons as its triggers see them: the hall, the new peasant and the
  // peasants' errand to the mine come here from the rules, so that only the pages are the player's.
  void PlayTheSecondBattle() {
    // The hero, chosen with a box, is sent to the diggings with a right-click.
    UnitLogicObject* const hero = GetHeroUnit(kPlayer);
    ASSERT_NE(hero, nullptr);
    const Cell at = hero->GetObjectCell();
    game.MoveTo(OnScreen(at - Cell{1, 2}));
    game.Hold();
    game.Pass(50);
    game.MoveTo(OnScreen(at + Cell{1, 1}));
    game.Pass(50);
    game.Release();
    game.Pass(100);
    EXPECT_EQ(CountSelectedObjects(), 1);
    WinOverBeside({26, 30});
    ReadAndClosePage("7_build", 90);

    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({16, 28}),
                          InitStructureFromType(kPlayer, "BKK0"_cc));
    ProcessCreationQueues();
    ReadAndClosePage("8_train");

    RequestCreateUnit("AHBX"_cc, TileToWorldPixelCentre({18, 30}),
                      InitUnitFromType(kPlayer, "AHBX"_cc));
    ProcessCreationQueues();
    ReadAndClosePage("9_mine");
    // However long a new player takes, the diggings yielding by themselves, with the treasury
    // full, do not end the lesson: only peasants sent to work in them do.
    game.Pass(180'000);
    EXPECT_EQ(GetSideSlot(kPlayer).stock.gold, 1000);
    EXPECT_FALSE(IsPageOpen()) << "the gold lesson ended with no peasant in the mine";
    BuildingLogicObject* const mine = FindPlayersMine();
    ASSERT_NE(mine, nullptr);
    int sent = 0;
    for (UnitLogicObject& peasant : UnitsOf(kPlayer)) {
      if (peasant.GetObjectCode() != "AHBX"_cc || sent == 2) continue;
      sent += OrderUnitToResourceBuilding(peasant, mine->GetObjectId(), mine->GetObjectCell(),
                                          QueueMode::kReplace);
    }
    EXPECT_EQ(sent, 2);
    EXPECT_TRUE(WaitForPage(30)) << "the peasants sent into the mine did not end the lesson";
    game.Pass(3000);
    EXPECT_GE(mine->garrison.count, 1) << "the lesson ended with no peasant in the mine";
    ReadAndClosePage("10_economy_done");
    for (int second = 0; second < 10 && OpenPanel() == nullptr; ++second) game.Pass(1000);
    ASSERT_NE(OpenPanel(), nullptr);
    game.Click(OpenPanel()->Area().Centre());
    game.Pass(3000);
    Settle();
    ASSERT_TRUE(HasBattleWorld());
    EXPECT_EQ(TheBattle().header.name.View(), "Lord of Brackenford");
    MiddleOfTheMap();
    ReadAndClosePage("11_third_battle");
  }

  // The chosen hero is sent to a cell beside a mine and, once there, told to win it over.
  void WinOverBeside(Cell beside) {
    game.Click(OnScreen(beside), MouseButton::kRight);
    const UnitLogicObject* const hero = GetHeroUnit(kPlayer);
    ASSERT_NE(hero, nullptr);
    for (int second = 0; second < 30 && StepsBetween(hero->GetObjectCell(), beside) > 1; ++second) {
      game.Pass(1000);
    }
    EXPECT_TRUE(PressCommandSlotByIcon(CommandIcon::kConvert));
  }

  static BuildingLogicObject* FindPlayersMine() {
    for (BuildingLogicObject& building : BuildingsOf(kPlayer)) {
      if (building.GetObjectCode() == "BRG0"_cc) return &building;
    }
    return nullptr;
  }

  // Chooses the hero with a click on the middle of its figure.
  void ChooseTheHero() {
    UnitLogicObject* const hero = GetHeroUnit(kPlayer);
    ASSERT_NE(hero, nullptr);
    game.Click(hero->GetDisplayObject().bounds.Centre() - TheMapView().GetViewOriginPixels());
    game.Pass(100);
    EXPECT_EQ(CountSelectedObjects(), 1);
    EXPECT_TRUE(hero->IsObjectSelected());
  }

  const fs::path kPictures = BuildFolder() / "tutorial";
  GameDriver game;
};

TEST_F(Tutorial, TheFirstBattleTeachesSelectingMovingAndFightingAndLeadsToTheSecond) {
  PlayTheFirstBattle();
}

TEST_F(Tutorial, TheSecondBattleWaitsForTheMineTheHallThePeasantAndTheMiners) {
  PlayTheFirstBattle();
  ASSERT_FALSE(HasFailure());
  PlayTheSecondBattle();
}

// The hero's lesson to its end, and the tutorial with it: the band in the pass is broken by the
// rules, so that only the hero's steps, its command and the pages are the player's.
TEST_F(Tutorial, TheThirdBattleTeachesTheHeroAndFinishesTheTutorial) {
  PlayTheFirstBattle();
  ASSERT_FALSE(HasFailure());
  PlayTheSecondBattle();
  ASSERT_FALSE(HasFailure());

  // The selection stays while the view moves on to where the hero is sent.
  ChooseTheHero();
  ScrollTo({20, 32});
  game.Click(OnScreen({37, 44}), MouseButton::kRight);
  ReadAndClosePage("12_cairn", 60);

  // The hero goes to stand beside the mine, and is told to win it over.
  ChooseTheHero();
  ScrollTo({20, 22});
  WinOverBeside({36, 33});
  ReadAndClosePage("13_won_over", 90);

  int broken = 0;
  for (UnitLogicObject& unit : UnitsOf(kEnemy)) {
    if (unit.GetObjectCode() == "AOIX"_cc) {
      unit.SetHitPoints(0, GetHeroUnit(kPlayer));
      ++broken;
    }
  }
  EXPECT_EQ(broken, 3);
  game.Pass(3000);
  ReadAndClosePage("14_tutorial_done", 30);
  for (int second = 0; second < 30 && OpenPanel() == nullptr; ++second) game.Pass(1000);
  ASSERT_NE(OpenPanel(), nullptr);
  EXPECT_EQ(OpenPanel()->GetGameDialogKind(), GamePanelKind::kPicture);
  game.Click(OpenPanel()->Area().Centre());
  game.Pass(3000);
  Settle();
  Shoot("15_after_the_tutorial");
  EXPECT_FALSE(HasBattleWorld());
  EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kMainMenu));
}

}  // namespace
}  // namespace kv
