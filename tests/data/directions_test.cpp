/*
 * Checks how an offset between cells becomes one of eight directions, and when a formation turns.
 * South and down are positive y.
 */
#include "data/directions.h"

#include <gtest/gtest.h>

#include <utility>

namespace kv {
namespace {

TEST(DirectionsTest, ADiagonalReachesToTwiceTheOtherDistance) {
  using enum Direction;
  const Cell from{5, 5};
  // The longer side may be up to twice the shorter for a diagonal: {2, 1} is south-east, {3, 1}
  // plain east. No offset at all gives north.
  for (const auto& [offset, expected] : {std::pair{Cell{0, 0}, kNorth},
                                         {{0, 1}, kSouth},
                                         {{-1, 0}, kWest},
                                         {{3, 1}, kEast},
                                         {{2, 1}, kSouthEast},
                                         {{-1, 2}, kSouthWest},
                                         {{1, -3}, kNorth},
                                         {{4, -3}, kNorthEast},
                                         {{-2, -2}, kNorthWest}}) {
    EXPECT_EQ(GetDirectionBetween(from, from + offset), expected) << offset.x << ", " << offset.y;
  }
}

TEST(DirectionsTest, AFormationTurnsOnlyForALongMoveInANewDirection) {
  using enum FormationFacing;
  // A longest side of 4 is too short to turn, while 5 is enough below. Here a diagonal reaches
  // further: {2, 5} still is one, {2, 6} is not.
  EXPECT_EQ(GetTurnDirection({4, -4}, kDown), std::nullopt);
  EXPECT_EQ(GetTurnDirection({10, -2}, kRight), std::nullopt);
  EXPECT_EQ(GetTurnDirection({10, -2}, kUp), kRight);
  EXPECT_EQ(GetTurnDirection({-6, -6}, kUp), kUpLeft);
  EXPECT_EQ(GetTurnDirection({2, 6}, kUp), kDown);
  EXPECT_EQ(GetTurnDirection({2, 5}, kUp), kDownRight);
}

}  // namespace
}  // namespace kv
