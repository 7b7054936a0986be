#include <gtest/gtest.h>

#include "support/bare_world.h"
#include "support/test_types.h"
#include "world/paths/placement.h"

namespace kv {
namespace {

constexpr FourCc kHall = "BBAR"_cc;
constexpr FourCc kWallTower = "BWTC"_cc;

class Placement : public testing::Test {
 protected:
  Placement() {
    BuildingType hall = MakeBuildingType(kHall);
    hall.footprint.rowMasks[2] = 0b001;  // The bottom left corner is left free.
    types.AddBuilding(hall);
    types.AddBuilding(MakeBuildingType(kWallTower));
  }

  BareWorld world{32};
  TestTypes types;
};

TEST_F(Placement, ABuildingNeedsOpenBuildableGroundInsideTheRing) {
  EXPECT_TRUE(CanPlaceObjectAt(kHall, {10, 10}));
  EXPECT_TRUE(GetLastPlacementResult());
  EXPECT_FALSE(CanPlaceObjectAt(kHall, {10, 0}));  // On the outer ring.
  EXPECT_FALSE(GetLastPlacementResult());
  EXPECT_FALSE(CanPlaceObjectAt(kHall, {31, 10}));
  EXPECT_FALSE(CanPlaceObjectAt("BNON"_cc, {10, 10}));  // No such type.

  world.SetTerrain({9, 12, 1, 1}, terrain_kind::kWater);  // Under the free corner only.
  EXPECT_TRUE(CanPlaceObjectAt(kHall, {10, 10}));
  world.SetTerrain({10, 12, 1, 1}, terrain_kind::kWater);
  EXPECT_FALSE(CanPlaceObjectAt(kHall, {10, 10}));
}

TEST_F(Placement, WhatStandsThereBlocksUnlessItIsTheOneIgnored) {
  auto& builder = world.Add<UnitLogicObject>({11, 11, 1, 1}, 0);
  EXPECT_FALSE(CanPlaceObjectAt(kHall, {10, 10}));
  EXPECT_TRUE(CanPlaceObjectAt(kHall, {10, 10}, {.ignored = &builder}));
}

TEST_F(Placement, TheSiteNearestThePreferredPointWins) {
  EXPECT_EQ(FindPlacementNear(kHall, {4, 4, 20, 20}, {14, 14}), (Cell{14, 14}));
  // The margin of five leaves no room for a hall in seven columns; a wall tower needs three.
  EXPECT_EQ(FindPlacementNear(kHall, {4, 4, 7, 20}, {6, 10}), std::nullopt);
  EXPECT_NE(FindPlacementNear(kWallTower, {4, 4, 7, 20}, {6, 10}), std::nullopt);
  // An area larger than the search can hold is cut down to it.
  EXPECT_NE(FindPlacementNear(kHall, {0, 0, 500, 500}, {14, 14}), std::nullopt);

  world.SetTerrain({4, 4, 20, 20}, terrain_kind::kLava);
  EXPECT_EQ(FindPlacementNear(kHall, {4, 4, 20, 20}, {14, 14}), std::nullopt);
}

}  // namespace
}  // namespace kv
