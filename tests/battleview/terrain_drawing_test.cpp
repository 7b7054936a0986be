/*
 * Checks how the map view draws its ground from terrain pieces: which part and frame of a picture
 * a cell shows, in which palette, and how many bytes the loaded pictures may hold. Test pictures
 * use a colour code for each region, so one screen pixel, compared with Packed or a palette entry,
 * tells what was drawn there. Slot 0 is the default piece that fills the map, and the pieces
 * listed for TestMapView follow from slot 1. Animation runs on a clock that the tests move by
 * hand, and AnimateTerrainCells has to be called for a step to take effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "sprites/sprite_bank.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// A cell is 10 x 10 tiles of 32 x 24 pixels, so the view below shows two and a half cells across
// and not quite two down.
constexpr Size kOneCell{320, 240};
constexpr Rect kView{0, 0, 800, 456};

Pixel Packed(int code) { return PackColour(PixelFormat::k565, TerrainTestColour(code)); }

// Frame 0 is given 300 ms and frame 1 500 ms; a piece with the shared cycle passes kSharedCycle as
// its count.
TerrainPiece Animated(FourCc tag, int frameCount,
                      TerrainPieceSize size = TerrainPieceSize::kOneCell) {
  TerrainPiece piece = MakeTerrainPiece(tag);
  piece.animated = true;
  piece.frameCount = static_cast<std::uint8_t>(frameCount);
  piece.size = size;
  piece.frameDelays = {300, 500};
  return piece;
}

// Every frame of a picture is one code, from `first` on.
TestEntry FramesPicture(FourCc tag, Size frame, int frames, int first) {
  // Frames lie one below the other, so the row divided by the frame's height gives the frame: with
  // frames 240 high and `first` 20, row 239 has code 20 and row 240 code 21.
  return MakeTerrainPicture(tag, {frame.width, frame.height * frames},
                            [=](Point at) { return first + at.y / frame.height; });
}

class TerrainDrawing : public testing::Test {
 protected:
  static Pixel ScreenAt(Point point) { return TestDisplay::PixelAt(kScreen, point); }

  static void Advance(int milliseconds) {
    // The cast is unchecked, so it holds only while the running platform is the headless one.
    static_cast<HeadlessPlatform&>(ThePlatform()).AdvanceClock(milliseconds);
  }

  DisplayBench bench_;
};

TEST_F(TerrainDrawing, EachCellShowsItsQuarterOfThePiece) {
  TerrainPiece large = MakeTerrainPiece("TBIG"_cc);
  large.size = TerrainPieceSize::kTwoByTwo;
  const TestMapView view(64, {large},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          MakeTerrainPicture("TBIG"_cc, {640, 480}, [](Point at) {
                            // Numbers the quarters 10 and 11 above, 12 and 13 below.
                            return 10 + at.x / 320 + 2 * (at.y / 240);
                          })});
  MapView& map = TheMapView();
  map.SetTerrainCellPiece({10, 0}, 1);
  // Five tiles are scrolled off, so the piece laid at tile 10 starts at pixel 5 x 32 = 160. The
  // view's last pixel, 799 across and 455 down, is then 639 across and 455 down in the piece,
  // which is quarter 13.
  map.SetViewOrigin({5, 0});
  map.DrawTerrain(kView);
  EXPECT_EQ(ScreenAt({0, 0}), Packed(1));
  EXPECT_EQ(ScreenAt({5 * 32, 0}), Packed(10));
  EXPECT_EQ(ScreenAt({15 * 32, 239}), Packed(11));
  EXPECT_EQ(ScreenAt({5 * 32, 240}), Packed(12));
  EXPECT_EQ(ScreenAt({799, 455}), Packed(13));
}

TEST_F(TerrainDrawing, PicturesOfTheWrongSizeOrMissingAreNotDrawn) {
  // TSML has a picture only 100 rows high and TGON has none at all.
  const TestMapView view(64, {MakeTerrainPiece("TSML"_cc), MakeTerrainPiece("TGON"_cc)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          FramesPicture("TSML"_cc, {320, 100}, 1, 2)});
  MapView& map = TheMapView();
  map.SetTerrainCellPiece({10, 0}, 1);
  map.SetTerrainCellPiece({20, 0}, 2);
  // A colour to recognise untouched pixels by: a cell that is not drawn leaves it standing.
  FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0x1234);
  map.DrawTerrain(kView);
  EXPECT_EQ(ScreenAt({0, 0}), Packed(1));
  EXPECT_EQ(ScreenAt({330, 0}), 0x1234);
  EXPECT_EQ(ScreenAt({650, 0}), 0x1234);
  EXPECT_EQ(map.LoadTerrainPieceImage(1), nullptr);
}

// As a damaged saved map could have it.
TEST_F(TerrainDrawing, AFrameBeyondThePictureIsNotDrawn) {
  const TestMapView view(64, {Animated("TWAV"_cc, 2)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          FramesPicture("TWAV"_cc, kOneCell, 2, 20)});
  MapView& map = TheMapView();
  map.SetTerrainCellPiece({0, 0}, 1);
  // The picture has two frames, 480 rows; frame 8 would start at row 1920.
  map.TerrainCellAt(0, 0).frame = 8;
  FillPixels(SurfaceLock(TheDisplay(), kScreen).Pixels(), 0x1234);
  map.DrawTerrain(kView);
  EXPECT_EQ(ScreenAt({0, 0}), 0x1234);
  EXPECT_EQ(ScreenAt({320, 0}), Packed(1));
}

TEST_F(TerrainDrawing, OwnFramesFollowTheirDelaysAndLargePiecesChangeTogether) {
  const TestMapView view(64, {Animated("TWAV"_cc, 2, TerrainPieceSize::kTwoByTwo)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          FramesPicture("TWAV"_cc, {640, 480}, 2, 20)});
  MapView& map = TheMapView();
  map.SetTerrainCellPiece({0, 0}, 1);
  // Laying the piece may mark the map as dirty, which would hide whether the animation did.
  map.ClearDirtyRects();

  map.AnimateTerrainCells();
  EXPECT_EQ(map.DirtyRects().size(), 1u);
  // One rectangle covers all four cells of the piece, its 480 rows cut to the view's 456.
  EXPECT_EQ(map.DirtyRects()[0], (Rect{0, 0, 640, 456}));
  map.DrawTerrain(kView);
  EXPECT_EQ(ScreenAt({0, 0}), Packed(21));
  EXPECT_EQ(ScreenAt({400, 300}), Packed(21));

  map.ClearDirtyRects();
  // Frame 1 is showing, so its own delay of 500 ms counts, not the 300 of frame 0: nothing may
  // change at 499, and the next millisecond brings frame 0 back.
  Advance(499);
  map.AnimateTerrainCells();
  EXPECT_FALSE(map.IsDirty());
  Advance(1);
  map.AnimateTerrainCells();
  EXPECT_TRUE(map.IsDirty());
  map.DrawTerrain(kView);
  EXPECT_EQ(ScreenAt({400, 300}), Packed(20));

  map.SetMapViewOption(false);
  map.ClearDirtyRects();
  // Longer than either delay, so only the option can be what holds the animation still.
  Advance(1000);
  map.AnimateTerrainCells();
  EXPECT_FALSE(map.IsDirty());
}

TEST_F(TerrainDrawing, SharedWaterGoesOutAndBackEveryFifthOfASecond) {
  const TestMapView view(64, {Animated("TSEA"_cc, TerrainPiece::kSharedCycle)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          FramesPicture("TSEA"_cc, kOneCell, 4, 30)});
  MapView& map = TheMapView();
  map.SetTerrainCellPiece({0, 0}, 1);
  std::vector<int> shown;
  for (int step = 0; step < 13; ++step) {
    map.AnimateTerrainCells();
    map.DrawTerrain(kView);
    shown.push_back(ScreenAt({0, 0}) == Packed(30)   ? 0
                    : ScreenAt({0, 0}) == Packed(31) ? 1
                    : ScreenAt({0, 0}) == Packed(32) ? 2
                    : ScreenAt({0, 0}) == Packed(33) ? 3
                                                     : -1);
    // The two waits make 201 ms, just past a fifth of a second. A step taken at 100 ms would make
    // `shown` skip a frame.
    Advance(100);
    map.AnimateTerrainCells();  // Too soon to change anything.
    Advance(101);
  }
  // After 1, 2, 3, 2 twice over come 1, 0, 0, 1, 0, so the order is no plain bounce between the
  // first frame and the last.
  EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 2, 1, 2, 3, 2, 1, 0, 0, 1, 0}));
}

TEST_F(TerrainDrawing, TheBudgetEvictsThePictureDrawnLongestAgo) {
  const TestMapView view(64, {MakeTerrainPiece("TTWO"_cc)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          FramesPicture("TTWO"_cc, kOneCell, 1, 2)});
  MapView& map = TheMapView();
  // Room for one picture at a byte a pixel, 76,800 bytes. Nothing is drawn in this test, so no
  // kept pixels add to the count.
  map.SetTerrainImageBudget(320 * 240);
  ASSERT_NE(map.LoadTerrainPieceImage(0), nullptr);
  EXPECT_EQ(map.GetTerrainImageBytes(), 320 * 240);
  ASSERT_NE(map.LoadTerrainPieceImage(1), nullptr);
  EXPECT_EQ(map.GetTerrainPieceImage(0), nullptr);
  EXPECT_EQ(map.GetTerrainImageBytes(), 320 * 240);

  // One byte short, even the picture that was held a moment ago can no longer be had.
  map.SetTerrainImageBudget(320 * 240 - 1);
  EXPECT_EQ(map.LoadTerrainPieceImage(1), nullptr);
}

// A picture keeps its pixels for the last three lights it was drawn in, and pays for them from the
// budget; without room it is still drawn right.
TEST_F(TerrainDrawing, KeptPixelsComeFromTheBudget) {
  const TestMapView view(64, {}, {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 77)});
  const TestSprites sprites({});
  MapView& map = TheMapView();
  std::array<Rgb, kPaletteSize> colours{};
  for (int code = 0; code < kPaletteSize; ++code) colours[code] = TerrainTestColour(code);
  const LightingPalettes palettes = MakeTerrainPalettes(colours, PixelFormat::k565);
  constexpr int kCodes = 320 * 240;
  // A kept pixel takes two bytes where a code takes one, so a picture with three lights kept comes
  // to 76,800 + 3 x 153,600 = 537,600 bytes.
  constexpr int kPixels = 2 * kCodes;

  using enum LightingPalette;
  // Going back to kDay adds nothing, as its pixels are still kept. From kFlash on three lights are
  // held, and each new one replaces the light drawn longest ago: kEarlyDusk takes the place of
  // kNight, not of kDay, which was drawn again since.
  const struct {
    LightingPalette light;
    std::int64_t bytes;
  } steps[] = {{kDay, kCodes + kPixels},           {kNight, kCodes + 2 * kPixels},
               {kDay, kCodes + 2 * kPixels},       {kFlash, kCodes + 3 * kPixels},
               {kEarlyDusk, kCodes + 3 * kPixels}, {kNight, kCodes + 3 * kPixels},
               {kDay, kCodes + 3 * kPixels}};
  // The second budget holds the codes and only half a set of pixels, so the count must stay at
  // kCodes while the colours still come out right.
  for (const int budget : {64 << 20, kCodes + kPixels / 2}) {
    map.SetTerrainImageBudget(budget);
    for (const auto& [light, bytes] : steps) {
      TheSpriteBank().SetLightingPalette(light);
      map.DrawTerrain(kView);
      EXPECT_EQ(ScreenAt({700, 400}), palettes[light][77]) << ToIndex(light) << ", " << budget;
      EXPECT_EQ(map.GetTerrainImageBytes(), budget == kCodes + kPixels / 2 ? kCodes : bytes)
          << ToIndex(light);
    }
  }
}

// Pixels take the room of pixels that have not been drawn for a while, and never a picture's.
TEST_F(TerrainDrawing, PixelsMakeRoomOnlyFromPixelsDrawnLongAgo) {
  const TestMapView view(64, {MakeTerrainPiece("TTWO"_cc)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 1),
                          FramesPicture("TTWO"_cc, kOneCell, 1, 2)});
  const TestSprites sprites({});
  MapView& map = TheMapView();
  constexpr int kCodes = 320 * 240;
  const auto showOnly = [&](int slot) {
    // Six cells, at tiles 0, 10 and 20 across and 0 and 10 down, cover the whole view, so the
    // other piece is not drawn at all.
    for (int x = 0; x < 30; x += 10) {
      for (int y = 0; y < 20; y += 10) map.SetTerrainCellPiece({x, y}, slot);
    }
    map.DrawTerrain(kView);
    EXPECT_EQ(ScreenAt({700, 400}), Packed(slot + 1));
  };
  for (const bool aged : {false, true}) {
    // Enough for the codes of both pictures and one set of pixels: 1 + 1 + 2. The second pass
    // relies on a fresh start here, since the first ends with 4 x kCodes held and yet 3 x kCodes
    // is expected once slot 0 is drawn.
    map.SetTerrainImageBudget(4 * kCodes);
    map.AnimateTerrainCells();
    showOnly(0);
    EXPECT_EQ(map.GetTerrainImageBytes(), 3 * kCodes);
    if (aged) {
      Advance(kTerrainAgeingMs);
      map.AnimateTerrainCells();
    }
    showOnly(1);
    ASSERT_NE(map.GetTerrainPieceImage(0), nullptr);
    // Pixels drawn just now are not given up, so slot 1 goes without any; once aged, they make way
    // for its own. The total is the same in both cases, and slot 0 keeps its picture.
    EXPECT_EQ(map.GetTerrainPieceImage(0)->shown.size(), aged ? 0 : 1);
    EXPECT_EQ(map.GetTerrainPieceImage(1)->shown.size(), aged ? 1 : 0);
    EXPECT_EQ(map.GetTerrainImageBytes(), 4 * kCodes);
  }
}

// Out of sight the ground is grey, and darker at night; the light itself is a palette.
TEST_F(TerrainDrawing, LightAndShroudChooseThePalette) {
  const TestMapView view(64, {}, {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 77)});
  const TestSprites sprites({});
  Component<PathGrid>::Create(Size{64, 64});
  FogOfWar& fog = Component<FogOfWar>::Create(true, false);
  // Sight reaches 4 tiles round tile 5, 5, whose middle is read below; the other pixel read, 700,
  // 400, lies in tile 21, 16, well outside.
  fog.RevealSightAreaPending({{5, 5}, 4});
  fog.UpdateShroudPieces({0, 0, 64, 64});

  std::array<Rgb, kPaletteSize> colours{};
  for (int code = 0; code < kPaletteSize; ++code) colours[code] = TerrainTestColour(code);
  const LightingPalettes palettes = MakeTerrainPalettes(colours, PixelFormat::k565);
  using enum LightingPalette;
  // Out of sight there are only two greys: early dusk still takes the day's, late dusk already the
  // night's.
  const struct {
    LightingPalette light;
    LightingPalette inSight;
    LightingPalette outOfSight;
  } cases[] = {{kDay, kDay, kGrey},
               {kNight, kNight, kDarkGrey},
               {kEarlyDusk, kEarlyDusk, kGrey},
               {kLateDusk, kLateDusk, kDarkGrey}};
  for (const auto& [light, inSight, outOfSight] : cases) {
    TheSpriteBank().SetLightingPalette(light);
    TheMapView().DrawTerrain(kView);
    EXPECT_EQ(ScreenAt({5 * 32 + 16, 5 * 24 + 12}), palettes[inSight][77]) << ToIndex(light);
    EXPECT_EQ(ScreenAt({700, 400}), palettes[outOfSight][77]) << ToIndex(light);
  }
  // Were these colours equal, the checks above could not tell one palette from the other.
  EXPECT_NE(palettes[kNight][77], palettes[kDay][77]);
  EXPECT_NE(palettes[kDarkGrey][77], palettes[kGrey][77]);

  Component<FogOfWar>::Destroy();
  Component<PathGrid>::Destroy();
}

TEST_F(TerrainDrawing, PiecesOfOneArchiveShareTheFirstColourTable) {
  IndexedBitmap odd;
  odd.picture = {kOneCell, Bytes(320 * 240, 5)};
  // The picture's own table is all white, so white on the screen would show that it had been used.
  odd.colours.fill({255, 255, 255});
  const TestMapView view(64, {MakeTerrainPiece("TODD"_cc)},
                         {FramesPicture(kDefaultTerrainPiece, kOneCell, 1, 5),
                          {"TODD.BMP", EncodeIndexedBitmap(odd)}});
  MapView& map = TheMapView();
  // Slot 0 has to be loaded first, because its colour table is the one that slot 1 then takes
  // over.
  ASSERT_NE(map.LoadTerrainPieceImage(0), nullptr);
  ASSERT_NE(map.LoadTerrainPieceImage(1), nullptr);
  EXPECT_EQ(map.GetTerrainPieceImage(1)->palettes, map.GetTerrainPieceImage(0)->palettes);
  map.SetTerrainCellPiece({0, 0}, 1);
  map.DrawTerrain(kView);
  EXPECT_EQ(ScreenAt({0, 0}), Packed(5));
}

}  // namespace
}  // namespace kv
