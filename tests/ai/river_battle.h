// A battle on the small river map between a person, on the west bank, and a computer side of
// Knights at the weakest level, whose armies then take no rare types by chance.
#pragma once

#include <gtest/gtest.h>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "net/creation.h"
#include "support/game_driver.h"

namespace kv {

class RiverBattle : public ::testing::Test {
 protected:
  static constexpr PlayerId kPerson = 0;
  static constexpr PlayerId kComputer = 1;

  void SetUp() override {
    ASSERT_TRUE(game_.Start());
    BattleLineUp lineUp;
    lineUp.sides[kPerson].present = lineUp.sides[kComputer].present = true;
    lineUp.sides[kComputer].colour = 1;
    lineUp.sides[kComputer].computerLevel = 1;
    lineUp.computerLed[kComputer] = true;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game_.Pass(500);
    ProcessCreationQueues();
  }
  void TearDown() override { DeleteBattleWorld(SpriteBankFate::kDelete); }

  // It stands there from the next creation on.
  static void Place(FourCc code, PlayerId owner, Cell tile) {
    if (code[0] == 'B') {
      RequestCreateBuilding(code, TileToWorldPixelCentre(tile), InitStructureFromType(owner, code));
    } else {
      RequestCreateUnit(code, TileToWorldPixelCentre(tile), InitUnitFromType(owner, code));
    }
  }

  GameDriver game_;
};

}  // namespace kv
