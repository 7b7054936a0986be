/*
 * Fills the selection and checks how it is laid out in the grid, who leads it, which mode it
 * shares and what a band drawn on the screen takes in. The Selection fixture adds units straight
 * to the list, newest at the head, and the order of these calls decides several results.
 * BandSelection instead gives units a place on the screen and lets SelectObjectsInRect choose.
 */
#include "world/objects/selection.h"

#include <gtest/gtest.h>

#include "sprites/objects/map_object.h"
#include "support/bare_world.h"

namespace kv {
namespace {

class Selection : public testing::Test {
 protected:
  // The unit gets an empty rectangle, since these tests need its sizes and values and no ground.
  UnitLogicObject& Selected(int size, int damage = 0, int aiValue = 0) {
    auto& unit = world.Add<UnitLogicObject>({}, 0);
    unit.record.size = size;
    unit.record.attack.damage = damage;
    unit.aiValue = aiValue;
    TheObjectManager().AddToSelection(unit);
    return unit;
  }

  BareWorld world;
};

TEST_F(Selection, TheGridShowsLargeUnitsInBlocksThenTallOnesThenSmallOnes) {
  auto& small1 = Selected(1);
  auto& large1 = Selected(4);
  auto& small2 = Selected(1);
  auto& large2 = Selected(4);
  auto& tall = Selected(2);
  auto& small3 = Selected(1);
  auto& odd = Selected(3);  // Of no size that the grid can show.
  // Newest first: large2 before large1, and small3 before small2 before small1.
  const std::vector<std::pair<int, const LogicObjectBase*>> expected = {
      {0, &large2}, {1, &large2},  {8, &large2},  {9, &large2},  {2, &large1},
      {3, &large1}, {10, &large1}, {11, &large1}, {4, &tall},    {12, &tall},
      {5, &small3}, {6, &small2},  {7, &small1},  {13, nullptr}, {31, nullptr}};
  for (const auto& [cell, object] : expected) {
    EXPECT_EQ(GetSelectionGridObject(cell), object) << "cell " << cell;
  }
  EXPECT_EQ(GetSelectionGridObject(-1), nullptr);
  EXPECT_EQ(GetSelectionGridObject(32), nullptr);
  // The odd unit is not shown but still counts: 3 + 1 + 2 + 4 + 1 + 4 + 1 = 16, over seven
  // objects.
  EXPECT_EQ(SumSelectionSize(), 16);
  EXPECT_EQ(CountSelectedObjects(), 7);
  EXPECT_EQ(GetSelectedByIndex(0), &odd);
  // From the head the order is odd, small3, tall, so two places on is the tall one.
  EXPECT_EQ(GetGroupMemberAfter(odd, 2), &tall);
  EXPECT_EQ(GetSelectedByIndex(7), nullptr);
}

TEST_F(Selection, TheGridNeverRunsPastItsLastCell) {
  // Nine large units would need 36 cells, four more than there are.
  for (int i = 0; i < 9; ++i) Selected(4);
  int shown = 0;
  for (int cell = 0; cell < 32; ++cell) shown += GetSelectionGridObject(cell) != nullptr;
  EXPECT_EQ(shown, 32);
}

TEST_F(Selection, TheHardestHitterLeadsAndTheWorthiestSpeaks) {
  Selected(1, 5, 10);
  auto& hero = Selected(1, 8, 10'000);
  Selected(1, 12, 30);
  // Added last, so it stands nearer the head than the other unit with a damage of 12 and wins the
  // tie. The hero leads by its aiValue, although it hits less hard.
  auto& brute = Selected(1, 12, 20);
  EXPECT_EQ(PickBestSelectedUnit(), &brute) << "the first from the head of equals";
  EXPECT_EQ(PickSelectionLeader(), &hero);
}

TEST_F(Selection, ABuildingAtTheHeadSpeaksAndFillsTheGridAlone) {
  Selected(1);
  auto& keep = world.Add<BuildingLogicObject>({}, 0);
  TheObjectManager().AddToSelection(keep);
  EXPECT_EQ(PickSelectionLeader(), &keep);
  EXPECT_EQ(PickBestSelectedUnit(), nullptr);
  EXPECT_EQ(GetSelectionGridObject(20), &keep);
}

TEST_F(Selection, AModeIsCommonToTheUnitsOrNone) {
  // An empty selection gives the same answer as a mixed one, -1.
  EXPECT_EQ(GetSelectionMode(), -1);
  auto& first = Selected(1);
  auto& second = Selected(1);
  SetSelectionMode(5);
  EXPECT_EQ(first.behaviourMode, 5);
  EXPECT_EQ(GetSelectionMode(), 5);
  second.behaviourMode = 2;
  EXPECT_EQ(GetSelectionMode(), -1);
}

class BandSelection : public Selection {
 protected:
  // Shown 20 pixels square, at 40 pixels a column.
  UnitLogicObject& Standing(int column, int size = 1, bool flying = false) {
    // A column starts at 40 times its number, so column 8 covers 320 to 340 and column 20 starts
    // at 800.
    auto& unit = world.Add<UnitLogicObject>({}, 0);
    world.Show(unit, {column, 5});
    unit.GetDisplayObject().screenRect = {column * 40, 100, 20, 20};
    unit.record.size = size;
    unit.record.hitPoints = 10;
    if (flying) unit.statusFlags.Set(ArmyFlag::kFlying);
    return unit;
  }
};

TEST_F(BandSelection, ABandTakesWhatItTouchesUpToThirtyTwoSizeUnits) {
  std::vector<UnitLogicObject*> large;
  for (int column = 0; column < 9; ++column) large.push_back(&Standing(column, 4));
  auto& outside = Standing(20);
  SelectObjectsInRect({0, 90, 400, 40}, AreaFilter::kAll);
  // All nine large units touch the band, but eight of size 4 already make 32, so the last one is
  // left out.
  EXPECT_EQ(CountSelectedObjects(), 8);
  EXPECT_EQ(SumSelectionSize(), 32);
  EXPECT_FALSE(large[8]->IsObjectSelected());
  EXPECT_FALSE(outside.IsObjectSelected());
}

TEST_F(BandSelection, FiltersAndTheDeadAndStowedAreLeftOut) {
  auto& walker = Standing(0);
  auto& flyer = Standing(1, 1, true);
  auto& dead = Standing(2);
  // The dead unit and the stowed one lie inside the band too, so it is their state and not their
  // place that keeps them out.
  dead.record.hitPoints = 0;
  auto& inside = Standing(3);
  inside.Stow();
  SelectObjectsInRect({0, 90, 200, 40}, AreaFilter::kFlying);
  EXPECT_TRUE(flyer.IsObjectSelected());
  EXPECT_FALSE(walker.IsObjectSelected());
  // A new band replaces the old selection, which is why the flyer is no longer selected
  // afterwards.
  SelectObjectsInRect({0, 90, 200, 40}, AreaFilter::kGround);
  EXPECT_TRUE(walker.IsObjectSelected());
  EXPECT_FALSE(flyer.IsObjectSelected());
  EXPECT_FALSE(dead.IsObjectSelected());
  EXPECT_FALSE(inside.IsObjectSelected());
}

TEST_F(Selection, DeselectingAllEmptiesTheSelection) {
  Selected(1);
  Selected(2);
  DeselectAll();
  EXPECT_EQ(GetSelectionHead(), nullptr);
  EXPECT_EQ(SumSelectionSize(), 0);
}

}  // namespace
}  // namespace kv
