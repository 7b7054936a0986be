/*
 * Checks that entering a battle switches the display to the chosen size and leaving it restores
 * the menu's, and that unknown sizes fall back to a usable one.
 */
#include "battle/battle_display.h"

#include <gtest/gtest.h>

#include "core/settings/options.h"
#include "support/test_display.h"

namespace kv {
namespace {

TEST(BattleDisplay, TakesTheBattlesSizeAndGivesTheMenusTheirsBack) {
  const DisplayBench bench;
  TheOptions().resolutionSelected = 1;
  SetScreenWidthSetting(1280);
  // The view is 144 rows shorter than the 1024 of the screen.
  EXPECT_EQ(GetBattleViewSize(), (Size{1280, 880}));

  EnterBattleDisplay();
  EXPECT_EQ(TheDisplay().GetDisplaySize(), (Size{1280, 1024}));
  EXPECT_TRUE(TheDisplay().IsDisplayCursorOnly());

  LeaveBattleDisplay();
  EXPECT_EQ(TheDisplay().GetDisplaySize(), kMenuScreenSize);
  EXPECT_FALSE(TheDisplay().IsDisplayCursorOnly());
  EXPECT_EQ(GetScreenWidthSetting(), 1024) << "the next battle goes by the option again";
}

TEST(BattleDisplay, SurvivesSizesThatDoNotExist) {
  const DisplayBench bench;
  LeaveBattleDisplay();
  TheOptions().resolutionSelected = 9;
  EXPECT_EQ(GetScreenWidthSetting(), 800);
  SetResolutionClass(3);
  // A class of -1 is ignored, so the 1600 of class 3 stays.
  SetResolutionClass(-1);
  EXPECT_EQ(GetScreenWidthSetting(), 1600);
  SetScreenWidthSetting(1920);
  EXPECT_EQ(GetScreenWidthSetting(), 800);
}

}  // namespace
}  // namespace kv
