/*
 * Checks the search for a cell near a target where a mover may stand: what blocks it, which of
 * several equally near cells wins, and when it gives up. The target itself is tried first, and
 * being excluded does not rule it out. Obstacles pile up in one world within a test, so later
 * expectations build on the earlier terrain and buildings.
 */
#include <gtest/gtest.h>

#include "support/bare_world.h"
#include "world/paths/mover.h"
#include "world/paths/placement.h"

namespace kv {
namespace {

class FreeCells : public testing::Test {
 protected:
  BareWorld world{32};
};

TEST_F(FreeCells, AnOpenTargetIsTakenEvenWhenItIsExcluded) {
  const Cell excluded[] = {{10, 10}};
  EXPECT_EQ(FindFreeCellNear({10, 10}, {.excluded = excluded}), (Cell{10, 10}));
}

TEST_F(FreeCells, AUnitIsNoObstacleButABuildingIs) {
  world.Add<UnitLogicObject>({20, 20, 1, 1}, 0);
  EXPECT_EQ(FindFreeCellNear({20, 20}), (Cell{20, 20}));

  world.Add<BuildingLogicObject>({9, 9, 3, 3}, 0);
  // The nearest cells beside the building are level with the target; east is found first.
  EXPECT_EQ(FindFreeCellNear({10, 10}), (Cell{12, 10}));
}

TEST_F(FreeCells, ExcludedCellsAndWaterArePassedOver) {
  world.Add<BuildingLogicObject>({10, 10, 1, 1}, 0);
  const Cell excluded[] = {{11, 10}};
  EXPECT_EQ(FindFreeCellNear({10, 10}, {.excluded = excluded}), (Cell{10, 11}));

  world.SetTerrain({11, 9, 1, 3}, terrain_kind::kWater);
  world.SetTerrain({9, 11, 3, 1}, terrain_kind::kWater);
  // East and south are now water, so the search goes on to the west; equally near cells are tried
  // east, south, then west.
  EXPECT_EQ(FindFreeCellNear({10, 10}), (Cell{9, 10}));
  // A flyer passes over both.
  EXPECT_EQ(FindFreeCellNear({10, 10}, {.mover = {MovementKind::kFlying}}), (Cell{10, 10}));
}

TEST_F(FreeCells, OnlyCellsThatCanBeReachedCountWhenAsked) {
  // A moat round an island, and the target on the far side of it.
  world.SetTerrain({4, 4, 9, 9}, terrain_kind::kWater);
  // Laid after the water, this turns the middle back into land. In the other order the moat would
  // cover the island.
  world.SetTerrain({6, 6, 5, 5}, 0);
  world.Add<BuildingLogicObject>({5, 8, 1, 1}, 0);
  EXPECT_EQ(FindFreeCellNear({5, 8}), (Cell{6, 8}));
  const std::optional<Cell> reached = FindFreeCellNear({5, 8}, {.reachableFrom = Cell{20, 20}});
  ASSERT_TRUE(reached);
  EXPECT_TRUE(reached->x < 4 || reached->y < 4) << reached->x << "," << reached->y;
}

TEST_F(FreeCells, NoneIsFoundWhereEverythingNearIsBlocked) {
  world.SetTerrain({0, 0, 32, 32}, terrain_kind::kWater);
  EXPECT_FALSE(FindFreeCellNear({16, 16}));
  // The nearest land is now (1, 1), fifteen tiles away on both axes.
  world.SetTerrain({0, 0, 2, 2}, 0);
  EXPECT_FALSE(FindFreeCellNear({16, 16})) << "beyond the walk's budget";
}

}  // namespace
}  // namespace kv
