// The editor's world: a random map with neither fog nor rules, in a view of its own size.
#include "editor/editor_state.h"

#include <gtest/gtest.h>

#include "battle/battle_screen.h"
#include "battle/battle_world.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "support/game_driver.h"

namespace kv {
namespace {

class ScenarioEditor : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(game_.Start()); }
  // Runs after a refused start and after a failed SetUp too, so there may be no world to delete.
  // World and mode outlive the fixture's own members and would otherwise reach the next test.
  void TearDown() override {
    DeleteBattleWorld(SpriteBankFate::kDelete);
    SetGameMode(GameMode::kNone);
  }

  GameDriver game_;
};

TEST_F(ScenarioEditor, StartsOnAMapWithoutFogOrRules) {
  ASSERT_TRUE(StartScenarioEditor(128));
  EXPECT_EQ(GetGameMode(), GameMode::kEditor);
  EXPECT_FALSE(IsBattleMode());
  EXPECT_FALSE(IsBattleScreenOpen());
  EXPECT_FALSE(TheFogOfWar().IsAnyFogEnabled());
  EXPECT_EQ(TheMapView().GetMapWidthTiles(), 128);
  EXPECT_EQ(TheMapView().GetViewWidthPixels(), 800);
  EXPECT_EQ(TheMapView().GetViewHeightPixels(), 448);
  EXPECT_EQ(GetEditorToolState(), EditorToolState::kNone);
}

TEST_F(ScenarioEditor, RefusesASizeThatIsNoneOfTheFour) {
  // A refusal must not switch the mode, or the program would be left in an editor without a map.
  EXPECT_FALSE(StartScenarioEditor(100));
  EXPECT_NE(GetGameMode(), GameMode::kEditor);
}

}  // namespace
}  // namespace kv
