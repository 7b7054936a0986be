/*
 * Checks the rules for the slots of a game setup: which colours they may take, when a battle can
 * start and which sides the computer plays at what level. The setup is global state, so the
 * fixture clears and refills it before each test; the tests then change it directly or through the
 * choice functions and read the outcome back.
 */
#include <gtest/gtest.h>

#include "frontend/game_setup.h"
#include "frontend/setup_choices.h"

namespace kv {
namespace {

class SetupChoices : public testing::Test {
 protected:
  void SetUp() override {
    ClearGameSetup();
    GameSetupState& setup = EditGameSetup();
    setup.scenarioIndex = 0;
    setup.playerCount = 3;
    // Sides 0 to 2 each get the colour of their own number. Fields not named here, the team among
    // them, take their defaults.
    for (PlayerId side = 0; side < 3; ++side) {
      setup.slots[side] = {.inUse = true, .colour = side, .kind = SetupSlotKind::kComputer};
    }
    setup.slots[0].kind = SetupSlotKind::kHuman;
  }
};

// Two sides never wear one colour, and nobody takes the neutral grey.
TEST_F(SetupChoices, AColourTakenFromAnotherSideIsSwapped) {
  SwapSlotColour(0, 2);
  EXPECT_EQ(TheGameSetup().slots[0].colour, 2);
  EXPECT_EQ(TheGameSetup().slots[2].colour, 0);
  EXPECT_EQ(TheGameSetup().slots[1].colour, 1);
  // The last two values lie just outside the range of colours, one at either end.
  for (const int refused : {kNeutralColour, -1, kPlayerColourCount}) {
    SwapSlotColour(1, refused);
    EXPECT_EQ(TheGameSetup().slots[1].colour, 1) << refused;
  }
}

// Choice 0 closes a slot and choice 6 makes it a computer of level 6. Closing side 1 still leaves
// 0 and 2 to fight; closing side 2 as well leaves the human alone.
TEST_F(SetupChoices, ABattleNeedsTwoSidesAndAScenario) {
  EXPECT_TRUE(CanStartSetup());
  GameSetupSlot& second = EditGameSetup().slots[1];
  ApplySlotKindChoice(second, 0);
  EXPECT_EQ(second.kind, SetupSlotKind::kClosed);
  EXPECT_TRUE(CanStartSetup());
  ApplySlotKindChoice(EditGameSetup().slots[2], 0);
  EXPECT_FALSE(CanStartSetup());
  ApplySlotKindChoice(second, 6);
  EXPECT_EQ(second.kind, SetupSlotKind::kComputer);
  EXPECT_EQ(second.computerLevel, 6);
  EXPECT_TRUE(CanStartSetup());
  EditGameSetup().scenarioIndex = -1;
  EXPECT_FALSE(CanStartSetup());
  // A random map stands in for the missing scenario, and the player count becomes kSideCount
  // instead of the fixture's 3.
  SetRandomMapParameters(TerrainFamily::kSnow, 128, 1, 2, 0, false);
  EXPECT_TRUE(CanStartSetup());
  EXPECT_EQ(GetSetupPlayerCount(), kSideCount);
}

// Only slots in play count as enemies: side 2 on team 3 allows a start until its slot is closed.
TEST_F(SetupChoices, ABattleNeedsAnEnemy) {
  GameSetupState& setup = EditGameSetup();
  for (GameSetupSlot& slot : setup.slots) slot.team = 2;
  EXPECT_FALSE(CanStartSetup());
  setup.slots[2].team = 3;
  EXPECT_TRUE(CanStartSetup());
  setup.slots[2].kind = SetupSlotKind::kClosed;
  EXPECT_FALSE(CanStartSetup()) << "the side of another team has left";
  // A side with no team is nobody's ally, so side 1 now opposes side 0 of team 2.
  setup.slots[1].team = kNoTeam;
  EXPECT_TRUE(CanStartSetup());
}

// The computer that a newcomer meets first is the weakest, until the player chooses another.
TEST_F(SetupChoices, TheComputerStartsAtTheWeakestLevel) {
  // Drops the fixture's computer sides, so that the level comes from choosing the map.
  ClearGameSetup();
  ChooseSetupRandomMap(0, {}, Race::kKnight);
  EXPECT_EQ(TheGameSetup().slots[1].kind, SetupSlotKind::kComputer);
  EXPECT_EQ(TheGameSetup().slots[1].computerLevel, kMinSetupComputerLevel);
}

// Another map keeps the strength that the player gave each computer side.
TEST_F(SetupChoices, AnotherMapKeepsTheChosenComputerLevel) {
  ApplySlotKindChoice(EditGameSetup().slots[1], 1);
  ChooseSetupRandomMap(0, {}, Race::kKnight);
  EXPECT_EQ(TheGameSetup().slots[0].kind, SetupSlotKind::kHuman);
  EXPECT_EQ(TheGameSetup().slots[1].kind, SetupSlotKind::kComputer);
  EXPECT_EQ(TheGameSetup().slots[1].computerLevel, 1);
  ApplySlotKindChoice(EditGameSetup().slots[1], 5);
  ChooseSetupRandomMap(0, {.mapSize = 1}, Race::kKnight);
  EXPECT_EQ(TheGameSetup().slots[1].computerLevel, 5);
}

// The fixture doesn't fill slot 3, and the last two indexes lie outside the slots; each must give
// false.
TEST_F(SetupChoices, OnlyComputerSlotsAreComputerPlayers) {
  EXPECT_FALSE(IsSlotComputerPlayer(0));
  EXPECT_TRUE(IsSlotComputerPlayer(1));
  EXPECT_FALSE(IsSlotComputerPlayer(3));
  EXPECT_FALSE(IsSlotComputerPlayer(-1));
  EXPECT_FALSE(IsSlotComputerPlayer(kSetupSlotCount));
}

}  // namespace
}  // namespace kv
