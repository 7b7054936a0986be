/*
 * Checks what terrain, units, buildings, scenery and placed items leave in the shared path grid,
 * and which of a mover's questions each of them answers with no. A test makes a BareWorld first,
 * puts terrain or objects on it and then asks ThePathGrid(). Marks() flattens the grid into
 * numbers for the tests that change it and expect the old state back. The last test turns from
 * single cells to the list of objects under a mover's footprint and the choice of one from it.
 */
#include <gtest/gtest.h>

#include "support/bare_world.h"
#include "world/cell_geometry.h"
#include "world/paths/blockers.h"

namespace kv {
namespace {

using enum MovementKind;

// Everything that footprints write, to compare one state of the grid with another.
std::vector<int> Marks() {
  std::vector<int> marks;
  ForEachCell(ThePathGrid().GetBounds(), [&](Cell cell) {
    const PathCell& tile = ThePathGrid().GetPathCell(cell);
    marks.insert(marks.end(), tile.cover.begin(), tile.cover.end());
    // The occupant is reduced to whether there is one, so two states that differ just in who holds
    // a cell compare as equal. Tests that care about the holder ask for it by address.
    marks.insert(marks.end(), {tile.blocks, tile.occupied, tile.occupant != nullptr});
  });
  return marks;
}

TEST(PathGrid, ACellIsClearExactlyWhenTheFootprintOnItIsFree) {
  BareWorld world;
  world.SetTerrain({20, 20, 6, 5}, terrain_kind::kWater);
  world.Add<UnitLogicObject>({10, 10, 2, 2});
  world.Add<BuildingLogicObject>({14, 9, 3, 4});
  world.Add<SceneryLogicObject>({22, 22, 1, 1});
  for (const MovementKind kind : {kGround, kWater}) {
    for (int size = 1; size <= kLargestMoverSize; ++size) {
      ForEachCell(ThePathGrid().GetInterior(), [&](Cell cell) {
        // The grid's answer for a cell must agree with a look at the whole footprint. A failed
        // ASSERT leaves just the lambda, so the remaining cells are still compared.
        ASSERT_EQ(ThePathGrid().IsCellClearForMover(cell, {kind, size}),
                  IsFootprintFree(cell, {kind, size}))
            << cell.x << ", " << cell.y << " size " << size;
      });
    }
  }
}

TEST(PathGrid, TerrainStopsEachKindOfMover) {
  struct Case {
    int terrain;
    bool ground, flying, water, amphibious;
  };
  BareWorld world;
  for (const Case& test : {Case{0, true, true, false, true},
                           {terrain_kind::kWater, false, true, true, true},
                           {terrain_kind::kLava, false, true, false, false},
                           {terrain_kind::kRock, false, true, false, false},
                           {terrain_kind::kVoid, false, false, false, false}}) {
    // The same cell is used for each case, so new terrain must fully replace what the case before
    // it left there.
    world.SetTerrain({5, 5, 1, 1}, test.terrain);
    const auto open = [](MovementKind kind) {
      return ThePathGrid().IsCellOpenForMover({5, 5}, {kind});
    };
    EXPECT_EQ(std::tuple(open(kGround), open(kFlying), open(kWater), open(kAmphibious)),
              std::tuple(test.ground, test.flying, test.water, test.amphibious))
        << test.terrain;
  }
  // No terrain was set at the map's edge, yet it reads as impassable. A cell off the map must get
  // a plain refusal, even for a flyer.
  EXPECT_EQ(ThePathGrid().GetTerrainMoveKind({0, 7}), terrain_kind::kImpassable);
  EXPECT_FALSE(ThePathGrid().IsCellOpenForMover({-3, 900}, {kFlying}));
}

TEST(PathGrid, UnitsBuildingsAndSceneryStopEverMoreTests) {
  BareWorld world;
  world.Add<UnitLogicObject>({10, 10, 1, 1});
  world.Add<BuildingLogicObject>({20, 10, 1, 1});
  world.Add<SceneryLogicObject>({30, 10, 1, 1});
  const PathGrid& grid = ThePathGrid();
  // The four answers stand in the order terrain, open, clear, free of statics. A unit spoils just
  // the third, a building all but the first, and scenery all four, though not for a flyer.
  const auto tests = [&](Cell cell, Mover mover = {}) {
    return std::tuple(grid.IsCellTerrainOpen(cell, mover), grid.IsCellOpenForMover(cell, mover),
                      grid.IsCellClearForMover(cell, mover), IsFootprintFreeOfStatics(cell, mover));
  };
  EXPECT_EQ(tests({10, 10}), std::tuple(true, true, false, true));
  EXPECT_EQ(tests({20, 10}), std::tuple(true, false, false, false));
  EXPECT_EQ(tests({30, 10}), std::tuple(false, false, false, false));
  EXPECT_EQ(tests({30, 10}, {kFlying}), std::tuple(true, true, true, true));
}

TEST(PathGrid, OverlappingFootprintsLeaveNoTrace) {
  BareWorld world;
  world.SetTerrain({12, 8, 2, 2}, terrain_kind::kWater);
  world.Add<SceneryLogicObject>({10, 12, 1, 1});
  // Taken after the water and the scenery are down, so both belong to the state that must come
  // back.
  const std::vector<int> before = Marks();

  auto& first = world.Add<UnitLogicObject>({10, 10, 2, 2});
  auto& second = world.Add<UnitLogicObject>({11, 10, 2, 2});
  auto& treasure = world.Add<PlacedItemLogicObject>({10, 11, 1, 1});
  // Both units cover column 11, and the one that came first stays the occupant. Once it is lifted,
  // the cell at 10, 11 passes to the treasure that was overlapped there.
  EXPECT_EQ(ThePathGrid().GetPathCell({11, 10}).occupant, &first);
  world.Lift(first, {10, 10, 2, 2});
  EXPECT_EQ(ThePathGrid().GetPathCell({10, 11}).occupant, &treasure);

  ThePathGrid().ClearOccupantRefs(second);
  ThePathGrid().ClearOccupantRefs(treasure);
  EXPECT_EQ(Marks(), before);
}

TEST(PathGrid, ClearingTheMarksLeavesOnlyTheTerrain) {
  BareWorld world;
  world.SetTerrain({30, 30, 4, 4}, terrain_kind::kWater);
  const std::vector<int> bare = Marks();
  world.Add<BuildingLogicObject>({10, 10, 3, 3});
  world.Add<SceneryLogicObject>({20, 20, 2, 2});
  const std::vector<int> marked = Marks();

  ThePathGrid().MarkTerrainBlocks();
  EXPECT_EQ(Marks(), marked);
  // The rectangle hangs over the corner: of its columns -5 to 6 and rows -5 to 2, those from 0 on
  // are on the map. Clearing must take these marks away as well.
  ThePathGrid().MarkPathCellsBlocked({-5, -5, 12, 8});
  ThePathGrid().ClearPathGridMarks();
  EXPECT_EQ(Marks(), bare);
}

TEST(PathGrid, OccupancyCanOverlookObjectsButNotHeldGround) {
  BareWorld world;
  auto& unit = world.Add<UnitLogicObject>({10, 10, 1, 1});
  PathGrid& grid = ThePathGrid();
  grid.MarkPathCellsBlocked({20, 20, 2, 2});

  EXPECT_TRUE(grid.IsPathCellOccupied({10, 10}, Layer::kGround));
  EXPECT_FALSE(grid.IsPathCellOccupied({10, 10}, Layer::kAir));
  EXPECT_FALSE(grid.IsPathCellOccupied({10, 10}, Layer::kGround, {nullptr, &unit}));
  EXPECT_FALSE(grid.IsPathCellOccupied({10, 10}, Layer::kGround, {}, Obstacles::kOnlyBuildings));
  // Held ground belongs to no object, so leaving out units and buildings does not open it.
  EXPECT_TRUE(grid.IsPathCellOccupied({21, 21}, Layer::kGround, {}, Obstacles::kNeither));
}

TEST(PathGrid, AnOverlappingSiteIsRefusedAndStillMarked) {
  BareWorld world;
  EXPECT_TRUE(ThePathGrid().ReserveSiteCells({10, 10, 3, 3}));
  // The sites share the cell 12, 12. The refusal comes with the marks of the second site already
  // made, as 14, 14 shows, so a new try needs the reservations cleared first.
  EXPECT_FALSE(ThePathGrid().ReserveSiteCells({12, 12, 3, 3}));
  EXPECT_TRUE(ThePathGrid().GetPathCell({14, 14}).siteMark);
  ThePathGrid().ClearSiteReservations();
  EXPECT_TRUE(ThePathGrid().ReserveSiteCells({12, 12, 3, 3}));
}

TEST(Blockers, TheTargetComesBeforeEnemiesAndFriendsAreNeverPicked) {
  BareWorld world;
  auto& target = world.Add<UnitLogicObject>({10, 9, 2, 1}, 1);
  auto& enemy = world.Add<UnitLogicObject>({10, 10, 1, 1}, 1);
  auto& ally = world.Add<UnitLogicObject>({11, 10, 1, 1}, 0);
  const Mover large{kGround, 2};

  const BlockerList blockers = CollectFootprintOccupants({10, 10}, large);
  // The target lies across two cells but is listed once, which makes three objects and not four.
  EXPECT_EQ(std::ranges::distance(blockers), 3);
  EXPECT_EQ(PickBlockingObject(blockers, &target, 0), &target);
  EXPECT_EQ(PickBlockingObject(blockers, nullptr, 0), &enemy);
  // With both objects of side 1 ignored, just the ally is left, and the pick is null rather than a
  // friend.
  const BlockerList friends = CollectFootprintOccupants({10, 10}, large, {&target, &enemy});
  EXPECT_EQ(*friends.begin(), &ally);
  EXPECT_EQ(PickBlockingObject(friends, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace kv
