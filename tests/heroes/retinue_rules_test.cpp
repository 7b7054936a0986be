#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_placement.h"
#include "heroes/retinue/retinue_state.h"
#include "support/scratch_home.h"
#include "support/test_types.h"

namespace kv {
namespace {

TEST(ComputerRetinue, ArmyPointsBuyTheLeaderFirstAndNeverMoreThanFiftyUnits) {
  ScratchHome home;
  for (const int computerLevel : {1, 3}) {
    EXPECT_EQ(ChooseComputerRetinue(Race::kOrc, 1, computerLevel), (std::vector{"AOBX"_cc}));
  }
  EXPECT_EQ(ChooseComputerRetinue(Race::kOrc, 0, 3), (std::vector{"AOBX"_cc}));
  for (int trial = 0; trial < 20; ++trial) {
    const std::vector<FourCc> codes = ChooseComputerRetinue(Race::kDwarf, 400, 3);
    EXPECT_EQ(codes.size(), 50u);
    EXPECT_EQ(codes.front(), "ADBX"_cc);
  }
  EXPECT_TRUE(ChooseComputerRetinue(Race::kNone, 10, 3).empty());
}

TEST(RetinueRules, VeteransCostTheirTypePlusTheirLevel) {
  TestTypes types;
  ArmyType soldier = MakeArmyType("ASOL"_cc);
  soldier.retinueCost = 3;
  types.AddArmy(soldier);
  struct Case {
    int level;
    int cost;
  };
  for (const Case& c : {Case{0, 3}, Case{9, 6}, Case{19, 18}, Case{30, 18}}) {
    EXPECT_EQ(GetVeteranCost(0, c.level), c.cost) << c.level;
  }
  EXPECT_EQ(GetVeteranCost(-1, 4), -1);
}

TEST(RetinueRules, TheBattleStartForgetsCountsFlagsAndCandidatesButNotTypes) {
  RetinueChoices& choices = EditRetinueChoices();
  choices.recruitTypes[2] = 5;
  choices.recruitCounts[2] = 4;
  choices.veteranChosen[1] = true;
  choices.candidates[0].typeIndex = 7;
  ResetRetinueChoices();
  EXPECT_EQ(GetRetinueRecruitEntry(2).armyTypeIndex, 5);
  EXPECT_EQ(GetRetinueRecruitEntry(2).count, 0);
  EXPECT_FALSE(GetRetinueVeteranFlag(1));
  EXPECT_EQ(GetRetinueChoices().candidates[0].typeIndex, -1);
  EXPECT_FALSE(GetRetinueVeteranFlag(8));
}

}  // namespace
}  // namespace kv
