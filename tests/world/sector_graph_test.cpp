#include "world/paths/sector_graph.h"

#include <gtest/gtest.h>

#include <tuple>

#include "support/bare_world.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

using enum MovementKind;

const SectorNode& NodeAt(Cell cell, int size = 1) {
  return *TheSectorGraph().GetPathCellSectorNode(cell, size);
}

void SearchFrom(Cell cell, Mover mover = {}) {
  TheSectorGraph().SearchSectorGraph(NodeAt(cell, mover.size), mover);
}

// For each cell, what a search from the corner makes of it.
std::vector<int> Costs(int size) {
  SearchFrom({2, 2}, {kGround, size});
  std::vector<int> costs;
  ForEachCell(ThePathGrid().GetBounds(), [&](Cell cell) {
    const SectorNode* node = TheSectorGraph().GetPathCellSectorNode(cell, size);
    costs.push_back(node ? node->cost * 4 + ToIndex(node->kind) : -10);
  });
  return costs;
}

TEST(SectorGraph, StraightStepsCostTwoAndDiagonalOnesThree) {
  BareWorld world;
  SearchFrom({20, 20});
  EXPECT_EQ(NodeAt({28, 20}).cost, 2);
  EXPECT_EQ(NodeAt({28, 28}).cost, 3);
  EXPECT_EQ(NodeAt({44, 20}).cost, 6);
  EXPECT_EQ(NodeAt({28, 20}).parent, &NodeAt({20, 20}));
}

TEST(SectorGraph, ALakeIsARegionOfItsOwn) {
  BareWorld world;
  world.SetTerrain({18, 18, 4, 4}, terrain_kind::kWater);
  const Cell shore{16, 16};
  const Cell lake{19, 19};

  SearchFrom(shore);
  EXPECT_FALSE(NodeAt(lake).IsReached());
  SearchFrom(lake, {kWater});
  EXPECT_FALSE(NodeAt(shore).IsReached());
  SearchFrom(shore, {kAmphibious});
  EXPECT_TRUE(NodeAt(lake).IsReached());
}

TEST(SectorGraph, ABuildingIsReachedButNotPassed) {
  BareWorld world;
  auto& wall = world.Add<BuildingLogicObject>({30, 0, 2, 64}, 1);
  auto& beyond = world.Add<BuildingLogicObject>({50, 20, 3, 3}, 1);

  TheSectorGraph().CostBuildingsFromNode(NodeAt({20, 20}), 1);
  EXPECT_GT(wall.routeCost, 0);
  EXPECT_EQ(beyond.routeCost, kNotReached);
  EXPECT_EQ(TheSectorGraph().FindNearestReachedSector({44, 20}, 1)->centre, (Cell{28, 20}));
  SearchFrom({20, 20}, {kFlying});
  EXPECT_TRUE(NodeAt({44, 20}).IsReached());
}

// A computer side prices the ways to its enemy's buildings: one that it cannot reach must say so,
// not keep the price that it was made with or that an earlier search gave it.
TEST(SectorGraph, TheWaysToAnotherSidesBuildingsAreRatedWithThoseOutOfReach) {
  BareWorld world;
  constexpr PlayerId kEnemy = 0;
  constexpr PlayerId kSearcher = 1;
  auto& wall = world.Add<BuildingLogicObject>({30, 0, 2, 64}, kEnemy);
  auto& near = world.Add<BuildingLogicObject>({10, 30, 3, 3}, kEnemy);
  auto& beyond = world.Add<BuildingLogicObject>({50, 20, 3, 3}, kEnemy);

  TheSectorGraph().CostBuildingsFromNode(NodeAt({60, 40}), kSearcher);
  ASSERT_GT(beyond.routeCost, 0);  // From its own side of the wall.
  TheSectorGraph().CostBuildingsFromNode(NodeAt({20, 20}), kSearcher);
  EXPECT_GT(wall.routeCost, 0);
  EXPECT_GT(near.routeCost, 0);
  EXPECT_EQ(beyond.routeCost, kNotReached);
}

// A route remembers its sectors by number, and must not be led into one that has changed since.
TEST(SectorGraph, AWaypointIsLostWhenItsSectorIsRebuilt) {
  BareWorld world;
  SectorGraph& graph = TheSectorGraph();
  const Cell changed{20, 20};
  const Waypoint kept = graph.MakeWaypoint(NodeAt({44, 20}), 1);
  const Waypoint lost = graph.MakeWaypoint(NodeAt(changed), 1);
  const int stampBefore = graph.GetSectorStamp(lost.sector, 1);

  graph.RebuildSectorsInRect({changed.x, changed.y, 1, 1});
  EXPECT_GT(graph.GetSectorStamp(lost.sector, 1), stampBefore);
  EXPECT_EQ(graph.FindSectorNode(lost, 1), nullptr);
  EXPECT_EQ(graph.FindSectorNode(kept, 1), &NodeAt({44, 20}));
  EXPECT_EQ(graph.FindSectorNodeByRegion(lost.sector, lost.region, 1), &NodeAt(changed));
  for (const auto& [sector, region, size] :
       {std::tuple{lost.sector, 1, 1}, {-1, 0, 1}, {lost.sector, 0, 3}, {100000, 0, 2}}) {
    EXPECT_EQ(graph.FindSectorNodeByRegion(sector, region, size), nullptr);
  }
}

TEST(SectorGraph, RebuildingInPlaceMatchesBuildingAnew) {
  BareWorld world;
  TheSectorGraph();
  // The first two touch the edges of their sectors, where large movers feel them from outside.
  world.Add<BuildingLogicObject>({16, 12, 4, 4});
  auto& gone = world.Add<BuildingLogicObject>({32, 28, 4, 4});
  world.Add<BuildingLogicObject>({6, 38, 20, 3});
  world.Add<SceneryLogicObject>({40, 1, 1, 30});
  world.Lift(gone, {32, 28, 4, 4});
  const std::array patched{Costs(1), Costs(2)};

  BuildSectorGraph();
  EXPECT_EQ(patched, (std::array{Costs(1), Costs(2)}));
}

TEST(DangerMap, StrengthSpreadsByHalfToThePlayersWhoFearIt) {
  BareWorld world;
  DangerMap map({64, 64});
  const std::array<DangerMap::Threat, 2> threats{{{{20, 20}, 1, 41}, {{60, 40}, 0, 10}}};
  map.Survey(threats);

  EXPECT_EQ(map.GetDangerValue(0, {31, 16}), 41);
  EXPECT_EQ(map.GetDangerValue(0, {2, 2}), 20);
  EXPECT_EQ(map.GetDangerValue(0, {20, 60}), 0);
  EXPECT_EQ(map.GetDangerValue(1, {20, 20}), 0);
  EXPECT_EQ(map.GetDangerValue(1, {2, 50}), 5);  // Round the end of the row.
  EXPECT_EQ(map.GetDangerValue(2, {20, 20}), 0);
  EXPECT_EQ(map.GetDangerValue(0, {-1, 64}), 0);
}

TEST(DangerMap, AWarySearchPaysForItUpToALimit) {
  BareWorld world;
  const std::array<DangerMap::Threat, 1> threats{{{{8, 8}, 1, 800}}};
  TheDangerMap().Survey(threats);

  TheSectorGraph().SearchSectorGraph(NodeAt({36, 4}), {}, 0);
  EXPECT_EQ(NodeAt({28, 4}).cost, 402);
  EXPECT_EQ(NodeAt({12, 4}).cost - NodeAt({12, 4}).parent->cost, 499);
}

}  // namespace
}  // namespace kv
