/*
 * Runs the passes that go over the players' objects and checks what they leave in the path grid
 * and on the score boxes. Snapshot copies the grid's marks before and after a pass, and the copies
 * must match where a pass may be repeated or the map read again. The last test reports one side as
 * gone and compares it with a side that was left alone.
 */
#include "world/objects/player_passes.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "data/types/scenery_type.h"
#include "sprites/objects/scenery_map_object.h"
#include "support/bare_world.h"
#include "support/test_types.h"
#include "unit_world.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

// Unlike a bare yes or no, the occupant's address is kept, so a cell that changes hands makes two
// snapshots differ.
struct CellMarks {
  const LogicObjectBase* occupant;
  std::array<std::uint8_t, kLargestMoverSize> cover;
  std::uint8_t blocks;
  bool operator==(const CellMarks&) const = default;
};

// Cells are taken in the same order each time, so snapshots of one map can be compared entry by
// entry.
std::vector<CellMarks> Snapshot() {
  std::vector<CellMarks> marks;
  const PathGrid& grid = ThePathGrid();
  ForEachCell(grid.GetBounds(), [&](Cell cell) {
    const PathCell& at = grid.GetPathCell(cell);
    marks.push_back({at.occupant, at.cover, at.blocks});
  });
  return marks;
}

TEST(PlayerPasses, RemarkingFootprintsStartsFromTheTerrainEachTime) {
  TestTypes types;
  types.AddScenery({.code = "FRBX"_cc, .footprint = {.width = 1, .height = 3}});
  BareWorld world{16};
  world.SetTerrain({0, 0, 4, 4}, terrain_kind::kWater);

  SceneryMapObject picture;
  picture.code = "FRBX"_cc;
  picture.tile = {8, 8};
  SceneryLogicObject rock;
  rock.InitFromRecord(kNeutralPlayer, picture);
  rock.AddToOwnerList();
  // Something that left long ago without vacating its cell.
  auto& stale = world.Add<BuildingLogicObject>({12, 12, 1, 1}, 0);

  RemarkAllFootprints();
  const std::vector<CellMarks> once = Snapshot();
  // A pass that added to the marks of the one before, instead of starting anew, would show up here
  // as a difference.
  RemarkAllFootprints();
  EXPECT_EQ(Snapshot(), once);

  const PathGrid& grid = ThePathGrid();
  // The footprint is three cells high from its tile at 8, 8, so it covers 8, 9 as well.
  EXPECT_EQ(grid.GetPathCell({8, 9}).occupant, &rock);
  EXPECT_EQ(grid.GetPathCell({12, 12}).occupant, nullptr);
  EXPECT_FALSE(grid.IsCellTerrainOpen({8, 9}, {}));
  EXPECT_FALSE(grid.IsCellTerrainOpen({1, 1}, {}));
  EXPECT_TRUE(grid.IsCellTerrainOpen({12, 12}, {}));
  (void)stale;
  // The rock is local to the test and must leave the list before it is destroyed, or the list
  // would keep a pointer to it.
  rock.RemoveFromOwnerList();
}

class GridRebuild : public UnitWorld {};

// A battle reads the map again once its objects stand on it (a saved game, a random map): what they
// hold of the grid must survive that.
TEST_F(GridRebuild, ReadingTheMapAgainKeepsTheFootprintsThatStandOnIt) {
  types.AddScenery({.code = "FRBX"_cc, .footprint = {.width = 1, .height = 3}});
  SceneryMapObject picture;
  picture.code = "FRBX"_cc;
  picture.tile = {8, 8};
  SceneryLogicObject rock;
  rock.InitFromRecord(kNeutralPlayer, picture);
  rock.AddToOwnerList();
  ASSERT_NE(Create({12, 12}), nullptr);
  ASSERT_NE(Create({20, 20}, 1, kOgre), nullptr);
  auto& hall = world.Add<BuildingLogicObject>({30, 30, 3, 2}, 0);

  // Marks come from a full pass first, so that the snapshot holds what the rebuilt grid has to
  // bring back.
  RemarkAllFootprints();
  const std::vector<CellMarks> marked = Snapshot();
  RebuildPathGrid();
  EXPECT_EQ(Snapshot(), marked);
  EXPECT_FALSE(ThePathGrid().IsCellTerrainOpen({8, 9}, {}));
  // Neither has a picture for the fixture to give back.
  rock.RemoveFromOwnerList();
  hall.RemoveFromOwnerList();
}

class Departure : public UnitWorld {};

TEST_F(Departure, ASideThatLeavesIsOutAndLosesItsScoreBox) {
  TheMapView().SetSideScore(1, {.shown = true, .score = 40});
  TheMapView().SetSideScore(2, {.shown = true, .score = 25});

  ReportPlayerObjects(1);

  EXPECT_TRUE(IsSideOut(1));
  EXPECT_FALSE(TheMapView().GetSideScore(1).shown);
  // Just the box is hidden; the score itself is kept. Side 2 was not reported and must keep both.
  EXPECT_EQ(TheMapView().GetSideScore(1).score, 40);
  EXPECT_FALSE(IsSideOut(2));
  EXPECT_TRUE(TheMapView().GetSideScore(2).shown);
}

}  // namespace
}  // namespace kv
