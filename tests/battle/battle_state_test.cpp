/*
 * Checks the rules of the battle's shared state by setting up one line-up of three sides and
 * asking free functions about it. The state outlives a test, so each test calls SetUpThreeSides
 * first, which also wipes what an earlier battle left. The later tests copy the state into a block
 * of bytes, change one of the two, and look at what a restore brings back or refuses.
 */
#include "battle/battle_state.h"

#include <gtest/gtest.h>

#include "battle/battle_state_block.h"

namespace kv {
namespace {

void SetUpThreeSides() {
  BattleLineUp lineUp;
  for (const PlayerId side : {0, 1, 2}) lineUp.sides[side].present = true;
  // The neutral player gets team 2 as well, yet the tests expect it to be no ally of side 0, so a
  // shared team number is not enough there.
  lineUp.sides[0].team = lineUp.sides[2].team = lineUp.sides[kNeutralPlayer].team = 2;
  lineUp.sides[2].race = Race::kSwarm;
  lineUp.names[1] = "Maren";
  lineUp.computerLed[2] = true;
  lineUp.localPlayer = 1;
  lineUp.playerCount = 3;
  SetGameMode(GameMode::kCampaign);
  SetBattleLineUp(lineUp);
  SetBattleMapSize(192);
}

TEST(BattleState, OnlyTeamMatesAreAllies) {
  SetUpThreeSides();
  EXPECT_TRUE(AreAllied(0, 2));
  EXPECT_TRUE(AreAllied(1, 1));
  EXPECT_TRUE(AreAllied(kNeutralPlayer, kNeutralPlayer));
  EXPECT_FALSE(AreAllied(1, 3)) << "having no team is not a team";
  EXPECT_FALSE(AreAllied(0, kNeutralPlayer));
  EXPECT_FALSE(AreAllied(kNoPlayer, kNoPlayer));
}

TEST(BattleState, ANewLineUpForgetsTheLastBattle) {
  SetUpThreeSides();
  SetSideOut(0, true);
  SetGeneralLost(true);
  SetUpThreeSides();
  EXPECT_TRUE(IsSideInPlay(0));
  EXPECT_FALSE(TheBattle().generalLost);
}

TEST(BattleState, ComesBackFromItsBlock) {
  SetUpThreeSides();
  SetSideOut(2, true);
  SetGeneralLost(true);
  EditBattle().targetPreference[6][6] = 77;
  BattleStateBlock block;
  StoreBattleState(block);
  EXPECT_EQ(block.AllBytes()[710'540], 192);
  EXPECT_EQ(block.AllBytes()[725'064 + 2 + 20], 'M');

  SetGameMode(GameMode::kNone);
  SetBattleLineUp({});
  ASSERT_TRUE(RestoreBattleState(block));
  EXPECT_EQ(GetGameMode(), GameMode::kCampaign);
  EXPECT_EQ(GetPlayerName(GetLocalPlayer()), "Maren");
  EXPECT_EQ(GetSideRace(2), Race::kSwarm);
  EXPECT_TRUE(IsSideOut(2) && IsComputerPlayer(2) && AreAllied(2, 0) && TheBattle().generalLost);
  EXPECT_EQ(TheBattle().targetPreference[6][6], 77);
}

TEST(BattleState, RefusesADamagedBlock) {
  // The local player, a side's race, the map's size and the game mode.
  for (const std::size_t offset : {465'584, 465'222, 710'540, 725'790}) {
    SetUpThreeSides();
    BattleStateBlock block;
    StoreBattleState(block);
    block.AllBytes()[offset] = 99;
    // The name is changed after the store, so a restore that wrote it before refusing would bring
    // back "Maren".
    SetPlayerName(1, "Unchanged");
    EXPECT_FALSE(RestoreBattleState(block)) << offset;
    EXPECT_EQ(GetPlayerName(1), "Unchanged");
  }
}

}  // namespace
}  // namespace kv
