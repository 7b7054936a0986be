// The command panel as a player sees it in a running battle, at each battle width: its picture
// runs the whole width of the screen, with nothing left black beside its parts, and every button
// that a worker or a hall shows tells what it does when the pointer rests on it.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_display.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battle/panel/panel_tooltips.h"
#include "battleview/map_view.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/tip_of_the_day.h"
#include "net/creation.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kPortraitAndBars = 132;

class CommandPanelWidths : public testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    DeleteBattleWorld(SpriteBankFate::kDelete);
    SetScreenWidthSetting(800);
  }

  void StartBattle() {
    ASSERT_TRUE(game_.Start());
    TheInterface().CloseInterfaceScreen(screen::kTipOfTheDay);
    SetScreenWidthSetting(GetParam());
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].colour = 1;
    lineUp.computerLed[1] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    // Each side holds a keep, or the battle is decided at once and the buttons take nothing.
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 30}), {.owner = 0});
    RequestCreateBuilding("BKO0"_cc, TileToWorldPixelCentre({52, 32}), {.owner = 1});
    ProcessCreationQueues();
    game_.MoveTo({GetParam() / 2, 200});
    game_.Pass(1000);
  }

  // Rests the pointer on each button that shows a picture, and answers the titles of the boxes
  // that came up; a button without one gives an empty title.
  std::vector<std::string> TooltipsOfTheButtons(const std::string& shot) {
    std::vector<std::string> titles;
    const CommandPanel& panel = *FindCommandPanel();
    const Rect grid = panel.Layout().slots;
    const Size screen{game_.Shown().width, game_.Shown().height};
    for (int slot = 0; slot < kSlotCount; ++slot) {
      if (panel.Slots()[slot].icon == CommandIcon::kEmpty) continue;
      // The buttons are hit on a grid of 45 pixels.
      game_.MoveTo(Point{grid.x + (slot % 3) * 45 + 20, grid.y + (slot / 3) * 45 + 20});
      game_.Pass(300);
      const bool shown = panel.IsTooltipShown() && !panel.Tooltip().text.title.empty();
      titles.push_back(shown ? panel.Tooltip().text.title : std::string());
      if (shown) {
        const Rect box = panel.Tooltip().area;
        EXPECT_TRUE(box.x >= 0 && box.y >= 0 && box.x + box.width <= screen.width &&
                    box.y + box.height <= screen.height)
            << "the box of slot " << slot << " leaves the screen";
      }
      if (slot == 0) (void)game_.SavePng(BuildFolder() / (shot + ".png"));
    }
    game_.MoveTo({GetParam() / 2, 200});
    return titles;
  }

  GameDriver game_;
};

TEST_P(CommandPanelWidths, ThePictureRunsTheWholeWidth) {
  StartBattle();
  const std::vector<std::uint16_t> picture = game_.Picture();
  const int width = game_.Shown().width;
  const int height = game_.Shown().height;
  ASSERT_EQ(width, GetParam());
  (void)game_.SavePng(BuildFolder() / ("battle_panel_" + std::to_string(width) + ".png"));

  // A row near the foot of the panel, below the portrait, whose picture is another matter.
  const int row = height - kCommandPanelHeight + kPortraitAndBars;
  int blackRun = 0;
  int longest = 0;
  for (int x = 0; x < width; ++x) {
    blackRun = picture[row * width + x] == 0 ? blackRun + 1 : 0;
    longest = std::max(longest, blackRun);
  }
  EXPECT_LT(longest, 8) << "a black stretch in the panel's row " << row;
}

TEST_P(CommandPanelWidths, EveryButtonOfAWorkerAndOfAHallHasATooltip) {
  StartBattle();
  const std::string width = std::to_string(GetParam());
  constexpr FourCc kPeasant = "AHBX"_cc;
  RequestCreateUnit(kPeasant, TileToWorldPixelCentre({16, 30}), InitUnitFromType(0, kPeasant));
  ProcessCreationQueues();
  UnitLogicObject* peasant = nullptr;
  for (UnitLogicObject& unit : UnitsOf(0)) {
    if (unit.GetObjectCode() == kPeasant) peasant = &unit;
  }
  ASSERT_NE(peasant, nullptr);
  ASSERT_FALSE(IsBattleDecided());
  peasant->Select(Voice::kSilent);
  RefreshPanelForSelection(true);
  game_.Pass(200);
  std::vector<std::string> titles = TooltipsOfTheButtons("panel_tooltip_worker_" + width);
  EXPECT_GE(titles.size(), 6u) << "the worker shows its orders";
  for (std::size_t i = 0; i < titles.size(); ++i) {
    EXPECT_FALSE(titles[i].empty()) << "the worker's button " << i << " has no tooltip";
  }

  BuildingLogicObject* hall = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(0)) {
    if (building.GetObjectCode() == "BKK0"_cc) hall = &building;
  }
  ASSERT_NE(hall, nullptr);
  hall->Select(Voice::kSilent);
  RefreshPanelForSelection(true);
  game_.Pass(200);
  titles = TooltipsOfTheButtons("panel_tooltip_hall_" + width);
  EXPECT_GE(titles.size(), 3u) << "the hall shows its commands";
  for (std::size_t i = 0; i < titles.size(); ++i) {
    EXPECT_FALSE(titles[i].empty()) << "the hall's button " << i << " has no tooltip";
  }

  // A knights' cathedral offers two powers, in the last two slots, while no panel stands over the
  // map to be cancelled there.
  TheMapView().CloseMapViewPanel();
  RequestCreateBuilding("BPCA"_cc, TileToWorldPixelCentre({20, 34}), {.owner = 0});
  ProcessCreationQueues();
  BuildingLogicObject* cathedral = nullptr;
  for (BuildingLogicObject& building : BuildingsOf(0)) {
    if (building.GetObjectCode() == "BPCA"_cc) cathedral = &building;
  }
  ASSERT_NE(cathedral, nullptr);
  cathedral->Select(Voice::kSilent);
  RefreshPanelForSelection(true);
  game_.Pass(200);
  ASSERT_EQ(FindCommandPanel()->Slots()[7].icon, CommandIcon::kClearSky);
  ASSERT_EQ(FindCommandPanel()->Slots()[8].icon, CommandIcon::kMissiles);
  titles = TooltipsOfTheButtons("panel_tooltip_powers_" + width);
  ASSERT_GE(titles.size(), 2u);
  EXPECT_EQ(titles[titles.size() - 2], "Clear the sky");
  EXPECT_EQ(titles.back(), "Hail of bolts");
}

INSTANTIATE_TEST_SUITE_P(, CommandPanelWidths, testing::Values(800, 1024, 1280, 1600),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace kv
