#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "core/tiles.h"
#include "data/sides/side_resources.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/statistics_screen.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_screens.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "scenario/scenario_list.h"
#include "scenario/victory.h"
#include "sprites/objects/map_object.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_damage.h"
#include "world/combat/unit_death.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/units/unit.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr PlayerId kPlayer = 0;
constexpr PlayerId kOpponent = 1;

constexpr ControlRef kSingleBattle{screen::kMainMenu, ControlId{601}};
constexpr ControlRef kCreateHero{screen::kQuickHeroCreation, ControlId{75}};
constexpr ControlRef kPlayHero{screen::kHeroRoster, ControlId{75}};
constexpr ScreenId kNewOrSaved{1};
constexpr ControlRef kNewBattle{kNewOrSaved, ControlId{370}};
constexpr ControlRef kCloseHelp{screen::kScreenHelp, ControlId{661}};
constexpr ControlRef kScenarioList{screen::kGameSetup, ControlId{21583}};
constexpr ControlRef kOpponentKind{screen::kGameSetup, ControlId{644}, kOpponent};
constexpr ControlRef kArmyPoints{screen::kGameSetup, ControlId{651}};
constexpr ControlRef kStart{screen::kGameSetup, ControlId{658}};
constexpr ScreenId kResults{323};
constexpr ControlRef kResultTitle{kResults, ControlId{12076}};
constexpr ControlRef kShowStatistics{kResults, ControlId{373}};
constexpr ControlRef kLeaveResults{kResults, ControlId{75}};
constexpr ControlRef kCloseStatistics{screen::kBattleStatistics, ControlId{374}};
constexpr ControlId kRaisePoint{384};
constexpr ControlId kPointsDone{367};
constexpr ScreenId kRetinue{233};
constexpr ControlRef kLeaveRetinue{kRetinue, ControlId{75}};
constexpr int kRowHeight = 20;
// The game's menu: the middle of its rows, and the load panel's button.
constexpr Point kMenuLoad{193, 99};
constexpr Point kMenuSave{193, 136};
constexpr Point kLoadButton{196, 334};

bool IsOpen(ScreenId screen) { return TheInterface().IsInterfaceScreenOpen(screen); }

// The player's first hall, standing or still a site.
const BuildingLogicObject* FirstHall() {
  for (const BuildingLogicObject& building : BuildingsOf(kPlayer)) {
    if (building.GetObjectCode() == "BKK0"_cc) return &building;
  }
  return nullptr;
}

// Whatever the side has built falls, and then its army.
void BeatSide(PlayerId side) {
  LogicObjectBase* const victor = GetHeroUnit(side == kPlayer ? kOpponent : kPlayer);
  const PlayerId victorSide = side == kPlayer ? kOpponent : kPlayer;
  std::vector<BuildingLogicObject*> buildings;
  for (BuildingLogicObject& building : BuildingsOf(side)) buildings.push_back(&building);
  for (BuildingLogicObject* building : buildings) {
    AdjustBuildingHitPoints(*building, -building->GetHitPoints());
    CaptureBuilding(*building, victor, false, victorSide);
  }
  std::vector<UnitLogicObject*> units;
  for (UnitLogicObject& unit : UnitsOf(side)) units.push_back(&unit);
  ASSERT_FALSE(units.empty());
  for (UnitLogicObject* unit : units) KillUnit(*unit, victor, victorSide);
}

// The two ways a first battle ends: the side that is beaten, and the words the results open with.
struct Road {
  const char* name;
  PlayerId beaten;
  int resultString;
};
constexpr StringTableId kResultStrings{23};
constexpr Road kRoads[] = {{"Won", kOpponent, 4}, {"Lost", kPlayer, 5}};

class NewPlayer : public testing::TestWithParam<Road> {
 protected:
  NewPlayer() { fs::create_directories(kPictures); }

  // Past the tip of the day and the pages of help that a screen shows the first time.
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      if (IsOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game.Click(kCloseHelp);
    }
  }

  void Shoot(const std::string& step) {
    EXPECT_TRUE(game.SavePng(kPictures / (step + ".png"))) << step;
  }

  void ChooseScenario(std::string_view name) {
    const std::optional<int> row = TheScenarioList().FindScenarioByName(name);
    ASSERT_TRUE(row.has_value());
    const XciControlItem* const list = TheInterface().FindScreenControl(kScenarioList);
    ASSERT_NE(list, nullptr);
    game.Click(list->Area().TopLeft() + Point{40, *row * kRowHeight + kRowHeight / 2});
  }

  // Opens the pop-up of a button and picks one of its rows.
  void Choose(ControlRef button, int row) {
    game.Click(button);
    ASSERT_TRUE(IsOpen(screen::kPopupMenu));
    const XciControlItem* const list =
        TheInterface().FindScreenControl({screen::kPopupMenu, ControlId{9021}});
    ASSERT_NE(list, nullptr);
    game.Click(list->Area().TopLeft() + Point{8, row * kRowHeight + kRowHeight / 2});
    ASSERT_FALSE(IsOpen(screen::kPopupMenu));
  }

  // A first win may bring the hero a level, by the experience that its kills earned: the player
  // spends a point on each screen and goes on.
  // Answers whether they were shown.
  bool SpendLevelUpPoints() {
    bool shown = false;
    for (int step = 0; step < 4; ++step) {
      for (const ScreenId points : {screen::kAttributePoints, screen::kSkillPoints}) {
        if (!IsOpen(points)) continue;
        shown = true;
        Shoot(points == screen::kAttributePoints ? "09_attribute_points" : "09_skill_points");
        game.Click(ControlRef{points, kRaisePoint, 0});
        game.Click(ControlRef{points, kPointsDone});
        game.Pass(500);
        Settle();
      }
    }
    return shown;
  }

  // Alt+G opens the game's menu; the click is at a place within the panel that opens.
  void ClickInMenu(Point inPanel) {
    game.Send({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kAlt});
    game.Press(Key::kA + ('G' - 'A'));
    game.Send({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kAlt});
    game.Pass(100);
    const GamePanel* menu = TheMapView().GetOpenGameDialog();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->GetGameDialogKind(), GamePanelKind::kGameMenu);
    game.Click(menu->Area().TopLeft() + inPanel);
    game.Pass(100);
  }

  // A click on the middle of the hero's figure.
  void ChooseTheHero() {
    UnitLogicObject* const hero = GetHeroUnit(kPlayer);
    ASSERT_NE(hero, nullptr);
    game.Click(hero->GetDisplayObject().bounds.Centre() - TheMapView().GetViewOriginPixels());
    game.Pass(100);
    ASSERT_TRUE(hero->IsObjectSelected());
  }

  // A click on the command button that shows the icon; the buttons are hit on a 45-pixel grid.
  void ClickCommand(CommandIcon icon) {
    const CommandPanel& panel = *FindCommandPanel();
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (panel.Slots()[slot].icon != icon) continue;
      const Rect grid = panel.Layout().slots;
      game.Click(Point{grid.x + (slot % 3) * 45 + 20, grid.y + (slot / 3) * 45 + 20});
      game.Pass(100);
      return;
    }
    ADD_FAILURE() << "no button shows icon " << static_cast<int>(icon);
  }

  // The hero lays the first hall from the build page, on open ground beside it.
  void LayTheFirstHall() {
    ChooseTheHero();
    ClickCommand(CommandIcon::kBuild);
    const GamePanel* page = TheMapView().GetOpenGameDialog();
    ASSERT_NE(page, nullptr);
    ASSERT_EQ(page->GetGameDialogKind(), GamePanelKind::kProduction);
    Shoot("05_build_page");
    game.Click(page->Area().TopLeft() + kFirstBuildEntry);
    game.Pass(100);
    ASSERT_EQ(TheMapView().GetOpenGameDialog(), nullptr) << "the page gives way to the site";
    const Cell at = GetHeroUnit(kPlayer)->GetObjectCell() + Cell{0, 4};
    game.MoveTo(TheMapView().TileToViewPixel(at) +
                Point{kTileSize.width / 2, kTileSize.height / 2});
    game.Pass(100);
    game.Click(TheMapView().TileToViewPixel(at) + Point{kTileSize.width / 2, kTileSize.height / 2});
    for (int second = 0; second < 20 && FirstHall() == nullptr; ++second) game.Pass(1000);
    ASSERT_NE(FirstHall(), nullptr) << "the hero walks there and starts the hall";
    game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3});
  }

  // The middle of the first entry of the build page, within the page.
  static constexpr Point kFirstBuildEntry{145, 108};
  const fs::path kPictures = BuildFolder() / "new_player";
  GameDriver game;
};

TEST_P(NewPlayer, FromTheMainMenuThroughABattleBackToTheMainMenu) {
  const bool won = GetParam().beaten == kOpponent;
  ASSERT_TRUE(game.Start());
  Settle();
  Shoot("01_main_menu");
  game.Click(kSingleBattle);
  game.Pass(100);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation)) << "a new player has no hero to pick";
  game.Type("Tamsin");
  Shoot("02_quick_creation");
  game.Click(kCreateHero);
  game.Pass(100);
  Settle();
  EXPECT_EQ(GetCurrentHero().name.View(), "Tamsin");
  ASSERT_TRUE(IsOpen(screen::kGameSetup)) << "the new hero goes straight to the set-up";

  ChooseScenario("Twin Fords");
  Choose(kOpponentKind, 3);  // The computer, level 3.
  Choose(kArmyPoints, 0);    // None, so that no retinue is chosen before the battle.
  Shoot("03_game_setup");
  game.Click(kStart);
  game.Pass(1000);
  Settle();
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_TRUE(IsComputerPlayer(kOpponent));
  // Away from the edges, where the pointer would scroll the view.
  game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3});
  game.Pass(1000);
  ProcessCreationQueues();
  // The battle opens with its goal, which Esc puts away.
  const GamePanel* greeting = TheMapView().GetOpenGameDialog();
  ASSERT_NE(greeting, nullptr);
  EXPECT_EQ(greeting->GetGameDialogKind(), GamePanelKind::kMessageBox);
  game.Press(Key::kEscape);
  game.Pass(200);
  EXPECT_EQ(TheMapView().GetOpenGameDialog(), nullptr);
  Shoot("04_battle");

  // The goal of the battle, again from its key, until Esc closes it.
  game.Send({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kAlt});
  game.Press(Key::kA + ('V' - 'A'));
  game.Send({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kAlt});
  game.Pass(200);
  const GamePanel* goal = TheMapView().GetOpenGameDialog();
  ASSERT_NE(goal, nullptr);
  EXPECT_EQ(goal->GetGameDialogKind(), GamePanelKind::kMessageBox);
  Shoot("05_battle_goal");
  game.Press(Key::kEscape);
  game.Pass(200);
  EXPECT_EQ(TheMapView().GetOpenGameDialog(), nullptr);

  LayTheFirstHall();

  // Saved from the menu while the hall is a site; the stock then changes, and the load from the
  // menu brings it back.
  const int savedGold = GetSideSlot(kPlayer).stock.gold;
  ASSERT_TRUE(FirstHall()->construction.active);
  ClickInMenu(kMenuSave);
  game.Pass(500);
  AddSideResources(kPlayer, {.gold = 250});
  ASSERT_NE(GetSideSlot(kPlayer).stock.gold, savedGold);
  ClickInMenu(kMenuLoad);
  const GamePanel* load = TheMapView().GetOpenGameDialog();
  ASSERT_NE(load, nullptr);
  ASSERT_EQ(load->GetGameDialogKind(), GamePanelKind::kLoadGame);
  Shoot("05_load");
  game.Click(load->Area().TopLeft() + kLoadButton);
  game.Pass(3000);
  Settle();
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_EQ(GetSideSlot(kPlayer).stock.gold, savedGold);
  if (TheMapView().GetOpenGameDialog() != nullptr) game.Press(Key::kEscape);
  game.Pass(500);
  game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3});
  Shoot("05_loaded");
  // The site came back with the load, and the hero finishes it.
  for (int second = 0; second < 90 && FirstHall() != nullptr && FirstHall()->construction.active;
       ++second) {
    game.Pass(1000);
  }
  ASSERT_NE(FirstHall(), nullptr);
  EXPECT_FALSE(FirstHall()->construction.active) << "the hall stands";
  Shoot("05_hall");

  BeatSide(GetParam().beaten);
  // The fall of the last of a side is noticed, and its picture shown after the jingle, within
  // seconds, though the bodies lie on the field for longer.
  const auto pictureShown = [] { return TheMapView().GetOpenGameDialog() != nullptr; };
  for (int second = 0; second < 8 && !pictureShown(); ++second) game.Pass(1000);
  EXPECT_TRUE(IsBattleDecided());
  game.Pass(500);
  ASSERT_TRUE(HasBattleWorld()) << "the picture waits for the player";
  const GamePanel* picture = TheMapView().GetOpenGameDialog();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->GetGameDialogKind(), GamePanelKind::kPicture);
  Shoot(std::string("06_") + GetParam().name);

  game.Click(picture->Area().Centre());
  game.Pass(2000);
  ASSERT_FALSE(HasBattleWorld());
  ASSERT_TRUE(IsOpen(kResults));
  Settle();
  EXPECT_EQ(TheInterface().FindScreenControl(kResultTitle)->text,
            TheInterface().GetInterfaceString(kResultStrings, GetParam().resultString));
  Shoot(std::string("07_results_") + GetParam().name);
  game.Click(kShowStatistics);
  game.Pass(200);
  ASSERT_TRUE(IsOpen(screen::kBattleStatistics));
  Shoot("08_statistics");
  game.Click(kCloseStatistics);
  game.Pass(200);
  ASSERT_TRUE(IsOpen(kResults));
  game.Click(kLeaveResults);
  game.Pass(500);
  Settle();
  if (SpendLevelUpPoints()) {
    EXPECT_EQ(GetCurrentHero().level, 2);
    EXPECT_EQ(GetCurrentHero().attributePoints, 0);
    EXPECT_EQ(GetCurrentHero().skillPoints, 0);
  }
  ASSERT_TRUE(IsOpen(screen::kMainMenu) || IsOpen(kRetinue));
  if (IsOpen(kRetinue)) {
    Settle();
    Shoot("09_retinue");
    game.Pass(1000);
    game.Click(kLeaveRetinue);
    game.Pass(500);
    Settle();
  }
  Shoot("10_main_menu");
  EXPECT_TRUE(IsOpen(screen::kMainMenu));
  EXPECT_EQ(GetCurrentHero().achievements[Achievement::kBattlesWon], won ? 1 : 0);

  // And another: the hero is in the roster now.
  game.Click(kSingleBattle);
  game.Pass(100);
  Settle();
  Shoot("11_roster");
  ASSERT_TRUE(IsOpen(screen::kHeroRoster));
  game.Click(kPlayHero);
  game.Pass(100);
  // A lost battle gave no experience, so the battle saved in it is still there to take up.
  EXPECT_EQ(IsOpen(kNewOrSaved), !won);
  if (IsOpen(kNewOrSaved)) {
    Shoot("12_new_or_saved");
    game.Click(kNewBattle);
    game.Pass(100);
  }
  Settle();
  Shoot("12_game_setup");
  ASSERT_TRUE(IsOpen(screen::kGameSetup));
  ChooseScenario("Twin Fords");
  game.Click(kStart);
  game.Pass(1000);
  Settle();
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_EQ(TheBattle().header.name.View(), "Twin Fords");
  Shoot("13_another_battle");
}

INSTANTIATE_TEST_SUITE_P(Both, NewPlayer, testing::ValuesIn(kRoads),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kv
