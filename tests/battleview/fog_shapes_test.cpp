/*
 * Checks the tables behind the fog of war: sight shapes and rays, the pieces that cover the tiles
 * around a cell, and the greyed colours. RunsOf turns a shape into run lengths, so that a whole
 * disc or cone can be compared as a short list. The pieces are checked first against known codes,
 * then by drawing them back into bits for all 256 borders.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battleview/fog/fog_grey.h"
#include "battleview/fog/fog_pieces.h"
#include "battleview/fog/sight_shapes.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

using Numbers = std::vector<int>;

// The lengths of the runs outside and inside the shape, column by column through its square.
Numbers RunsOf(int radius, Direction facing, int cone) {
  const auto shape = GetSightShape(radius, facing, cone);
  // Entries 0, 2, 4 and so on count tiles outside the shape, the others tiles inside. Runs carry
  // on from one column into the next: the first 5 expected for the disc is 3 tiles at the end of
  // one column and 2 at the start of the next.
  Numbers runs{0};
  for (int x = -radius; x <= radius; ++x) {
    for (int y = -radius; y <= radius; ++y) {
      const bool inside = std::ranges::count(shape, Cell{x, y}) > 0;
      if (inside != (runs.size() % 2 == 0)) runs.push_back(0);
      ++runs.back();
    }
  }
  return runs;
}

TEST(SightShapes, DiscsAndConesCoverTheirTiles) {
  EXPECT_EQ(RunsOf(6, Direction::kNorth, 4),
            (Numbers{3, 7, 5, 9, 3, 11, 1, 91, 1, 11, 3, 9, 5, 7, 3}));
  EXPECT_EQ(RunsOf(6, Direction::kSouthWest, 4), RunsOf(6, Direction::kNorth, 4));
  // North is towards smaller y. The middle columns run from y -6 to 2, so the cone also takes in a
  // little ground behind the viewer.
  EXPECT_EQ(RunsOf(6, Direction::kNorth, 0),
            (Numbers{52, 2, 2, 5, 4, 9, 4, 9, 4, 9, 4, 2, 2, 5, 56}));

  const auto east = GetSightShape(6, Direction::kEast, 0);
  for (const Cell seen : {Cell{6, -1}, Cell{6, 1}}) EXPECT_EQ(std::ranges::count(east, seen), 1);
  EXPECT_EQ(std::ranges::count(east, Cell{-3, 0}), 0);
}

TEST(SightShapes, AnyNumbersAreSafe) {
  EXPECT_EQ(GetSightShape(0, Direction::kNorth, 4).size(), 1U);
  EXPECT_EQ(GetSightShape(1000, Direction::kNorth, 4).back().x, kMaxSightRadius);
  EXPECT_TRUE(GetSightShape(-1, Direction::kNorth, 4).empty());
  EXPECT_TRUE(GetSightShape(6, Direction{8}, 4).empty());
  EXPECT_TRUE(GetSightShape(6, Direction::kNorth, 5).empty());
  EXPECT_TRUE(GetSightRay({31, 0}).empty());
}

TEST(SightShapes, RaysEnterEveryTileOnTheWay) {
  // One coordinate changes at a time, so a ray has x + y + 1 tiles: 6 here, and 10 + 5 + 1 = 16
  // below.
  const std::vector<Cell> steep{{0, 0}, {0, 1}, {1, 1}, {1, 2}, {2, 2}, {2, 3}};
  EXPECT_TRUE(std::ranges::equal(GetSightRay({2, 3}), steep));
  EXPECT_EQ(GetSightRay({10, 5}).size(), 16U);
  ForEachCell(SquareAround({}, kMaxSightRadius), [](Cell target) {
    if (target != Cell{}) {
      ASSERT_EQ(GetSightRay(target).back(), target);
    }
  });
}

TEST(FogPieces, EachRunOfCoveredTilesIsOnePiece) {
  // The eight border tiles form a ring: in 0b10000011 bits 7, 0 and 1 are one run and take one
  // piece, 25, while bit 4 in 0b10010011 stands apart and adds piece 6.
  const std::vector<std::pair<unsigned, Numbers>> cases{
      {0b00000000, {57}}, {0b11111111, {56}},    {0b00000001, {0}},          {0b11111110, {1}},
      {0b10000011, {25}}, {0b10010011, {25, 6}}, {0b01010101, {0, 4, 6, 2}}, {0b10000001, {17}}};
  for (const auto& [border, codes] : cases) {
    const FogCellPieces pieces = ChooseFogPieces(border);
    EXPECT_TRUE(std::ranges::equal(pieces.All(), codes)) << FogBorder(border);
  }
}

TEST(FogPieces, MirroredAndInvertedPicturesCoverExactlyTheBorder) {
  constexpr std::array<FogBorder, kFogPictureCount> kPainted{
      0b00000001, 0b00000011, 0b01111110, 0b01111100, 0b01111111, 0b00111110,
      0b00011110, 0b11111101, 0b00000111, 0b00001111, 0b11111111};
  for (unsigned border = 0; border < 256; ++border) {
    const FogCellPieces pieces = ChooseFogPieces(border);
    FogBorder drawn;
    for (const FogPieceCode code : pieces.All()) {
      const FogPieceDescriptor piece = kFogPieceDescriptors[code];
      for (int i = 0; i < kFogBorderTileCount; ++i) {
        const Cell tile = kFogBorderTiles[i];
        // Border tiles lie at 0 to 2 on both axes, so 2 - x swaps the sides and leaves the middle
        // at 1.
        const Cell source{piece.mirrorX ? 2 - tile.x : tile.x, piece.mirrorY ? 2 - tile.y : tile.y};
        const auto index = std::ranges::find(kFogBorderTiles, source) - kFogBorderTiles.begin();
        if (kPainted[piece.picture][index] != piece.invert) drawn.set(i);
      }
    }
    EXPECT_EQ(drawn, FogBorder(border));
  }
}

TEST(FogGrey, FadesInThirds) {
  const FogGreyTable& table = GetFogGreyTable(PixelFormat::k565);
  // Red climbs 10, 17, 24, 31 while blue falls 10, 6, 3, 0: the first level is plain grey and the
  // last is the colour itself.
  EXPECT_EQ(table[0xF800], (FogGreyLevels{0x528A, 0x89A6, 0xC0C3, 0xF800}));
  EXPECT_EQ(table[0xFFFF], (FogGreyLevels{0xFFDF, 0xFFDF, 0xFFDF, 0xFFFF}));
  EXPECT_EQ(GetFogGreyTable(PixelFormat::k555)[0x7C00][0], 0xA94A);
}

}  // namespace
}  // namespace kv
