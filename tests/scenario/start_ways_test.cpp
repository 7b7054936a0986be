#include "scenario/random_maps/start_ways.h"

#include <gtest/gtest.h>

#include <array>

#include "support/bare_world.h"
#include "world/paths/mover.h"

namespace kv {
namespace {

// A river down the middle of the map, with a ford eight tiles wide, and a start on each bank.
class StartWaysTest : public testing::Test {
 protected:
  static constexpr CellRect kFord{30, 28, 4, 8};
  static constexpr std::array<Cell, 2> kStarts{{{10, 32}, {50, 32}}};

  static StartWays LayRiver(BareWorld& world) {
    world.SetTerrain({30, 1, 4, 62}, terrain_kind::kWater);
    world.SetTerrain(kFord, 0);
    return StartWays(kStarts);
  }

  BareWorld world_;
  StartWays ways_ = LayRiver(world_);
};

TEST_F(StartWaysTest, RefusesWhatWouldCloseTheFordToTheLargestWalker) {
  struct Case {
    CellRect ground;
    bool claimed;
  };
  for (const auto [ground, claimed] : {
           Case{{10, 10, 6, 4}, true},   // Far from any way.
           Case{kFord, false},           // The whole ford; refused, it stays free.
           Case{{30, 28, 4, 4}, true},   // Half of it.
           Case{{30, 32, 4, 3}, false},  // A row is left, too narrow for the largest walker.
           Case{{30, 32, 4, 2}, true},   // Two rows are enough.
           Case{{31, 34, 1, 1}, false},  // Nothing more may stand in the ford.
           Case{{9, 31, 2, 2}, false},   // Nor on a start.
       }) {
    SCOPED_TRACE(testing::Message() << ground.x << "," << ground.y);
    EXPECT_EQ(ways_.Claim(ground), claimed);
  }
  EXPECT_TRUE(ways_.JoinsFirstStart(kStarts[1]));
}

// A wall across the far bank leaves a way round its end, far from where it was put; the rest of
// the wall closes that too.
TEST_F(StartWaysTest, LooksAtTheWholeMapForAWayRound) {
  EXPECT_TRUE(ways_.Claim({40, 1, 2, 40}));
  EXPECT_TRUE(ways_.JoinsFirstStart(kStarts[1]));
  EXPECT_FALSE(ways_.Claim({40, 41, 2, 22}));
  EXPECT_TRUE(ways_.Claim({40, 41, 2, 19}));
  EXPECT_FALSE(ways_.Claim({40, 60, 2, 2}));
  EXPECT_TRUE(ways_.JoinsFirstStart(kStarts[1]));
}

}  // namespace
}  // namespace kv
