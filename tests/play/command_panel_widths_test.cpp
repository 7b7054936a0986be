// The command panel as a player sees it in a running battle, at each battle width: its picture
// runs the whole width of the screen, with nothing left black beside its parts.
#include <gtest/gtest.h>

#include <string>

#include "battle/battle_display.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "display/interface/interface_system.h"
#include "frontend/tip_of_the_day.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr int kPortraitAndBars = 132;

class CommandPanelWidths : public testing::TestWithParam<int> {
 protected:
  void TearDown() override {
    DeleteBattleWorld(SpriteBankFate::kDelete);
    SetScreenWidthSetting(800);
  }
  GameDriver game_;
};

TEST_P(CommandPanelWidths, ThePictureRunsTheWholeWidth) {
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
  game_.MoveTo({GetParam() / 2, 200});
  game_.Pass(1000);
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

INSTANTIATE_TEST_SUITE_P(, CommandPanelWidths, testing::Values(800, 1024, 1280, 1600),
                         [](const auto& info) { return "Width" + std::to_string(info.param); });

}  // namespace
}  // namespace kv
