/*
 * Checks what the fog of war knows of each tile and what it draws over the view. It has two
 * layers, switched on by the constructor's arguments in this order: the shroud, grey over ground
 * out of sight, and the fog, black over ground not yet explored. Revealing changes tiles, updating
 * turns them into one piece for each cell of 3 by 3 tiles, and drawing shades the screen with the
 * pieces' pictures. Within the view the answers about sight come from the pieces, so they lag
 * behind until these are updated.
 */
#include "battleview/fog_of_war.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battleview/fog/fog_grey.h"
#include "battleview/fog/fog_pictures.h"
#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "world/cell_geometry.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

constexpr CellRect kMap{0, 0, 64, 64};
// The view starts at the map's corner and shows 25 by 19 tiles, so this one answers without any
// update of pieces.
constexpr Cell kOutOfView{45, 45};

class Fog : public testing::Test {
 protected:
  Fog() { Component<PathGrid>::Create(Size{kMap.width, kMap.height}); }
  ~Fog() override {
    Component<PathGrid>::Destroy();
    // One test turns on line of sight in these global options, which would otherwise carry over to
    // the next.
    SetBattleOptions({});
  }

  static void UpdatePieces(FogOfWar& fog) {
    if (fog.IsShroudEnabled()) fog.UpdateShroudPieces(kMap);
    if (fog.IsFogLayerEnabled()) fog.UpdateFogPieces(kMap);
  }

  DisplayBench bench_;
  TestMapView view_{kMap.width, {MakeTerrainPiece("THIL"_cc, 4)}};
};

TEST_F(Fog, WithBothLayersOffEverythingIsSeen) {
  FogOfWar fog(false, false);
  EXPECT_FALSE(fog.RevealSightArea({{5, 5}, 6}));
  EXPECT_TRUE(fog.IsFogTileRevealed(kOutOfView));
  EXPECT_TRUE(fog.IsFogTileExplored(kOutOfView));
  EXPECT_TRUE(fog.IsFogTileClearShown(kOutOfView));
}

TEST_F(Fog, GroundThatIsLeftFallsOutOfSightButStaysExplored) {
  FogOfWar fog(true, true);
  EXPECT_FALSE(fog.IsFogTileRevealed(kOutOfView));
  // True means that new ground was explored. The smaller reveal further down lies within this one
  // and gives false.
  EXPECT_TRUE(fog.RevealSightAreaPending({kOutOfView, 6}));
  fog.ClearFogAreaPending(kMap);
  EXPECT_TRUE(fog.IsFogTileRevealed({39, 45}));
  EXPECT_FALSE(fog.IsFogTileRevealed({38, 45}));

  // A move takes three steps: mark the old surroundings, reveal what is still seen, clear the
  // rest. Marked tiles that no sight reached, such as {39, 45}, are then out of sight.
  fog.MarkFogAreaPending(kOutOfView, 9);
  EXPECT_FALSE(fog.RevealSightAreaPending({kOutOfView, 2}));
  fog.ClearFogAreaPending(kMap);
  EXPECT_TRUE(fog.IsFogTileRevealed(kOutOfView));
  EXPECT_FALSE(fog.IsFogTileRevealed({39, 45}));
  EXPECT_TRUE(fog.IsFogTileExplored({39, 45}));
  for (const Cell outside : {Cell{-1, 0}, Cell{64, 45}, Cell{5000, 5000}}) {
    EXPECT_FALSE(fog.IsFogTileRevealed(outside));
  }
}

TEST_F(Fog, OnlyPendingTilesAreLookedAtAgain) {
  FogOfWar fog(true, false);
  // The tiles of a new fog are pending from the start. They are settled here, so that only those
  // marked next can be revealed.
  fog.ClearFogAreaPending(kMap);
  fog.MarkFogAreaPending(kOutOfView, 2);
  // Radius 20 covers the whole square checked, 35 to 55 each way, so only the mark limits the
  // result. A mark of radius 2 around 45 takes in 38 to 51.
  fog.RevealSightAreaPending({kOutOfView, 20});
  ForEachCell(SquareAround(kOutOfView, 10), [&](Cell tile) {
    ASSERT_EQ(fog.IsFogTileRevealed(tile), (CellRect{38, 38, 14, 14}.Contains(tile)));
  });
}

TEST_F(Fog, WithinTheViewTheAnswersFollowThePicture) {
  FogOfWar fog(true, false);
  for (const Cell tile :
       {Cell{0, 0}, Cell{0, 10}, Cell{10, 0}, Cell{6, 4}, Cell{25, 4}, Cell{26, 4}}) {
    fog.RevealSightAreaPending({tile, 0});
  }
  // Both tiles have been revealed. Column 25 still counts as within the view and waits for its
  // piece; column 26 is outside and answers at once.
  EXPECT_FALSE(fog.IsFogTileRevealed({25, 4}));
  EXPECT_TRUE(fog.IsFogTileRevealed({26, 4}));

  UpdatePieces(fog);
  // Tiles on the map's first column and row have nothing beyond them to face.
  for (const Cell edge : {Cell{0, 0}, Cell{0, 10}, Cell{10, 0}}) {
    EXPECT_TRUE(fog.IsFogTileRevealed(edge)) << edge.x << ", " << edge.y;
  }
  EXPECT_TRUE(fog.IsFogTileRevealed({5, 4}));  // It faces the seen tile across a cell's border.
  // Cells start at multiples of 3, so 5 and 6 lie on either side of a border, while 7 is the
  // middle of its cell.
  EXPECT_FALSE(fog.IsFogTileRevealed({7, 4}));
  EXPECT_TRUE(fog.IsFogTileExplored({6, 4}));
}

TEST_F(Fog, OnlyCellsWhosePiecesChangeAreRedrawn) {
  FogOfWar fog(false, true);
  TheMapView().SetViewOrigin({2, 1});
  TheMapView().ClearDirtyRects();
  fog.RevealSightArea({{4, 4}, 0});  // The middle of a cell.
  UpdatePieces(fog);
  EXPECT_FALSE(TheMapView().IsDirty());

  fog.RevealSightArea({{5, 4}, 0});
  UpdatePieces(fog);
  Rect redrawn;
  for (const Rect& rect : TheMapView().DirtyRects()) redrawn = redrawn.Union(rect);
  // Two cells of 96 by 72 pixels, from tile {3, 3}. With the view at {2, 1} their corner is at (3
  // - 2) * 32 and (3 - 1) * 24.
  EXPECT_EQ(redrawn, (Rect{32, 48, 192, 72}));
}

TEST_F(Fog, HillsHideWhatIsBehindThemFromAllButHighEyes) {
  TheMapView().SetTerrainCellPiece({10, 0}, 1);
  FogOfWar fog(true, true);
  const Cell origin{8, 5};
  const Cell behind{38, 5};
  // The hill already stands between the two, but counts only once the option below is set.
  EXPECT_TRUE(fog.HasLineOfSight(behind, origin, 0));

  GameOptionsBlock options;
  options.fogMode = FogMode::kLineOfSight;
  SetBattleOptions(options);
  EXPECT_FALSE(fog.HasLineOfSight(behind, origin, 0));
  EXPECT_TRUE(fog.HasLineOfSight(behind, origin, Lookout::kHighEye));
  EXPECT_FALSE(fog.HasLineOfSight({21, 5}, origin, Lookout::kHighEye));

  // Radius 30 just reaches from 8 to 38, so only the hill can keep the tile unexplored.
  fog.RevealSightAreaPending({origin, 30});
  EXPECT_FALSE(fog.IsFogTileExplored(behind));
  fog.RevealSightAreaPending({.tile = origin, .radius = 30, .eyeBonus = Lookout::kHighEye});
  EXPECT_TRUE(fog.IsFogTileExplored(behind));
}

TEST_F(Fog, TellsTheTerrainWhereItIsGrey) {
  FogOfWar fog(true, false);
  fog.RevealSightAreaPending({{10, 10}, 6});
  UpdatePieces(fog);
  // In tiles, the three rectangles span 10 to 11, 10 to 19 and 30 to 39 both ways; sight ends at
  // 16.
  EXPECT_EQ(fog.GetShroudRectState({320, 240, 64, 48}), ShroudState::kInSight);
  EXPECT_EQ(fog.GetShroudRectState({320, 240, 320, 240}), ShroudState::kMixed);
  EXPECT_EQ(fog.GetShroudRectState({960, 720, 320, 240}), ShroudState::kOutOfSight);
  EXPECT_FALSE(fog.IsShroudCellCovered({16, 10}));
  EXPECT_TRUE(fog.IsShroudCellCovered({18, 10}));
}

TEST_F(Fog, SurvivesSavingColumnByColumn) {
  FogOfWar fog(true, true);
  fog.RevealSightAreaPending({{2, 5}, 0});
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("fog.sav", FileMode::kReplace));
  ASSERT_TRUE(fog.SaveFogOfWar(file) && file.CloseBinaryFile());

  const Bytes stored = ReadWholeFile("fog.sav").value();
  // That is 8 bytes and twice 321 by 321 entries of 4 bytes, though the map in play is only 64 by
  // 64.
  ASSERT_EQ(stored.size(), 824'336U);
  // Columns follow one another, so tile {2, 5} is entry 647, at byte 2596. The eight bytes
  // compared are this tile and {2, 6}.
  const auto tile = stored.begin() + 8 + (2 * 321 + 5) * 4;
  EXPECT_EQ(Bytes(tile, tile + 8), (Bytes{1, 1, 0, 1, 0, 0, 1, 0}));

  FogOfWar loaded(true, true);
  ASSERT_TRUE(file.OpenBinaryFile("fog.sav", FileMode::kRead));
  ASSERT_TRUE(EnterChunk(file, FogOfWar::kChunkTag) && loaded.LoadFogOfWar(file));
  loaded.RebuildFogPieces();
  // Nothing was revealed in this second fog, so the answer comes from the file. {2, 5} is the
  // lower right corner of its cell and touches {3, 6} diagonally.
  EXPECT_TRUE(loaded.IsFogTileClearShown({3, 6}));
  EXPECT_FALSE(loaded.IsFogTileClearShown({4, 6}));

  ASSERT_TRUE(file.Seek(9));
  EXPECT_FALSE(loaded.LoadFogOfWar(file));
}

class DrawnFog : public Fog {
 protected:
  static constexpr Pixel kRed = 0xF800;
  static constexpr Rect kView{0, 0, 800, 456};

  static void MountPictures(Size size = kFogCellPixels) { MountTestFogPictures(size); }

  // On a red screen.
  static PixelBuffer Draw(FogOfWar& fog, const std::vector<Rect>& clips) {
    // The lock is a temporary that ends with this statement, before the layers are drawn.
    FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), kRed);
    for (const Rect& clip : clips) {
      if (fog.IsShroudEnabled()) fog.DrawShroudLayer(clip);
      if (fog.IsFogLayerEnabled()) fog.DrawFogLayer(clip);
    }
    return PixelBuffer(SurfaceLock(TheDisplay(), kScreen).Pixels());
  }
};

TEST_F(DrawnFog, PiecesAreMirroredAndInverted) {
  MountPictures();
  FogPictures pictures;
  const auto blit = [&](auto layer, FogPieceCode code, int column) {
    // The target is a single pixel, and the offset chooses which pixel of the cell shades it.
    Pixel pixel = kRed;
    (pictures.*layer)(code, {column, 0}, {&pixel, {1, 1}, 1});
    return pixel;
  };
  EXPECT_EQ(blit(&FogPictures::BlitFogPiece, 0, 0), 0);
  EXPECT_EQ(blit(&FogPictures::BlitFogPiece, 0, 36), 13 << 11);
  EXPECT_EQ(blit(&FogPictures::BlitFogPiece, 1, 0), kRed);
  EXPECT_EQ(blit(&FogPictures::BlitFogPiece, 4, 0), kRed);
  EXPECT_EQ(blit(&FogPictures::BlitShroudPiece, 0, 12), 0x528A);
  EXPECT_EQ(blit(&FogPictures::BlitShroudPiece, 1, 12), kRed);
}

// A whole cell is shaded row by row; each pixel must come out as it does when drawn alone.
TEST_F(DrawnFog, AWholePieceShadesEachPixelAsAlone) {
  MountPictures();
  FogPictures pictures;
  PixelBuffer ground(kFogCellPixels);
  ForEachPixel(ground.View(), [seed = 0u](Pixel& pixel) mutable {
    seed = seed * 1103515245u + 12345u;
    pixel = static_cast<Pixel>(seed >> 16);
  });
  for (const auto layer : {&FogPictures::BlitFogPiece, &FogPictures::BlitShroudPiece}) {
    // Plain, inverted, and turned over either way or both.
    for (const int code : {0, 1, 2, 5, 7, 46, 47}) {
      PixelBuffer whole = ground;
      (pictures.*layer)(static_cast<FogPieceCode>(code), {}, whole.View());
      for (int y = 0; y < kFogCellPixels.height; ++y) {
        for (int x = 0; x < kFogCellPixels.width; ++x) {
          Pixel alone = ground.View()[{x, y}];
          (pictures.*layer)(static_cast<FogPieceCode>(code), {x, y}, {&alone, {1, 1}, 1});
          ASSERT_EQ((whole.View()[{x, y}]), alone) << code << " at " << x << ", " << y;
        }
      }
    }
  }
  // A target larger than what is left of the cell gets only that.
  PixelBuffer large({kFogCellPixels.width + 20, kFogCellPixels.height + 10});
  FillPixels(large.View(), kRed);
  pictures.BlitFogPiece(0, {10, 5}, large.View());
  EXPECT_EQ((large.View()[{0, 0}]), 0);
  // From {10, 5} on, 86 by 67 pixels of the cell are left, so row 67 is the first one untouched.
  EXPECT_EQ((large.View()[{0, kFogCellPixels.height - 5}]), kRed);
  // Columns 10 and 11 of each row are wholly covered.
  EXPECT_EQ(std::ranges::count(large.Pixels(), 0), 2 * (kFogCellPixels.height - 5));
  // Shade 3 leaves seven sixteenths of each channel.
  Pixel white = 0xFFFF;
  pictures.BlitFogPiece(0, {36, 0}, {&white, {1, 1}, 1});
  EXPECT_EQ(white, 13 << 11 | 27 << 5 | 13);
}

// Rows wholly covered, wholly clear, mixed, and mixed with plain colours, each piece drawn whole
// and from within, held pixel by pixel against the picture read as the piece turns it.
TEST_F(DrawnFog, EveryPieceShadesAsItsPictureSays) {
  constexpr Pixel kColour = 0x1234;
  constexpr std::uint8_t kColourCode = 9;
  IndexedBitmap bitmap;
  bitmap.picture.size = kFogCellPixels;
  bitmap.colours[kColourCode] = UnpackColour(PixelFormat::k565, kColour);
  for (int y = 0; y < kFogCellPixels.height; ++y) {
    for (int x = 0; x < kFogCellPixels.width; ++x) {
      const int mixed = (x * 5 + y) / 11 % (kClearFogShade + 1);
      // Four kinds of row in turn. In the last, every thirteenth pixel has code 9, which lies
      // above the shades 0 to 7 and so means a palette colour.
      const int kinds[] = {0, kClearFogShade, mixed, x % 13 == 4 ? kColourCode : mixed};
      bitmap.picture.codes.push_back(static_cast<std::uint8_t>(kinds[y % 4]));
    }
  }
  std::vector<TestEntry> entries;
  // Every picture gets the same bitmap, so the expected pixel depends only on how the piece turns
  // it.
  for (int picture = 0; picture < kFogPictureCount; ++picture) {
    entries.emplace_back(GetFogPictureName(picture), EncodeIndexedBitmap(bitmap));
  }
  TestArchives::Mount(kFogArchive, entries);

  // The sixteenths of the ground's brightness that each shade leaves.
  constexpr std::array<int, kClearFogShade + 1> kBrightness{0, 2, 4, 7, 9, 12, 14, 16};
  const FogGreyTable& greys = GetFogGreyTable(PixelFormat::k565);
  const auto expected = [&](bool black, FogPieceCode code, Point at, Pixel ground) -> Pixel {
    if (black && code == kAllCovered) return 0;
    const FogPieceDescriptor piece = kFogPieceDescriptors[code];
    const int x = piece.mirrorX ? kFogCellPixels.width - 1 - at.x : at.x;
    const int y = piece.mirrorY ? kFogCellPixels.height - 1 - at.y : at.y;
    int shade = bitmap.picture.Row(y)[x];
    // This comes before the inversion, which would make 7 - 9 = -2 of code 9.
    if (shade > kClearFogShade) return kColour;
    if (piece.invert) shade = kClearFogShade - shade;
    // Shades share greys in pairs: 2 and 3 both take grey 1.
    if (!black) return greys[ground][shade / 2];
    const auto scale = [&](int value) { return value * kBrightness[shade] / kFullWeight; };
    return static_cast<Pixel>(scale(ground >> 11) << 11 | scale(ground >> 5 & 63) << 5 |
                              scale(ground & 31));
  };

  FogPictures pictures;
  PixelBuffer ground(kFogCellPixels);
  ForEachPixel(ground.View(), [seed = 7u](Pixel& pixel) mutable {
    seed = seed * 1103515245u + 12345u;
    pixel = static_cast<Pixel>(seed >> 16);
  });
  for (const bool black : {true, false}) {
    const auto layer = black ? &FogPictures::BlitFogPiece : &FogPictures::BlitShroudPiece;
    for (int code = 0; code <= kAllClear; ++code) {
      for (const Point from : {Point{0, 0}, Point{17, 6}}) {
        PixelBuffer drawn = ground;
        // From {17, 6} the part is 79 by 66. It is drawn at its own place in the cell, so pixels
        // outside it must still show the ground.
        const Rect part =
            Rect::At(from, {kFogCellPixels.width - from.x, kFogCellPixels.height - from.y});
        (pictures.*layer)(static_cast<FogPieceCode>(code), from, drawn.View().Part(part));
        for (int y = 0; y < kFogCellPixels.height; ++y) {
          for (int x = 0; x < kFogCellPixels.width; ++x) {
            const Pixel under = ground.View()[{x, y}];
            const Pixel want = part.Contains({x, y})
                                   ? expected(black, static_cast<FogPieceCode>(code), {x, y}, under)
                                   : under;
            ASSERT_EQ((drawn.View()[{x, y}]), want)
                << (black ? "fog" : "shroud") << " piece " << code << " at " << x << ", " << y;
          }
        }
      }
    }
  }
}

TEST_F(DrawnFog, DrawnInPartsItIsTheSameAndStaysInTheView) {
  MountPictures();
  TheMapView().SetViewOrigin({4, 5});
  FogOfWar fog(true, true);
  // Explored out to 9 tiles but in sight only to 4, which leaves grey between the clear middle and
  // the black.
  fog.RevealSightArea({{16, 14}, 9});
  fog.RevealSightAreaPending({{16, 14}, 4});
  UpdatePieces(fog);

  const PixelBuffer whole = Draw(fog, {kView});
  EXPECT_EQ((whole.View()[{0, 0}]), 0);
  EXPECT_EQ((whole.View()[{400, 228}]), kRed);
  EXPECT_EQ((whole.View()[{0, 456}]), kRed);
  EXPECT_GT(std::ranges::count(whole.Pixels(), 0x528A), 0);
  // The clips reach past the view but do not overlap, since a pixel drawn twice would be shaded
  // twice. Their seams at 283 and 131 cut through cells.
  EXPECT_TRUE(whole == Draw(fog, {{-50, -50, 333, 900}, {283, 0, 900, 131}, {283, 131, 900, 900}}));
}

TEST_F(DrawnFog, PicturesOfAnotherSizeAreRefused) {
  MountPictures({96, 8});
  FogOfWar fog(false, true);
  fog.RevealSightArea({{10, 10}, 6});
  UpdatePieces(fog);
  // Without clips the screen stays red, so nothing at all may be drawn, not even the wholly
  // covered cells, whose black needs no picture.
  EXPECT_TRUE(Draw(fog, {kView}) == Draw(fog, {}));
}

}  // namespace
}  // namespace kv
