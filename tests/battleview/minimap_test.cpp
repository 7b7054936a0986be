/*
 * Builds the minimap's layers from small maps and reads their pixels back: terrain, viewport
 * frame, fog masks, units, buildings and editor markers, and also the preview written to a file.
 * CreateMinimap comes first; the calls tried before it, or after DestroyMinimap, report failure.
 * On a 64-tile map a tile is a block of 2 by 2 pixels, so tile {10, 40} starts at pixel {20, 80}.
 * The object grid, path grid, fog and side slots are shared, so the tests that set them up also
 * take them down.
 */
#include "battleview/minimap/minimap.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "battle/battle_state.h"
#include "battleview/fog/fog_grey.h"
#include "battleview/fog_of_war.h"
#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "sprites/object_grid.h"
#include "sprites/objects/unit_map_object.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PixelCodec<PixelFormat::k565> kCodec;
// What an empty pixel reads in the mask, frame, unit, building and marker layers. The terrain
// layer reads 0 until it is painted.
constexpr Pixel kMagenta = 0xF81F;
constexpr Pixel kGreen = 0x07E0;
constexpr SurfaceId kBase{108};

TestDisplaySetup MinimapSurfaces() {
  TestDisplaySetup setup;
  // Surface 430 is the one that the preview test holds locked to make a write fail.
  for (const int number : {94, 95, 96, 97, 98, 105, 106, 107, 108, 110, 282, 515, 430}) {
    setup.surfaces.push_back({.id = SurfaceId{number}, .size = kMinimapSize, .keyed = true});
  }
  return setup;
}

Pixel Colour(int code) { return kCodec.Pack(TerrainTestColour(code)); }

// The grass is one colour; the stripes are two, half and half in every tile.
std::vector<TestEntry> Pictures() {
  return {
      MakeTerrainPicture(kDefaultTerrainPiece, {320, 240}, [](Point) { return 40; }),
      MakeTerrainPicture("TSTR"_cc, {320, 240}, [](Point at) { return at.x % 32 < 16 ? 41 : 75; })};
}

class Minimap : public testing::Test {
 protected:
  Minimap() {
    EXPECT_TRUE(TheDisplay().EnsureSurfaceLoaded(kBase));
    FillPixels(SurfaceLock(TheDisplay(), kBase).Pixels(), kMagenta);
    // Piece 1 covers tiles 10 to 19, which are pixels 20 to 39. Piece 2 covers pixels 40 to 59 and
    // has no picture.
    TheMapView().SetTerrainCellPiece({10, 0}, 1);
    TheMapView().SetTerrainCellPiece({20, 0}, 2);
  }
  ~Minimap() override {
    // This succeeds even when the test has destroyed the minimap already. Only some tests create
    // the fog, so it is looked for first.
    EXPECT_TRUE(DestroyMinimap());
    if (HasFogOfWar()) Component<FogOfWar>::Destroy();
    Component<PathGrid>::Destroy();
  }

  static Pixel LayerAt(SurfaceId layer, Point point) { return TestDisplay::PixelAt(layer, point); }

  DisplayBench bench_{MinimapSurfaces()};
  TestMapView view_{64, {MakeTerrainPiece("TSTR"_cc), MakeTerrainPiece("TNON"_cc)}, Pictures()};
  PathGrid& paths_ = Component<PathGrid>::Create(Size{64, 64});
};

TEST_F(Minimap, EachTileOfASmallMapIsABlockOfItsMeanColour) {
  EXPECT_FALSE(UpdateMinimapTerrain());
  ASSERT_TRUE(CreateMinimap(0, {600, 450}));
  ASSERT_TRUE(UpdateMinimapTerrain());
  // The mean is taken channel by channel; averaging the packed values would let the bits of one
  // channel run into the next.
  const Channels one = kCodec.Split(Colour(41));
  const Channels other = kCodec.Split(Colour(75));
  const Pixel mean = kCodec.Join(
      {(one.red + other.red) / 2, (one.green + other.green) / 2, (one.blue + other.blue) / 2});
  EXPECT_EQ(LayerAt(surface::kMinimapTerrain, {0, 0}), Colour(40));
  EXPECT_EQ(LayerAt(surface::kMinimapTerrain, {19, 19}), Colour(40));
  for (const Point pixel : {Point{20, 0}, Point{21, 1}, Point{39, 19}}) {
    EXPECT_EQ(LayerAt(surface::kMinimapTerrain, pixel), mean);
  }
  EXPECT_EQ(GetTileAverageColour({12, 3}), mean);
  EXPECT_EQ(LayerAt(surface::kMinimapTerrain, {40, 0}), 0xFFFF);  // It has no picture.
  EXPECT_EQ(LayerAt(surface::kMinimapTerrain, {127, 127}), Colour(40));
}

// A picture whose every tile has a colour of its own, so that a tile painted from another part
// of its piece, or from another piece, shows.
TEST(MinimapOfVariedGround, EveryTileIsPaintedWithItsOwnMean) {
  DisplayBench bench(MinimapSurfaces());
  const TestMapView view(
      64, {MakeTerrainPiece("TSTR"_cc)},
      {MakeTerrainPicture(kDefaultTerrainPiece, {320, 240},
                          [](Point at) { return 20 + at.x / 32 + at.y / 24 * 10 + at.x % 3; }),
       MakeTerrainPicture("TSTR"_cc, {320, 240},
                          [](Point at) { return 130 + at.x / 32 + at.y / 24 * 10; })});
  for (const Cell cell : {Cell{0, 0}, Cell{5, 2}, Cell{13, 9}}) {
    TheMapView().SetTerrainCellPiece(cell, 1);
  }
  ASSERT_TRUE(CreateMinimap(0, {}));
  ASSERT_TRUE(UpdateMinimapTerrain());
  std::set<Pixel> colours;
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      const Pixel shown = TestDisplay::PixelAt(surface::kMinimapTerrain, {2 * x, 2 * y});
      ASSERT_EQ(shown, GetTileAverageColour({x, y})) << x << ", " << y;
      colours.insert(shown);
    }
  }
  // Gives the comparison above its worth: with only a few colours, a tile painted from the wrong
  // place could match by chance.
  EXPECT_GT(colours.size(), 100u);
  EXPECT_TRUE(DestroyMinimap());
}

// Larger maps leave tiles out: of every three the third on a 192-tile map, every second on a
// 256-tile one. Each pixel shows the tile that it stands for.
TEST(MinimapOfVariedGround, LargerMapsShowTheirChosenTiles) {
  struct Case {
    int tiles;
    int sizeClass;
    // Gives the pixel for a tile, or -1 for a tile that is left out. With 192 tiles, tile 4 goes
    // to 1 * 2 + 1 = 3 and tile 190 to 127; with 256, tile 254 goes to 127. Both maps thus fill
    // the same 128 pixels.
    int (*pixelOf)(int);
  };
  const Case cases[] = {
      {192, 2, [](int tile) { return tile % 3 == 2 ? -1 : tile / 3 * 2 + tile % 3; }},
      {256, 3, [](int tile) { return tile % 2 == 1 ? -1 : tile / 2; }},
  };
  for (const Case& test : cases) {
    DisplayBench bench(MinimapSurfaces());
    const TestMapView view(test.tiles, {MakeTerrainPiece("TSTR"_cc)},
                           {MakeTerrainPicture(kDefaultTerrainPiece, {320, 240}, [](Point at) {
                             return 20 + at.x / 32 + at.y / 24 * 10;
                           })});
    ASSERT_TRUE(CreateMinimap(test.sizeClass, {}));
    ASSERT_TRUE(UpdateMinimapTerrain());
    for (int tile = 0; tile < test.tiles; ++tile) {
      const int pixel = test.pixelOf(tile);
      if (pixel < 0) continue;
      // The diagonal moves both coordinates together and the top row only x, so a mistake in one
      // axis can't be hidden by the other.
      ASSERT_EQ(TestDisplay::PixelAt(surface::kMinimapTerrain, {pixel, pixel}),
                GetTileAverageColour({tile, tile}))
          << test.tiles << " tiles, tile " << tile;
      ASSERT_EQ(TestDisplay::PixelAt(surface::kMinimapTerrain, {pixel, 0}),
                GetTileAverageColour({tile, 0}))
          << test.tiles << " tiles, tile " << tile;
    }
    EXPECT_TRUE(DestroyMinimap());
  }
}

TEST_F(Minimap, AChangedAreaIsPaintedAlone) {
  ASSERT_TRUE(CreateMinimap(0, {}));
  // The area counts in tiles: this one is pixels 20 and 21. Pixel 22 belongs to the next tile of
  // the same piece and must stay unpainted.
  ASSERT_TRUE(UpdateMinimapTerrain(CellRect{10, 0, 1, 1}));
  EXPECT_EQ(LayerAt(surface::kMinimapTerrain, {0, 0}), 0);
  EXPECT_NE(LayerAt(surface::kMinimapTerrain, {20, 0}), 0);
  EXPECT_EQ(LayerAt(surface::kMinimapTerrain, {22, 0}), 0);
}

TEST_F(Minimap, TheViewportFrameStaysOnTheMinimap) {
  ASSERT_TRUE(CreateMinimap(0, {}));
  // The view holds 800 / 32 = 25 by 456 / 24 = 19 tiles, and two pixels a tile make the frame 50
  // by 38. It is one pixel thick, so {1, 1} is already empty.
  ASSERT_TRUE(SetMinimapViewport({0, 0}));  // 50 by 38 on a screen 800 wide.
  const auto at = [](Point point) { return LayerAt(surface::kMinimapViewport, point); };
  EXPECT_EQ(at({0, 0}), kGreen);
  EXPECT_EQ(at({49, 0}), kGreen);
  EXPECT_EQ(at({0, 37}), kGreen);
  EXPECT_EQ(at({49, 37}), kGreen);
  EXPECT_EQ(at({50, 0}), kMagenta);
  EXPECT_EQ(at({1, 1}), kMagenta);

  // A frame starting at tile 63 would leave the minimap, so it is pushed back: 77 to 77 + 49 = 126
  // across and 89 to 89 + 37 = 126 down. The earlier frame has to be wiped, which the look at {0,
  // 0} shows.
  ASSERT_TRUE(SetMinimapViewport({63, 63}));
  EXPECT_EQ(at({77, 89}), kGreen);
  EXPECT_EQ(at({126, 126}), kGreen);
  EXPECT_EQ(at({127, 126}), kMagenta);
  EXPECT_EQ(at({0, 0}), kMagenta);
}

TEST_F(Minimap, TheMasksFollowTheFog) {
  ASSERT_TRUE(CreateMinimap(0, {}));
  ASSERT_TRUE(UpdateMinimapTerrain());
  // Without a fog component nothing is hidden, so both masks come out empty.
  ASSERT_TRUE(DrawMinimapUnexploredMask());
  ASSERT_TRUE(DrawMinimapOutOfSightMask());
  EXPECT_EQ(LayerAt(surface::kMinimapUnexplored, {100, 100}), kMagenta);
  EXPECT_EQ(LayerAt(surface::kMinimapOutOfSight, {100, 100}), kMagenta);

  FogOfWar& fog = Component<FogOfWar>::Create(true, true);
  // Tile {10, 10} is explored and in sight, so both masks leave pixel {20, 20} empty. Tile {15,
  // 10} is 5 away, within the explored radius of 6 but outside the sight radius of 3, and gets the
  // grey. Tile {50, 50} was never explored and is black.
  fog.RevealSightArea({{10, 10}, 6});
  fog.RevealSightAreaPending({{10, 10}, 3});
  fog.UpdateShroudPieces({0, 0, 64, 64});  // What the view shows is what the minimap shows.
  fog.UpdateFogPieces({0, 0, 64, 64});
  ASSERT_TRUE(DrawMinimapUnexploredMask());
  ASSERT_TRUE(DrawMinimapOutOfSightMask());
  EXPECT_EQ(LayerAt(surface::kMinimapUnexplored, {20, 20}), kMagenta);
  EXPECT_EQ(LayerAt(surface::kMinimapUnexplored, {100, 100}), 0);
  EXPECT_EQ(LayerAt(surface::kMinimapUnexplored, {101, 101}), 0);
  EXPECT_EQ(LayerAt(surface::kMinimapOutOfSight, {20, 20}), kMagenta);
  // Level 0 is the full grey of the grass colour that the terrain layer has at this pixel.
  const Pixel grey = GetFogGreyTable(PixelFormat::k565)[Colour(40)][0];
  EXPECT_EQ(LayerAt(surface::kMinimapOutOfSight, {30, 20}), grey);
}

TEST_F(Minimap, ThePreviewChunkHoldsTheTerrainInTwentyFourBits) {
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("preview", FileMode::kReplace));
  EXPECT_FALSE(WriteMinimapChunk(file));
  ASSERT_TRUE(CreateMinimap(0, {}));
  ASSERT_TRUE(UpdateMinimapTerrain());
  ASSERT_TRUE(DrawMinimapSiteIcons());
  {
    // The lock makes the write fail. It is released at the end of this block, which the successful
    // write below depends on.
    ASSERT_TRUE(TheDisplay().EnsureSurfaceLoaded(SurfaceId{430}));
    const SurfaceLock busy(TheDisplay(), SurfaceId{430});
    ASSERT_TRUE(busy);
    EXPECT_FALSE(WriteMinimapChunk(file));  // Nothing could be written.
  }
  ASSERT_TRUE(WriteMinimapChunk(file));
  ASSERT_TRUE(file.CloseBinaryFile());

  ASSERT_TRUE(file.OpenBinaryFile("preview", FileMode::kRead));
  // The header is read from the start of the file, so anything left behind by the two failed
  // writes would turn up here in its place.
  const std::optional<ChunkHeader> header = ReadChunkHeader(file);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->tag, kMinimapChunkTag);
  // The length counts the 8 bytes of the header too: 8 + 128 * 128 * 3 = 49160.
  EXPECT_EQ(header->length, 49160u);
  Bytes pixels(49152);
  ASSERT_EQ(file.ReadBinaryFile(pixels), pixels.size());
  const Rgb grass = kCodec.Unpack(Colour(40));
  EXPECT_EQ((Bytes{pixels[0], pixels[1], pixels[2]}), (Bytes{grass.blue, grass.green, grass.red}));
  // Pixel 40 of the first row, at three bytes a pixel, where the piece without a picture begins.
  // Its 0xFFFF has channels of 5, 6 and 5 bits; widened to eight with zeros below, 31 becomes 248
  // and 63 becomes 252.
  const std::size_t noPicture = 3 * 40;
  EXPECT_EQ((Bytes{pixels[noPicture], pixels[noPicture + 1], pixels[noPicture + 2]}),
            (Bytes{248, 252, 248}));
}

TEST_F(Minimap, ASecondCreationKeepsTheFirstAndDestroyingReleasesEveryLayer) {
  ASSERT_TRUE(CreateMinimap(0, {}));
  // Reports success but changes nothing: the frame for tile 63 still ends on pixel 126, as on the
  // 64-tile map.
  EXPECT_TRUE(CreateMinimap(3, {}));
  ASSERT_TRUE(SetMinimapViewport({63, 0}));
  EXPECT_EQ(LayerAt(surface::kMinimapViewport, {126, 0}), kGreen);
  EXPECT_TRUE(DestroyMinimap());
  EXPECT_FALSE(TheDisplay().IsSurfaceLoaded(surface::kMinimapTerrain));
  EXPECT_FALSE(SetMinimapViewport({0, 0}));
}

// A dot for each unit that its side may see, in the side's colour, lighter for its hero.
TEST_F(Minimap, UnitsAreDotsInTheirSidesColours) {
  constexpr FourCc kWalker = "AUTW"_cc;
  TestTypes types;
  types.AddArmy(MakeArmyType(kWalker));
  const TestSprites sprites(
      {{kWalker, {{SpriteAction::kStand, {.frameCount = 1, .frameSize = {4, 4}}}}}});
  Component<ObjectGrid>::Create(64);
  EditSideSlot(0) = {.present = true, .colour = 1};

  // Held by pointer, so that the objects stay where they are when the vectors grow: a placed unit
  // has been given the address of its rules.
  std::vector<std::unique_ptr<UnitMapObject>> shown;
  std::vector<std::unique_ptr<UnitLogicObject>> logic;
  const auto add = [&](Cell cell, bool hero) -> UnitLogicObject& {
    auto& unit = *shown.emplace_back(std::make_unique<UnitMapObject>());
    unit.Init({.code = kWalker});
    auto& rules = *logic.emplace_back(std::make_unique<UnitLogicObject>());
    rules.record.hitPoints = 10;
    rules.record.isHero = hero;
    rules.SetObjectOwner(0);
    unit.PlaceAtTileCentre(cell, &rules);
    return rules;
  };
  add({63, 0}, false);
  add({10, 40}, true);
  add({30, 30}, false).LogicObjectBase::Stow();  // Only the mark of it, as a garrison leaves it.

  ASSERT_TRUE(CreateMinimap(0, {}));
  ASSERT_TRUE(DrawMinimapUnits());
  const auto at = [](Point point) { return LayerAt(surface::kMinimapUnits, point); };
  const Pixel blue = kCodec.Pack({0, 0, 255});
  // Tile {63, 0} is pixels 126 and 127, so the dot fills its tile up to the edge, and 125 belongs
  // to the tile before.
  EXPECT_EQ(at({126, 0}), blue);
  EXPECT_EQ(at({127, 1}), blue);
  EXPECT_EQ(at({125, 0}), kMagenta);
  EXPECT_EQ(at({20, 80}), kCodec.Pack({94, 105, 252}));
  EXPECT_EQ(at({60, 60}), kMagenta);

  EditSideSlot(0) = {};
  // The grid is shut down while the units placed on it are still alive; the vectors free them only
  // at the end of the test.
  TheObjectGrid().ShutdownObjectGrid();
  Component<ObjectGrid>::Destroy();
}

// A building as the minimap sees it: a display object with its rules.
class Structure final : public MapObjectBase {
 public:
  // Init runs here, so a test only has to place the object.
  explicit Structure(FourCc code, MapObjectKind kind = MapObjectKind::kBuilding)
      : MapObjectBase(kind) {
    Init({.code = code});
  }
  void Draw(const Rect&) override {}
  bool Update(int) override { return true; }
  int DepthKey() override { return position.y; }
  // One pixel at the object's position is enough, as nothing here is drawn on the map itself.
  void ComputeScreenRect() override { screenRect = bounds = Rect::At(position, {1, 1}); }
};

// Once seen, a building is remembered, in the colour of the owner that it had then.
TEST_F(Minimap, BuildingsKeepTheColourInWhichTheyWereLastSeen) {
  constexpr FourCc kHall = "BHAL"_cc;
  TestTypes types;
  BuildingType hall = MakeBuildingType(kHall);
  hall.footprint.height = 4;
  types.AddBuilding(hall);
  const TestSprites sprites(
      {{kHall, {{SpriteAction::kStand, {.frameCount = 1, .frameSize = {4, 4}}}}}});
  Component<ObjectGrid>::Create(64);
  EditSideSlot(1) = {.present = true, .colour = 2};
  EditSideSlot(2) = {.present = true, .colour = 3};
  Component<FogOfWar>::Create(true, true);

  Structure shown(kHall);
  BuildingLogicObject rules;
  rules.record.owner = 1;
  // The last row of tiles starts at pixel 126. The mark is four pixels high and would run off the
  // minimap from there, so it is expected at 124 to 127.
  shown.PlaceAtTileCentre({40, 63}, &rules);
  ASSERT_TRUE(CreateMinimap(0, {}));
  // Draws the layer again before reading it, so that a change of owner or visibility made in
  // between can take effect.
  const auto colourAt = [] {
    EXPECT_TRUE(DrawMinimapStructures());
    return LayerAt(surface::kMinimapStructures, {80, 124});
  };
  EXPECT_EQ(colourAt(), kMagenta);  // Never seen.
  shown.visible = true;
  EXPECT_EQ(colourAt(), kCodec.Pack({0, 255, 0}));
  EXPECT_EQ(LayerAt(surface::kMinimapStructures, {83, 127}), kCodec.Pack({0, 255, 0}));
  // The owner changes while the hall is out of sight, so the mark keeps the first owner's green.
  // It turns to the new colour once the hall is visible and drawn again.
  shown.visible = false;
  rules.record.owner = 2;
  EXPECT_EQ(colourAt(), kCodec.Pack({0, 255, 0}));
  shown.visible = true;
  EXPECT_EQ(colourAt(), kCodec.Pack({160, 0, 250}));

  // The hall lives on until the end of the test, so it is taken out of the grid before the grid is
  // destroyed.
  TheObjectGrid().UnlinkObjectFromGridRow(shown);
  EditSideSlot(1) = {};
  EditSideSlot(2) = {};
  Component<ObjectGrid>::Destroy();
}

// The editor's markers: its own, and those whose last letter names a side's colour.
TEST_F(Minimap, TheEditorsMarkersTakeTheirColours) {
  const TestSprites sprites({});
  Component<ObjectGrid>::Create(64);
  // The last letter picks the colour, in either case: g is green, K is black, and Z names none.
  // EEEg is the editor's own marker as well, so it shows in both layers.
  Structure own("EEEg"_cc, MapObjectKind::kDecoration);
  Structure black("DECK"_cc, MapObjectKind::kDecoration);
  Structure plain("DECZ"_cc, MapObjectKind::kDecoration);
  own.PlaceAtTileCentre({5, 5}, nullptr);
  black.PlaceAtTileCentre({20, 20}, nullptr);
  plain.PlaceAtTileCentre({30, 30}, nullptr);
  ASSERT_TRUE(CreateMinimap(0, {}));
  ASSERT_TRUE(DrawMinimapEditorMarkers());
  ASSERT_TRUE(DrawMinimapColourMarkers());
  EXPECT_EQ(LayerAt(surface::kMinimapEditorMarkers, {10, 10}), kCodec.Pack({100, 100, 250}));
  EXPECT_EQ(LayerAt(surface::kMinimapEditorMarkers, {40, 40}), kMagenta);
  // Tile {5, 5} covers pixels 10 and 11 only, so this marker reaches beyond its own tile.
  EXPECT_EQ(LayerAt(surface::kMinimapColourMarkers, {13, 13}), kCodec.Pack({0, 255, 0}));
  EXPECT_EQ(LayerAt(surface::kMinimapColourMarkers, {40, 40}), kCodec.Pack({0, 0, 0}));
  EXPECT_EQ(LayerAt(surface::kMinimapColourMarkers, {60, 60}), kMagenta);

  TheObjectGrid().UnlinkObjectFromGridRow(own);
  TheObjectGrid().UnlinkObjectFromGridRow(black);
  TheObjectGrid().UnlinkObjectFromGridRow(plain);
  Component<ObjectGrid>::Destroy();
}

}  // namespace
}  // namespace kv
