/*
 * Checks that FindFreeMapSpot returns a usable cell near the one asked for, even when that cell is
 * off the map or blocked.
 */
#include <gtest/gtest.h>

#include "data/placement.h"
#include "support/bare_world.h"
#include "world/cell_geometry.h"
#include "world/paths/blockers.h"
#include "world/paths/mover.h"

namespace kv {
namespace {

TEST(FreeMapSpot, APlaceOffTheMapIsSoughtFromTheNearestCellOnIt) {
  BareWorld world{64};
  // Each coordinate is brought to the nearest edge by itself: on a map of 64, {99, -3} becomes
  // {63, 0}.
  for (const auto& [near, nearest] :
       {std::pair{Cell{-9, 30}, Cell{0, 30}}, std::pair{Cell{30, 400}, Cell{30, 63}},
        std::pair{Cell{99, -3}, Cell{63, 0}}}) {
    const auto spot = FindFreeMapSpot(near);
    ASSERT_TRUE(spot.has_value());
    EXPECT_TRUE(ThePathGrid().Contains(*spot));
    EXPECT_LE(StepsBetween(*spot, nearest), 2) << near.x << "," << near.y;
  }
}

TEST(FreeMapSpot, ItFitsTheWholeFootprintOnOpenGround) {
  BareWorld world{64};
  // The water covers cells 18 to 22 both ways with {20, 20} in the middle, so a ground mover
  // cannot be given the cell it asked for.
  world.SetTerrain({18, 18, 5, 5}, terrain_kind::kWater);
  const auto spot = FindFreeMapSpot({20, 20}, MovementKind::kGround, 2);
  ASSERT_TRUE(spot.has_value());
  EXPECT_TRUE(IsFootprintFree(*spot, {.size = 2}));
  EXPECT_NE(*spot, (Cell{20, 20}));
}

}  // namespace
}  // namespace kv
