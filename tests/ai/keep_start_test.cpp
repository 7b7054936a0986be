// A computer side on the small river map that starts as a person does, with its hero and the
// map's resources and nothing built: the hero must lay the keep, and the keep must train.
#include <gtest/gtest.h>

#include "ai/ai_players.h"
#include "ai/strategic_player.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;
// What the map gives both sides: 300 of each resource. At the lowest level a side has 20 of each,
// too little for a keep, and Twin Fords has no stone to mine, so the level must be the map's.
constexpr int kMapResourceLevel = 2;

class ComputerStart : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    for (const PlayerId side : {kPerson, kComputer}) {
      lineUp.sides[side].present = true;
      lineUp.sides[side].resourceLevel = kMapResourceLevel;
    }
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].computerLevel = 1;
    lineUp.computerLed[kComputer] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
    // The person's side needs something of its own, or the battle is decided at once.
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 28}),
                          InitStructureFromType(kPerson, "BKK0"_cc));
    ProcessCreationQueues();
  }
  void TearDown() override { DeleteBattleWorld(SpriteBankFate::kDelete); }

  // Lets the battle run in steps of a second until the test holds or the time is up.
  bool RunUntil(int limitMs, auto&& holds) {
    for (int passed = 0; passed < limitMs; passed += 1000) {
      game_.Pass(1000);
      ProcessCreationQueues();
      if (holds()) return true;
    }
    return false;
  }

  static const BuildingLogicObject* FindKeep() {
    for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
      if (building.GetObjectCode().Matches("BK")) return &building;
    }
    return nullptr;
  }

  static bool HasTrainedUnit() {
    for (const UnitLogicObject& unit : UnitsOf(kComputer)) {
      if (!unit.IsHero()) return true;
    }
    return false;
  }

  GameDriver game_;
};

TEST_F(ComputerStart, TheHeroLaysTheKeepAndTheKeepTrains) {
  ASSERT_NE(FindAiPlayer(kComputer), nullptr);
  ASSERT_EQ(FindKeep(), nullptr);
  ASSERT_FALSE(HasTrainedUnit());
  int heroes = 0;
  for (const UnitLogicObject& unit : UnitsOf(kComputer)) heroes += unit.IsHero() ? 1 : 0;
  ASSERT_EQ(heroes, 1);

  // The site is chosen within the first few thinks; a keep takes its builder a minute.
  ASSERT_TRUE(RunUntil(15'000, [] { return FindKeep() != nullptr; }));
  ASSERT_TRUE(RunUntil(70'000, [] { return !FindKeep()->construction.active; }));
  EXPECT_TRUE(RunUntil(40'000, HasTrainedUnit));
}

}  // namespace
}  // namespace kv
