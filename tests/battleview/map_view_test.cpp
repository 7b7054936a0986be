/*
 * Tests the map view's bookkeeping: the rectangles to redraw, the camera's limits, and the terrain
 * with its saving and smoothing. Terrain is laid in cells of 10 by 10 tiles; SetTerrainCellPiece
 * takes a tile and fills the cell around it, while TerrainCellAt counts in cells. In the Terrain
 * fixture the default piece has index 0, the large piece 1 and TEDG 2.
 */
#include "battleview/map_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "scenario/scenario_header.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_map_view.h"

namespace kv {
namespace {

using Rects = std::vector<Rect>;
constexpr Rect kView{0, 0, 800, 456};

Rects RectsOf(const DirtyRegion& region) {
  return {region.DirtyRects().begin(), region.DirtyRects().end()};
}

TEST(DirtyRegion, ClipsWidensAndJoinsRectangles) {
  DirtyRegion region(kView);
  region.ClearDirtyRects();
  // Wholly outside the view: the region counts as dirty but gets no rectangle.
  region.InvalidateMapRect({800, 0, 10, 10});
  EXPECT_TRUE(region.IsDirty() && region.DirtyRects().empty());

  // Cut at the view's top edge, then widened to columns of eight: 13 to 23 becomes 8 to 24.
  region.InvalidateMapRect({13, -5, 10, 15});
  region.InvalidateMapRect({72, 0, 16, 10});
  EXPECT_EQ(RectsOf(region), (Rects{{8, 0, 16, 10}, {72, 0, 16, 10}}));
  // Joins the first rectangle across the gap from 24 to 64, giving 8 to 72. The second one stays
  // separate although the two now touch.
  region.InvalidateMapRect({64, 0, 8, 10});
  region.InvalidateMapRect({0, 20, 8, 10}, Merge::kNo);
  EXPECT_EQ(RectsOf(region), (Rects{{8, 0, 64, 10}, {72, 0, 16, 10}, {0, 20, 8, 10}}));

  region.MergeDirtyRects();
  region.ShiftDirtyRects({-32, 24});
  // The three join into {0, 0, 88, 30}; moved by -32 and 24 and cut at the left edge, that leaves
  // a width of 56. The emptied rectangles keep their places in the list, so a reader has to expect
  // empty ones.
  EXPECT_EQ(RectsOf(region), (Rects{{0, 24, 56, 30}, {}, {}}));
}

TEST(DirtyRegion, TooManyRectanglesRedrawTheWholeView) {
  DirtyRegion region(kView);
  region.ClearDirtyRects();
  for (int row = 0; row <= DirtyRegion::kMaxDirtyRects; ++row) {
    ASSERT_FALSE(region.NeedsFullRedraw());
    // The rows touch, so without Merge::kNo they could be joined and the limit would not be
    // reached.
    region.InvalidateMapRect({0, row, 8, 1}, Merge::kNo);
  }
  EXPECT_TRUE(region.NeedsFullRedraw());
}

TEST(MapCamera, StaysOnAMapOfAPossibleSize) {
  MapCamera camera({800, 600}, kView, {64, 64});
  camera.CentreMapViewOnTile({63, 0});
  // A view 25 tiles wide centred on tile 63 would run far past the 64-tile map, so the scroll
  // stops at 38, and at 0 upwards.
  EXPECT_EQ(camera.GetMapViewScrollTarget(), (Cell{38, 0}));

  ScenarioHeader header;
  header.mapWidth = header.mapHeight = 320;
  EXPECT_FALSE(camera.SetMapSizeFromHeader(header));
  header.mapWidth = header.mapHeight = 192;
  EXPECT_TRUE(camera.SetMapSizeFromHeader(header));
  EXPECT_EQ(camera.GetMapSizeClass(), 2);
}

TerrainPiece MakeLargePiece() {
  TerrainPiece piece = MakeTerrainPiece("TBIG"_cc, 1);
  piece.size = TerrainPieceSize::kTwoByTwo;
  // The first index is x and the second y, within the piece's 20 by 20 tiles. With the piece laid
  // at tile {20, 30}, this one becomes {35, 43}.
  piece.tiles[15][13] = {.height = 7, .kind = 3};
  return piece;
}

class Terrain : public testing::Test {
 protected:
  ScratchHome home_;
  TestArchives archives_;
  TestMapView view_{64, {MakeLargePiece(), MakeTerrainPiece("TEDG"_cc)}};
  MapView& map_ = TheMapView();
};

TEST_F(Terrain, ALargePieceLendsEachCellAQuarter) {
  map_.SetTerrainCellPiece({22, 31}, 1);
  EXPECT_EQ(map_.GetTileHeight({35, 43}), 7);
  EXPECT_EQ(map_.GetTileTerrainKind({35, 43}), 3);
  EXPECT_FALSE(map_.IsTilePassable({35, 43}));
  EXPECT_EQ(map_.GetTileHeight({25, 43}), 1);
  EXPECT_EQ(map_.GetTerrainPieceTagAt({40, 43}), kDefaultTerrainPiece);

  // The right half of the piece falls beyond column 319. It must be dropped and not carried on
  // into the start of the next row of cells, where tile {0, 10} lies.
  map_.SetTerrainCellPiece({319, 0}, 1);
  EXPECT_EQ(map_.GetTileHeight({319, 10}), 1);
  EXPECT_EQ(map_.GetTileHeight({0, 10}), 0);
  EXPECT_FALSE(map_.IsTilePassable({320, 0}) || map_.IsTilePassable({-1, 0}));
}

TEST_F(Terrain, CellsAreStoredByTagAndCheckedOnReading) {
  const auto saveAndLoad = [&] {
    BinaryFile file;
    EXPECT_TRUE(file.OpenBinaryFile("map", FileMode::kReplace) && map_.WriteMapChunk(file) &&
                file.CloseBinaryFile());
    EXPECT_EQ(file.GetBinaryFileSize(), 792);
    map_.FillWithDefaultTerrain();
    return file.OpenBinaryFile("map", FileMode::kRead) && EnterChunk(file, TerrainCell::kTag) &&
           map_.ReadMapChunk(file);
  };
  // Only the tag is set here, and reading finds index 2 from it. A tag without a loaded piece
  // falls back to index 0, whatever its slot says.
  map_.TerrainCellAt(6, 1).tag = "TEDG"_cc;
  map_.TerrainCellAt(0, 0) = {.tag = "GONE"_cc, .slot = 900};
  ASSERT_TRUE(saveAndLoad());
  EXPECT_EQ(map_.GetTerrainPieceIndexAt({63, 10}), 2);
  EXPECT_EQ(map_.GetTerrainPieceIndexAt({0, 0}), 0);

  // A large piece has four quarters, 0 to 3, so reading must refuse a 4.
  map_.TerrainCellAt(3, 3).variant = TerrainQuadrant{4};
  EXPECT_FALSE(saveAndLoad());
}

TEST_F(Terrain, SmoothingPicksThePieceWhoseEdgesSuitTheNeighbours) {
  constexpr int kGrass = 1;
  constexpr int kRock = 2;
  MarkTerrainGroup(kRock);
  TerrainMap terrain(map_, map_);
  const auto load = [&](std::string id, int type, int east) {
    return terrain.LoadTerrainPiece({.archive = std::string(TestMapView::kArchive),
                                     .id = id,
                                     .subGroup = type,
                                     .group = type,
                                     .edges = {type, type, east, type, type, type, type, type},
                                     .smooth = true,
                                     .useInSmooth = true});
  };
  ASSERT_TRUE(load("TGX0", kGrass, kGrass) && load("TBIG", kRock, kRock) &&
              load("TEDG", kGrass, kRock));
  EXPECT_FALSE(load("GONE", kGrass, kGrass));
  terrain.FillWithDefaultTerrain();
  terrain.SetTerrainCellPiece({30, 30}, 1);

  terrain.PickTerrainTransitions();
  // This cell lies west of the rock and takes the piece with rock on its east edge. The cell at
  // {20, 20} only touches the rock at a corner and keeps the default.
  EXPECT_EQ(terrain.GetTerrainPieceTagAt({20, 30}), "TEDG"_cc);
  EXPECT_EQ(terrain.GetTerrainPieceTagAt({20, 20}), kDefaultTerrainPiece);
  EXPECT_EQ(terrain.GetTerrainPieceTagAt({30, 30}), "TBIG"_cc);
}

}  // namespace
}  // namespace kv
