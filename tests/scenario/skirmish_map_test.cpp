#include <gtest/gtest.h>

#include <set>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

// The installed map, as the set-up would start it.
TEST(SkirmishMap, TwinFordsStartsABattle) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  BattleLineUp lineUp;
  lineUp.sides[0].present = lineUp.sides[1].present = true;
  lineUp.sides[1].race = Race::kOrc;
  lineUp.sides[1].colour = 1;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  EXPECT_EQ(GetSideSlot(0).start, (Cell{10, 32}));
  EXPECT_EQ(GetSideSlot(1).start, (Cell{53, 32}));
  // The river runs down the middle, and the ford crosses it.
  EXPECT_TRUE(TheMapView().IsScenarioLoaded());
  EXPECT_EQ(TheMapView().GetTerrainPieceTagAt({35, 5}), "TGW0"_cc);
  EXPECT_EQ(TheMapView().GetTerrainPieceTagAt({35, 32}).Text().substr(0, 3), "TGX");
  EXPECT_TRUE(TheMapView().IsTilePassable({35, 32}));
  EXPECT_FALSE(TheMapView().IsTilePassable({35, 5}));
  // Once the first frame has run, the loading picture gives way to the battle.
  game.Pass(500);
  EXPECT_FALSE(TheDisplay().IsDisplayBlanked());
  ProcessCreationQueues();
  std::vector<FourCc> mines;
  for (const LogicObjectBase& object : ObjectsOf(kNeutralPlayer))
    mines.push_back(object.GetObjectCode());
  EXPECT_EQ(mines.size(), 3u);
  DeleteBattleWorld(SpriteBankFate::kDelete);
}

}  // namespace
}  // namespace kv
