// The key map that the game installs with its language.
#include <gtest/gtest.h>

#include "battle/input/keyboard.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr int kFirstHeldBackEntry = 11;
constexpr int kLastHeldBackEntry = 14;
constexpr int kCommandEntries = 62;

TEST(InstalledKeyMap, HoldsNoKeyBackFromItsCommand) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  SetDefaultKeyMap();

  // The move and rally-point keys are no longer swallowed ahead of their entries.
  EXPECT_EQ(GetKeyMapKey(40), CharacterKey('v'));
  EXPECT_EQ(GetKeyMapKey(41), CharacterKey('x'));
  for (int held = kFirstHeldBackEntry; held <= kLastHeldBackEntry; ++held) {
    for (int entry = kLastHeldBackEntry + 1; entry < kCommandEntries; ++entry) {
      EXPECT_NE(GetKeyMapKey(held), GetKeyMapKey(entry)) << held << " and " << entry;
    }
  }
  // The file reached the hotkeys too, and none came out as a line end.
  for (int action = 0; action < kHotkeyActionCount; ++action) {
    const int key = static_cast<int>(GetHotkeyMapKey(action));
    EXPECT_TRUE(key >= 'A' && key <= 'Z') << action;
  }
  EXPECT_EQ(GetKeyMapKey(24), InterfaceKeyCode::kBackspace);
  EXPECT_EQ(GetKeyMapKey(58), InterfaceKeyCode::kPageUp);
}

}  // namespace
}  // namespace kv
