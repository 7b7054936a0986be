/*
 * Drives the game from the main menu into a battle with simulated clicks and keys, and checks that
 * the recruits bought with the chosen army points stand there as units. The fixture's helpers turn
 * a scenario name or a menu row into a click at a pixel, and close the tips and help that may lie
 * over the next screen. The steps must run in this order, since a click needs its screen to be
 * open, and time is passed between them to let the next screen appear.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/retinue/retinue_state.h"
#include "heroes/screens/hero_screens.h"
#include "heroes/screens/retinue_screens.h"
#include "net/creation.h"
#include "scenario/scenario_list.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

constexpr PlayerId kPlayer = 0;
constexpr int kRowHeight = 20;

constexpr ControlRef kSingleBattle{screen::kMainMenu, ControlId{601}};
constexpr ControlRef kCreateHero{screen::kQuickHeroCreation, ControlId{75}};
constexpr ControlRef kCloseHelp{screen::kScreenHelp, ControlId{661}};
constexpr ControlRef kScenarioList{screen::kGameSetup, ControlId{21583}};
constexpr ControlRef kArmyPoints{screen::kGameSetup, ControlId{651}};
constexpr ControlRef kStart{screen::kGameSetup, ControlId{658}};
constexpr ScreenId kRetinue{233};
constexpr ControlRef kLeaveRetinue{kRetinue, ControlId{75}};

ControlRef RecruitCard(int n) { return {ScreenId{242 + n}, ControlId{215}}; }
bool IsOpen(ScreenId screen) { return TheInterface().IsInterfaceScreenOpen(screen); }

// Leaves heroes out, so that the result can be compared directly with the number of recruits
// bought.
int ArmySize(PlayerId side) {
  int count = 0;
  for (const LogicObjectBase& object : ObjectsOf(side)) {
    if (const UnitLogicObject* unit = AsUnit(&object); unit && !unit->record.isHero) ++count;
  }
  return count;
}

class VeteransRoad : public testing::Test {
 protected:
  // Repeats because closing one of these may bring up the other; a round in which neither is open
  // does nothing.
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      if (IsOpen(screen::kTipOfTheDay)) game_.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game_.Click(kCloseHelp);
    }
  }

  void ChooseScenario(std::string_view name) {
    const std::optional<int> row = TheScenarioList().FindScenarioByName(name);
    ASSERT_TRUE(row.has_value());
    const XciControlItem* const list = TheInterface().FindScreenControl(kScenarioList);
    ASSERT_NE(list, nullptr);
    // Aims at the middle of the row: row 3 lies 3 * 20 + 10 = 70 pixels below the top of the list.
    // This holds only while the list is not scrolled.
    game_.Click(list->Area().TopLeft() + Point{40, *row * kRowHeight + kRowHeight / 2});
  }

  // Picks by position, counted from zero, in the popup menu that the button opens. The menu must
  // close again, which shows that the click landed on a row.
  void Choose(ControlRef button, int row) {
    game_.Click(button);
    ASSERT_TRUE(IsOpen(screen::kPopupMenu));
    const XciControlItem* const list =
        TheInterface().FindScreenControl({screen::kPopupMenu, ControlId{9021}});
    ASSERT_NE(list, nullptr);
    game_.Click(list->Area().TopLeft() + Point{8, row * kRowHeight + kRowHeight / 2});
    ASSERT_FALSE(IsOpen(screen::kPopupMenu));
  }

  GameDriver game_;
};

TEST_F(VeteransRoad, ArmyPointsChosenAtTheSetUpBuyRecruitsThatStandInTheBattle) {
  ASSERT_TRUE(game_.Start());
  Settle();
  game_.Click(kSingleBattle);
  game_.Pass(100);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kQuickHeroCreation));
  game_.Type("Orsolya");
  game_.Click(kCreateHero);
  game_.Pass(100);
  Settle();
  ASSERT_TRUE(IsOpen(screen::kGameSetup));
  ChooseScenario("Twin Fords");
  Choose(kArmyPoints, 2);  // 20 points
  game_.Click(kStart);
  game_.Pass(1000);
  Settle();
  ASSERT_TRUE(IsOpen(kRetinue));
  // The battle lies behind this screen, but until it begins the pointer may leave the window.
  game_.Pass(100);
  EXPECT_FALSE(game_.Shown().pointerConfined);
  game_.Click(RecruitCard(0));
  game_.Click(RecruitCard(0));
  // Read before the screen is left, to be compared with the units in the battle at the end.
  const int bought = GetRetinueChoices().recruitCounts[0];
  EXPECT_EQ(bought, 2);
  game_.Pass(1000);
  game_.Click(kLeaveRetinue);
  game_.Pass(2000);
  Settle();
  ASSERT_TRUE(HasBattleWorld());
  EXPECT_FALSE(IsOpen(kRetinue));
  EXPECT_TRUE(IsBattleViewStarted());
  EXPECT_FALSE(TheDisplay().IsDisplayBlanked());
  EXPECT_TRUE(game_.Shown().pointerConfined) << "the view scrolls at the window's edges";
  // Creates whatever units are still queued, so that the count below does not miss a recruit.
  ProcessCreationQueues();
  EXPECT_EQ(ArmySize(kPlayer), bought);
  game_.SavePng(BuildFolder() / "veterans_road.png");
}

}  // namespace
}  // namespace kv
