/*
 * Plays the options screen through a GameDriver, clicking as a player would, and checks where the
 * drop lists appear and what their rows do to the settings. Each test starts the game, closes the
 * tip of the day and opens the options from the main menu. The second then leaves the game and
 * starts it again, to read the same settings back.
 */
#include <gtest/gtest.h>

#include "battle/battle_display.h"
#include "core/settings/options.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr ControlRef kShowTips{screen::kTipOfTheDay, ControlId{396}};
constexpr ControlRef kOptionsButton{screen::kMainMenu, ControlId{605}};
constexpr ControlId kChoice{662};
constexpr ControlRef kBlood{screen::kOptions, ControlId{663}};
constexpr int kPopupRowHeight = 20;
constexpr ControlRef kDropList{screen::kPopupMenu, ControlId{9021}};

// The value is the third part of a ControlRef and tells apart the five buttons that share kChoice,
// so the order must follow the buttons' own.
enum Row { kBattleScreen, kGameSpeed, kMusic, kSounds, kScrolling };

Rect AreaOf(ControlRef ref) {
  const XciControlItem* const item = TheInterface().FindScreenControl(ref);
  return item != nullptr ? item->Area() : Rect{};
}

// Rows count from 0 and the click aims at the middle of one: choice 3 lands 3 * 20 + 10 = 70 below
// the list's top. A failed ASSERT leaves only this helper, and the calling test goes on.
void Choose(GameDriver& game, Row row, int choice) {
  const ControlRef button{screen::kOptions, kChoice, row};
  game.Click(button);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu));
  const Point list = AreaOf(kDropList).TopLeft();
  game.Click(list + Point{8, choice * kPopupRowHeight + kPopupRowHeight / 2});
}

// Each choice drops down from its button, under it and aligned with it.
TEST(OptionsScreen, EachDropListHangsUnderItsButton) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Click(kShowTips);
  game.Press(Key::kEscape);
  game.Click(kOptionsButton);
  for (const Row row : {kBattleScreen, kGameSpeed, kMusic, kSounds, kScrolling}) {
    const ControlRef button{screen::kOptions, kChoice, row};
    game.Click(button);
    ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu)) << row;
    const Rect at = AreaOf(button);
    EXPECT_EQ(AreaOf(kDropList).TopLeft(), (Point{at.x, at.Bottom()})) << row;
    // This click lands away from the list and closes it, so that the next button is pressed with
    // no popup open.
    game.Click(Point{2, 598});
    ASSERT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kPopupMenu)) << row;
  }
}

// What the player chooses holds at once, and is there again at the next start.
TEST(OptionsScreen, ChoicesAreAppliedAndKept) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Click(kShowTips);
  game.Press(Key::kEscape);
  game.Click(kOptionsButton);
  ASSERT_TRUE(TheInterface().IsInterfaceScreenOpen(screen::kOptions));
  EXPECT_TRUE(game.SavePng(BuildFolder() / "options_screen.png"));

  Choose(game, kBattleScreen, 3);
  EXPECT_EQ(GetScreenWidthSetting(), 1600);
  Choose(game, kGameSpeed, 4);
  Choose(game, kScrolling, 0);
  // The sounds run from silence to 127 in quarters, whatever the choice's number.
  EXPECT_EQ(TheOptions().overallVolume, 120) << "a first start is loud enough to hear";
  // Rows 2 and 3 give 64 and 96, 32 a row, but row 4 gives 127 and not 128.
  Choose(game, kSounds, 2);
  EXPECT_EQ(TheOptions().overallVolume, 64);
  Choose(game, kSounds, 4);
  EXPECT_EQ(TheOptions().overallVolume, 127);
  // Ends on 96, which is neither the 120 of a first start nor the maximum, so the check after the
  // restart can tell a kept value from a default.
  Choose(game, kSounds, 3);
  const bool blood = TheOptions().blood;
  game.Click(kBlood);
  EXPECT_NE(TheOptions().blood, blood);
  game.Press(Key::kEscape);
  EXPECT_FALSE(TheInterface().IsInterfaceScreenOpen(screen::kOptions));

  game.Click(ControlRef{screen::kMainMenu, ControlId{607}});
  ASSERT_FALSE(game.IsRunning());
  ASSERT_TRUE(game.Start());
  // Rows 3 and 4 come back as their own numbers, while row 0 of the scrolling is kept as 1.
  EXPECT_EQ(TheOptions().resolutionSelected, 3);
  EXPECT_EQ(TheOptions().gameSpeed, 4);
  EXPECT_EQ(TheOptions().scrollRate, 1);  // In tiles, as the battle's own options count it.
  EXPECT_EQ(TheOptions().overallVolume, 96);
  EXPECT_NE(TheOptions().blood, blood);
}

}  // namespace
}  // namespace kv
