// A battle that follows another in the same run of the program starts as the first one did, so
// that the computer players play it the same way.
#include <gtest/gtest.h>

#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr PlayerId kComputer = 1;

void StartBattle() {
  BattleLineUp lineUp;
  lineUp.sides[0].present = lineUp.sides[kComputer].present = true;
  lineUp.sides[kComputer].colour = 1;
  lineUp.sides[kComputer].computerLevel = 4;
  lineUp.computerLed[kComputer] = true;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
}

// The world runs only once the battle is shown; the one before had left it running, so that the
// next battle's heroes set out a few frames early.
TEST(NextBattle, StartsHeldUntilItIsShown) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  for (int battle = 0; battle < 2; ++battle) {
    SCOPED_TRACE(battle);
    StartBattle();
    EXPECT_EQ(GetBattleInputMode(), BattleInputMode::kHeld);
    game.Pass(500);
    EXPECT_EQ(GetBattleInputMode(), BattleInputMode::kPlaying);
    DeleteBattleWorld(SpriteBankFate::kDelete);
  }
}

}  // namespace
}  // namespace kv
