/*
 * Checks how a group is laid out in a formation and how an order to the selection uses that
 * layout. ComputeFormationPositions turns a shape, a facing, a head count and a target cell into
 * slots, and PlaceGroupInFormation hands those slots to particular units. OrderSelectionToPoint
 * gives a group sent far its leader's shape, turns it toward the goal and queues the moves. The
 * first tests need no world; the later ones build units in a BareWorld and, for orders, select
 * them.
 */
#include "world/orders/formations.h"

#include <gtest/gtest.h>

#include <set>

#include "support/bare_world.h"
#include "world/objects/selection.h"
#include "world/orders/selection_orders.h"

namespace kv {
namespace {

using enum Formation;
using enum FormationFacing;

// The cells are listed in slot order and compared in that order, because units are matched to
// slots by their place in the list.
struct Placing {
  Formation formation;
  FormationFacing facing;
  int members;
  Cell target;
  std::vector<Cell> cells;
};

class FormationRows : public testing::TestWithParam<Placing> {};

TEST_P(FormationRows, PutTheMembersWhereTheShapeAndFacingSay) {
  const Placing& placing = GetParam();
  EXPECT_EQ(
      ComputeFormationPositions(placing.formation, placing.facing, placing.members, placing.target),
      placing.cells);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, FormationRows,
    testing::Values(
        // A block of four sent east: its rear rank stands nearer to the group, to the west.
        Placing{kBlock, kRight, 4, {50, 40}, {{49, 39}, {49, 41}, {51, 39}, {51, 41}}},
        // Ten in a block: lines of 3, 3 and 4, the longest in front.
        Placing{kBlock,
                kDown,
                10,
                {0, 0},
                {{2, -2},
                 {-2, -2},
                 {0, -2},
                 {2, 0},
                 {-2, 0},
                 {0, 0},
                 {3, 2},
                 {-3, 2},
                 {1, 2},
                 {-1, 2}}},
        Placing{kBlock, kUp, 4, {10, 10}, {{9, 11}, {11, 11}, {9, 9}, {11, 9}}},
        // Fourteen in a line: one behind, thirteen in front from the ends inwards.
        Placing{kLine,
                kDown,
                14,
                {0, 0},
                {{0, -2},
                 {12, 0},
                 {-12, 0},
                 {10, 0},
                 {-10, 0},
                 {8, 0},
                 {-8, 0},
                 {6, 0},
                 {-6, 0},
                 {4, 0},
                 {-4, 0},
                 {2, 0},
                 {-2, 0},
                 {0, 0}}},
        Placing{kTwoLines,
                kDown,
                9,
                {0, 0},
                {{1, -2}, {-1, -2}, {3, -2}, {-3, -2}, {4, 0}, {-4, 0}, {2, 0}, {-2, 0}, {0, 0}}},
        Placing{
            kDoubleFile,
            kDown,
            9,
            {0, 0},
            {{0, -8}, {1, -6}, {-1, -6}, {1, -4}, {-1, -4}, {1, -2}, {-1, -2}, {1, 0}, {-1, 0}}},
        Placing{
            kWedge,
            kDown,
            9,
            {0, 0},
            {{0, -4}, {2, -4}, {-2, -4}, {4, -4}, {-4, -4}, {0, -2}, {2, -2}, {-2, -2}, {0, 0}}},
        Placing{kOpenRanks, kDown, 4, {0, 0}, {{2, -2}, {-2, -2}, {2, 0}, {-2, 0}}},
        Placing{kCluster, kDown, 4, {0, 0}, {{0, 0}, {2, 0}, {-2, 0}, {0, 2}}},
        // The diagonals halve the offsets, rounding down.
        Placing{kFile, kDownRight, 3, {20, 20}, {{18, 18}, {19, 19}, {20, 20}}},
        Placing{kCluster, kLeft, 1, {7, 7}, {{7, 7}}}));

TEST(Formations, EveryShapeGivesEachMemberACellOfItsOwn) {
  for (int formation = 0; formation < kFormationCount; ++formation) {
    for (int members = 1; members <= kMaxSelectionSize; ++members) {
      const std::vector<Cell> cells =
          ComputeFormationPositions(static_cast<Formation>(formation), kDown, members, {100, 100});
      ASSERT_EQ(std::ssize(cells), members) << formation << " " << members;
      // Two equal cells would leave the set smaller than the member count, so a shared slot shows
      // up as a size mismatch. Only kDown is tried, where offsets are not halved as on the
      // diagonals.
      std::set<std::pair<int, int>> distinct;
      for (const Cell cell : cells) distinct.insert({cell.x, cell.y});
      EXPECT_EQ(std::ssize(distinct), members) << "formation " << formation << " of " << members;
    }
  }
}

// The result can be shorter than the head count asked for: 40 members get 32 cells. Code that
// pairs cells with members must not index past the returned size.
TEST(Formations, ALargerGroupThanASelectionGetsOnlyTheSlotsThereAre) {
  EXPECT_EQ(ComputeFormationPositions(kLine, kDown, 40, {0, 0}).size(), 32u);
  EXPECT_TRUE(ComputeFormationPositions(kLine, kDown, 0, {0, 0}).empty());
}

TEST(Formations, StepsWrapRoundTheEight) {
  BareWorld world;
  auto& unit = world.Add<UnitLogicObject>({}, 0);
  unit.formation = kBlock;
  unit.formationFacing = kUp;
  // Going back from kBlock wraps to kDoubleFile, and turning left from kUp gives kUpRight. The
  // opposite steps below undo both.
  PreviousUnitFormation(unit);
  TurnUnitFormationLeft(unit);
  EXPECT_EQ(unit.formation, kDoubleFile);
  EXPECT_EQ(unit.formationFacing, kUpRight);
  NextUnitFormation(unit);
  TurnUnitFormationRight(unit);
  EXPECT_EQ(unit.formation, kBlock);
  EXPECT_EQ(unit.formationFacing, kUp);
}

// The file's slots have y 24, 26, 28 and 30, rear first. Reach puts both archers ahead, and combat
// 3 goes before 9, so archer gets 24 and strongArcher 26. The other two keep their given order in
// 28 and 30. The answer is listed by member, not by slot, so it begins with the swordsman's 28.
TEST(Formations, ShootersTakeTheRearSlotsAndTheWeakestOfThemFirst) {
  BareWorld world;
  auto& swordsman = world.Add<UnitLogicObject>({}, 0);
  auto& archer = world.Add<UnitLogicObject>({}, 0);
  auto& strongArcher = world.Add<UnitLogicObject>({}, 0);
  auto& pikeman = world.Add<UnitLogicObject>({}, 0);
  archer.record.attack.range = 6;
  strongArcher.record.attack.range = 6;
  strongArcher.record.combat = 9;
  archer.record.combat = 3;
  swordsman.formation = kFile;
  swordsman.formationFacing = kDown;
  UnitLogicObject* members[] = {&swordsman, &archer, &strongArcher, &pikeman};
  // A file of four: the first slot is the rearmost.
  const std::vector<Cell> cells = PlaceGroupInFormation(members, swordsman, {30, 30});
  EXPECT_EQ(cells, (std::vector<Cell>{{30, 28}, {30, 24}, {30, 26}, {30, 30}}));
}

class GroupMoves : public testing::Test {
 protected:
  // Adds a unit, shows it on its tile and selects it, so the order of calls is the order of
  // selection. Everyone starts with damage 4; raising one unit's damage makes it the leader.
  UnitLogicObject& Member(Cell tile, Formation shape, FormationFacing facing) {
    auto& unit = world.Add<UnitLogicObject>({tile.x, tile.y, 1, 1}, 0);
    world.Show(unit, tile);
    unit.formation = shape;
    unit.formationFacing = facing;
    unit.record.attack.damage = 4;
    TheObjectManager().AddToSelection(unit);
    return unit;
  }

  BareWorld world{80};
};

TEST_F(GroupMoves, AGroupSentFarTakesItsLeadersShapeAndFacesTheGoal) {
  auto& straggler = Member({38, 39}, kLine, kLeft);
  auto& leader = Member({41, 40}, kBlock, kDown);
  // Damage 9 against 4 decides who leads, not the order of selection. The leader's shape goes to
  // everyone, but its own kDown gives way to kRight, because the goal lies to the east.
  leader.record.attack.damage = 9;
  auto& last = Member({40, 41}, kWedge, kUp);
  // The centre is (39, 40): eleven tiles west of the goal.
  OrderSelectionToPoint({50, 40}, false, QueueMode::kReplace, OrderMode::kFirm);
  for (const UnitLogicObject& unit : SelectedUnits()) {
    EXPECT_EQ(unit.formation, kBlock);
    EXPECT_EQ(unit.formationFacing, kRight);
  }
  // A block of three facing east: one behind, to the west, and two in front. The slots go in
  // the selection's order, newest first, among members of equal reach and combat.
  const std::pair<UnitLogicObject*, Cell> expected[] = {
      {&last, {49, 40}}, {&leader, {51, 39}}, {&straggler, {51, 41}}};
  for (const auto& [unit, cell] : expected) {
    const UnitOrder* order = unit->orders.GetOrderQueueTail();
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->kind, OrderKind::kMove);
    EXPECT_EQ(order->cell, cell);
    EXPECT_EQ(order->speed, kOwnSpeed);
  }
}

// With speeds 12, 7 and 9 the orders carry 7. When everyone moves at 60 they carry kOwnSpeed, so a
// slowest member that is quick enough sets no common pace.
TEST_F(GroupMoves, AGroupThatKeepsTogetherGoesAtItsSlowestPace) {
  const int speeds[] = {12, 7, 9};
  for (int i = 0; i < 3; ++i) Member({40 + i, 40}, kLine, kUp).record.speed = speeds[i];
  OrderSelectionToPoint({42, 30}, true, QueueMode::kReplace, OrderMode::kFirm);
  for (UnitLogicObject& unit : SelectedUnits())
    EXPECT_EQ(unit.orders.GetOrderQueueTail()->speed, 7);

  for (UnitLogicObject& unit : SelectedUnits()) unit.record.speed = 60;
  OrderSelectionToPoint({42, 20}, true, QueueMode::kReplace, OrderMode::kFirm);
  for (UnitLogicObject& unit : SelectedUnits()) {
    EXPECT_EQ(unit.orders.GetOrderQueueTail()->speed, kOwnSpeed)
        << "none is slow enough to wait for";
  }
}

TEST_F(GroupMoves, AShortMoveKeepsEveryonesFacing) {
  auto& first = Member({40, 40}, kLine, kLeft);
  auto& second = Member({40, 41}, kBlock, kDown);
  // The goal is three tiles from the group's centre, against eleven in the far move, so nobody is
  // turned, although neither unit faces east.
  OrderSelectionToPoint({43, 40}, false, QueueMode::kReplace, OrderMode::kFirm);
  EXPECT_EQ(first.formationFacing, kLeft);
  EXPECT_EQ(second.formationFacing, kDown);
  EXPECT_EQ(first.formation, kLine);
}

TEST_F(GroupMoves, StepsAndDistancesGoOverTheWholeSelection) {
  auto& first = Member({40, 40}, kBlock, kUp);
  auto& second = Member({43, 38}, kFile, kUp);
  // Each unit steps on from its own shape, kBlock to kCluster and kFile to kLine, rather than
  // taking a common one.
  StepGroupFormation(true);
  StepGroupFacing(false);
  EXPECT_EQ(first.formation, kCluster);
  EXPECT_EQ(second.formation, kLine);
  EXPECT_EQ(second.formationFacing, kUpRight);
  // The units are 3 apart across and 2 down, which counts as 3 and not as the sum 5. The table is
  // symmetric, so it reads the same whichever unit comes first.
  EXPECT_EQ(ComputeGroupDistances(), (std::vector<std::vector<int>>{{0, 3}, {3, 0}}));
}

}  // namespace
}  // namespace kv
