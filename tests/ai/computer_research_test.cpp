// A computer player researches once it can pay for it, though its mines yield little of what a
// research costs and the halls that offer it are busy training.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ai/ai_players.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/codes.h"
#include "data/fresh_records.h"
#include "data/race.h"
#include "data/research/research.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr PlayerId kPerson = 0;
constexpr PlayerId kComputer = 1;

class ComputerResearch : public ::testing::TestWithParam<Race> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].race = GetParam();
    lineUp.sides[kComputer].computerLevel = 4;
    lineUp.computerLed[kComputer] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    (void)RollDice(1, 2);
    SeedRandom(41, 97);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    // Something of the person's to stand, so that the battle goes on.
    const Cell start = GetSideSlot(kPerson).start;
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre(start),
                          InitStructureFromType(kPerson, "BKK0"_cc));
    ProcessCreationQueues();
  }
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  GameDriver game_;
};

// Its stock is kept full, as a side's is that has mined for a while: a research that waited on
// the mines' income of metal, or that lost every turn at its hall to the units trained there,
// would not come within these minutes.
TEST_P(ComputerResearch, ASideThatCanPayResearchesWithinMinutes) {
  constexpr int kSeconds = 5 * 60;
  int researched = 0;
  for (int second = 0; second < kSeconds && researched == 0; ++second) {
    ScenarioSideSlot& side = EditSideSlot(kComputer);
    side.stock.gold = side.stock.metal = side.stock.crystal = side.stock.stone = 600;
    game_.Pass(1000);
    ASSERT_TRUE(HasBattleWorld());
    researched = GetPlayerResearchCount(kComputer);
    // Under way counts: it was asked for and paid.
    for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
      if (IsResearchCode(building.record.production.code)) researched = std::max(researched, 1);
    }
  }
  EXPECT_GE(researched, 1);
}

INSTANTIATE_TEST_SUITE_P(Races, ComputerResearch,
                         ::testing::Values(Race::kKnight, Race::kUndead, Race::kDarkDwarf),
                         [](const auto& info) { return std::to_string(ToIndex(info.param)); });

}  // namespace
}  // namespace kv
