/*
 * Walks path requests over small maps and checks where they end, how many steps they take and how
 * long they wait for others. The Paths fixture owns the world and one request for a default mover.
 * A test sets up obstacles, plans, and lets Follow take the steps while the clock runs. A few
 * tests call the cell search underneath directly, without a request.
 */
#include "world/paths/path_request.h"

#include <gtest/gtest.h>

#include <random>

#include "support/bare_world.h"
#include "world/cell_geometry.h"
#include "world/paths/blockers.h"
#include "world/paths/cell_search.h"

namespace kv {
namespace {

using enum MovementKind;

// What Follow saw: moves and waits are counted apart, and the step that ends the walk is in
// neither count.
struct Walk {
  PathStepKind end = PathStepKind::kWait;  // Still that when it never ended.
  int steps = 0;
  int waits = 0;
};

class Paths : public testing::Test {
 protected:
  // Follows the request, checking that every step is one that the mover may take.
  Walk Follow(PathRequest& request, Mover mover = {}, int turns = 2000) {
    Walk walk;
    for (; turns > 0; --turns) {
      // Time must pass between steps, as a request may be made to wait for its turn at a detour.
      world.PassRealTime(150);
      // Read before the next step is asked for, because that call moves the request on and the
      // distance would then be measured from the wrong cell.
      const Cell from = request.GetCurrentCell();
      const PathStep step = request.GetNextPathStep();
      if (step.kind == PathStepKind::kMove) {
        EXPECT_LE(StepsBetween(from, step.cell), 1);
        // The mover given to Follow must match the one that the request was made with, or the
        // wrong footprint is tested here.
        EXPECT_TRUE(IsFootprintFree(step.cell, mover));
        ++walk.steps;
      } else if (step.kind == PathStepKind::kWait) {
        ++walk.waits;
      } else {
        walk.end = step.kind;
        break;
      }
    }
    return walk;
  }

  // A friend of the requests, which belong to nobody, and on its way somewhere.
  UnitLogicObject& AddPasserBy(Cell cell) {
    auto& unit = world.Add<UnitLogicObject>(SquareAround(cell, 0));
    auto path = std::make_shared<PathRequest>(Mover{});
    // The plan lies far from the unit's own cell. It just has to be under way, hence the one step
    // taken below, and to be shared by the unit and its order.
    EXPECT_TRUE(path->PlanUnitPath({50, 50}, {55, 50}));
    path->GetNextPathStep();
    unit.currentPath = path;
    unit.orders.AppendOrder({.kind = OrderKind::kMove, .path = path});
    return unit;
  }

  // Declared before the request, so that the world is there when the request is made and outlives
  // it.
  BareWorld world{128};
  PathRequest request{Mover{}};
};

TEST_F(Paths, TheSearchPrefersStraightSteps) {
  const auto path = SearchCellPath({.start = {10, 10}, .goal = {13, 10}});
  EXPECT_EQ(path, (std::vector<Cell>{{11, 10}, {12, 10}, {13, 10}}));
}

// A building on the goal is taken out of the way for the search; a rock or a chest is not: only the
// goal cell itself opens, and the rest of it stays in the way.
TEST_F(Paths, ScenerySearchedForOpensOnlyTheGoalCell) {
  const CellRect rock{8, 9, 3, 3};
  world.Add<SceneryLogicObject>(rock);
  // The rock covers columns 8 to 10 and the goal is in the last of them. Coming from the left, the
  // path has to go round instead of through 8 and 9.
  const auto path = SearchCellPath({.start = {5, 10}, .goal = {10, 10}});
  ASSERT_TRUE(path);
  EXPECT_EQ(path->back(), (Cell{10, 10}));
  for (const Cell cell : *path) {
    EXPECT_TRUE((cell == Cell{10, 10}) || !rock.Contains(cell)) << cell.x << "," << cell.y;
  }
  EXPECT_FALSE(ThePathGrid().IsCellTerrainOpen({9, 10}, {}));
}

TEST_F(Paths, OnlyASearchThatAvoidsUnitsIsStoppedByOneInACorridor) {
  world.SetTerrain({20, 0, 1, 128}, terrain_kind::kRock);
  world.SetTerrain({20, 10, 1, 1}, 0);
  auto& guard = world.Add<UnitLogicObject>({20, 10, 1, 1});
  CellSearch search{.start = {10, 10}, .goal = {30, 10}};
  EXPECT_TRUE(SearchCellPath(search));
  search.avoidUnits = true;
  EXPECT_FALSE(SearchCellPath(search));
  // A unit on the goal itself does not stop the search, even when units are to be avoided. The
  // search must also leave that unit in its cell.
  search.goal = {20, 10};
  EXPECT_TRUE(SearchCellPath(search));
  EXPECT_EQ(ThePathGrid().GetPathCell({20, 10}).occupant, &guard);
  search.effortLimit = 19;
  EXPECT_FALSE(SearchCellPath(search));
}

TEST_F(Paths, EveryKindOfMoverCrossesWoodsAndLakesWithoutWaiting) {
  std::mt19937 dice(7);
  // The fixed seed gives the same map on each run. Corners fall between 8 and 107, so a lake 12
  // wide ends at column 118 at most and both ends of the walk stay clear.
  const auto place = [&] { return 8 + static_cast<int>(dice() % 100); };
  for (int i = 0; i < 12; ++i) world.SetTerrain({place(), place(), 12, 9}, terrain_kind::kWater);
  for (int i = 0; i < 150; ++i) world.Add<SceneryLogicObject>({place(), place(), 2, 2});

  for (const Mover mover : {Mover{kGround, 1}, {kGround, 2}, {kAmphibious, 1}, {kFlying, 3}}) {
    PathRequest crossing(mover);
    ASSERT_TRUE(crossing.PlanUnitPath({3, 4}, {123, 122}));
    const Walk walk = Follow(crossing, mover);
    EXPECT_EQ(crossing.GetCurrentCell(), (Cell{123, 122}));
    EXPECT_EQ(walk.waits, 0);
    // The longer side of the way is 120 cells, so this allows fewer than 60 steps of detour.
    EXPECT_LT(walk.steps, 180);
  }
}

TEST_F(Paths, HopelessPlansAreRefusedAndLeaveTheOldOne) {
  ASSERT_TRUE(request.PlanUnitPath({10, 10}, {15, 10}));
  EXPECT_FALSE(request.PlanUnitPath({10, 10}, {0, 10}));
  EXPECT_FALSE(request.PlanUnitPath({10, 10}, {500, -3}));
  // The two refused plans, to the edge and off the map, must leave the five cells from 11 to 15 as
  // they were.
  EXPECT_EQ(request.GetRemainingCells().size(), 5u);
  EXPECT_FALSE(PathRequest(Mover{kGround, 3}).PlanUnitPath({10, 10}, {15, 10}));
}

TEST_F(Paths, AGoalInALakeEndsOnTheShore) {
  world.SetTerrain({60, 40, 20, 40}, terrain_kind::kWater);
  ASSERT_TRUE(request.PlanUnitPath({10, 60}, {63, 60}));
  EXPECT_EQ(Follow(request).end, PathStepKind::kEnd);
  // The lake begins at column 60, so 59 is the last dry column on the way to the goal.
  EXPECT_EQ(request.GetCurrentCell().x, 59);
}

TEST_F(Paths, AWalledInMoverStaysInsideAndHasNoPathOut) {
  world.SetTerrain({10, 10, 8, 8}, terrain_kind::kRock);
  world.SetTerrain({12, 12, 4, 4}, 0);
  // The hollow inside the rock spans 12 to 15. A plan settles for the nearest cell that can be
  // reached, whereas FindPath gives nothing for the same two ends.
  ASSERT_TRUE(request.PlanUnitPath({13, 13}, {40, 13}));
  EXPECT_EQ(Follow(request).end, PathStepKind::kEnd);
  EXPECT_EQ(request.GetCurrentCell().x, 15);
  EXPECT_FALSE(FindPath({13, 13}, {40, 13}));
  EXPECT_TRUE(FindPath({4, 4}, {124, 124}));
}

TEST_F(Paths, TheRouteIsMadeAnewWhenAWallGoesUpAcrossIt) {
  ASSERT_TRUE(request.PlanUnitPath({4, 60}, {120, 60}));
  // Put up after the plan was made. The wall runs from row 20 down to the bottom edge, so the new
  // route has to pass above it.
  world.Add<BuildingLogicObject>({56, 20, 12, 108});
  EXPECT_EQ(Follow(request).end, PathStepKind::kEnd);
  EXPECT_EQ(request.GetCurrentCell(), (Cell{120, 60}));
}

TEST_F(Paths, TheWalkStopsAtItsTargetUntilThatIsForgotten) {
  auto& keep = world.Add<BuildingLogicObject>({40, 8, 7, 7}, 1);
  PathRequest assault(Mover{}, &keep);
  ASSERT_TRUE(assault.PlanUnitPath({10, 11}, {43, 11}));
  EXPECT_EQ(Follow(assault).end, PathStepKind::kBlocked);
  // The keep starts at column 40, and the goal is in its middle. The walk ends one cell before the
  // wall and names the keep as what stopped it.
  EXPECT_EQ(assault.GetCurrentCell().x, 39);
  EXPECT_EQ(assault.GetLastBlocker(), &keep);
  assault.ForgetObject(keep);
  EXPECT_EQ(assault.GetLastBlocker(), nullptr);
}

TEST_F(Paths, SomeoneStandingInTheWayIsPassedAtOnce) {
  world.Add<UnitLogicObject>({14, 9, 1, 3});
  ASSERT_TRUE(request.PlanUnitPath({10, 10}, {20, 10}));
  EXPECT_EQ(Follow(request).waits, 0);
  EXPECT_EQ(request.GetCurrentCell(), (Cell{20, 10}));
}

TEST_F(Paths, APasserByIsGivenFiveTurns) {
  AddPasserBy({14, 10});
  ASSERT_TRUE(request.PlanUnitPath({10, 10}, {20, 10}));
  EXPECT_EQ(Follow(request).waits, 5);
  EXPECT_EQ(request.GetCurrentCell(), (Cell{20, 10}));
}

TEST_F(Paths, APasserByWhoSettlesOnTheGoalEndsTheWalk) {
  UnitLogicObject& rival = AddPasserBy({12, 10});
  ASSERT_TRUE(request.PlanUnitPath({10, 10}, {12, 10}));
  // Follow does not store a wait as the end, so this means that all 20 turns ran out. Once the
  // rival has no orders it counts as settled, and the walk ends beside it.
  EXPECT_EQ(Follow(request, {}, 20).end, PathStepKind::kWait);
  rival.orders.ClearOrderQueue();
  EXPECT_EQ(Follow(request).end, PathStepKind::kEnd);
}

TEST_F(Paths, APluggedCorridorIsGivenUpInTheEnd) {
  world.SetTerrain({20, 0, 1, 128}, terrain_kind::kRock);
  world.SetTerrain({20, 10, 1, 1}, 0);
  world.Add<UnitLogicObject>({20, 10, 1, 1});
  ASSERT_TRUE(request.PlanUnitPath({17, 10}, {23, 10}));
  const Walk walk = Follow(request);
  EXPECT_EQ(walk.end, PathStepKind::kEnd);
  // The gap at 20, 10 is the one way through and the unit in it has no orders. The request waits
  // 500 turns in all before it gives up, well within the 2000 that Follow allows.
  EXPECT_EQ(walk.waits, 500);
}

TEST_F(Paths, MoversTakeTurnsAtDetours) {
  world.Add<UnitLogicObject>({11, 10, 1, 1});
  PathRequest other(Mover{});
  ASSERT_TRUE(request.PlanUnitPath({10, 10}, {20, 10}) && other.PlanUnitPath({10, 10}, {20, 10}));
  EXPECT_EQ(request.GetNextPathStep().kind, PathStepKind::kMove);
  // No time passes between the two calls, so the first request uses up the turn for a detour and
  // the second has to wait.
  EXPECT_EQ(other.GetNextPathStep().kind, PathStepKind::kWait);
}

TEST_F(Paths, APathIsExtendedFromWhereTheMoverHasGot) {
  ASSERT_TRUE(request.PlanUnitPath({10, 10}, {20, 10}));
  Follow(request, {}, 4);
  request.ExtendPathTo({14, 20});
  // Four turns lead to 14, 10, and ten more steps lead straight down from there. Going by the old
  // goal at column 20 would take 16.
  EXPECT_EQ(Follow(request).steps, 10);
  EXPECT_EQ(request.GetCurrentCell(), (Cell{14, 20}));
}

}  // namespace
}  // namespace kv
