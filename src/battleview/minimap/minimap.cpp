// The minimap's layers of ground: the terrain, the frame of the view and the two masks of the fog.
#include "battleview/minimap/minimap.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>

#include "battleview/fog/fog_grey.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap_state.h"
#include "display/display_system.h"
#include "display/pixel_format.h"
#include "scenario/chunk.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

namespace surface_id {
inline constexpr SurfaceId kBase{108};
inline constexpr SurfaceId kPanelFrame{110};
inline constexpr SurfaceId kPanelBack{515};
inline constexpr SurfaceId kChunkPicture{430};
}  // namespace surface_id

// Classes 5 to 7 are accepted and give extents up to 512 tiles, but PixelAlong() has no pixels for
// them, so no ground is painted.
constexpr int kLargestSizeClass = 7;
constexpr int kTilesPerClass = 64;

// In the order in which they are loaded and released.
constexpr std::array kLayerSurfaces{
    surface::kMinimapTerrain,    surface::kMinimapViewport,      surface::kMinimapStructures,
    surface::kMinimapUnits,      surface::kMinimapSiteIcons,     surface::kMinimapColourMarkers,
    surface::kMinimapUnexplored, surface::kMinimapOutOfSight,    surface_id::kBase,
    surface_id::kPanelFrame,     surface::kMinimapEditorMarkers, surface_id::kPanelBack};

// Shared by all the functions below. Those that update or draw a layer refuse to run until
// `created` is set. SetMinimapLayout() and MinimapPixelOf() do not test it and rely on `extent`
// being set already.
MinimapState minimap;

// Along one axis: the pixel of the tile so far into a rectangle that starts at `first`, or none
// for a tile that the size class leaves out. The two largest classes show only some tiles.
std::optional<int> PixelAlong(int sizeClass, int first, int index) {
  // Each case brings the full extent of its class down to 128 pixels: 64 tiles at two pixels each,
  // 128 at one, then two tiles of every three, one of every two, and two of every five.
  switch (sizeClass) {
    case 0: return 2 * (first + index);
    case 1: return first + index;
    case 2:
      if (index % 3 == 2) return std::nullopt;
      // Starting from 0, tiles 3 and 4 land on pixels 2 and 3, and tile 5 is left out.
      return 2 * first / 3 + index / 3 * 2 + index % 3;
    case 3:
      if (index % 2 == 1) return std::nullopt;
      return first / 2 + index / 2;
    case 4:
      // Tiles 0, 3, 5 and 8 land on pixels 0, 1, 2 and 3. `first` plays no part here, so an area
      // of this class has to start at tile 0.
      if (index % 5 == 0) return index / 5 * 2;
      if (index % 5 == 3) return index / 5 * 2 + 1;
      return std::nullopt;
    default: return std::nullopt;
  }
}

// Calls `paint(tile, pixels)` for each tile of the area that has pixels of its own.
void ForEachShownTile(int sizeClass, const CellRect& tiles, auto paint) {
  const int size = sizeClass == 0 ? 2 : 1;
  for (int row = 0; row < tiles.height; ++row) {
    const std::optional<int> y = PixelAlong(sizeClass, tiles.y, row);
    // A row without a pixel is passed over before any of its columns are looked at.
    if (!y) continue;
    for (int column = 0; column < tiles.width; ++column) {
      if (const std::optional<int> x = PixelAlong(sizeClass, tiles.x, column)) {
        paint(Cell{tiles.x + column, tiles.y + row}, Rect{*x, *y, size, size});
      }
    }
  }
}

// The masks look at every tile that the first four classes show; larger maps get none.
void ForEachMaskedTile(auto paint) {
  if (minimap.sizeClass > 3) return;
  ForEachShownTile(minimap.sizeClass, {0, 0, minimap.extent, minimap.extent}, paint);
}

// The size of the view's frame in minimap pixels, looked up by screen width and map extent. A 1024
// wide screen on a 128 tile map gives 32 by 26. Any other width uses the last row, and any other
// extent, such as 320, the last column.
Size ViewportFrameSize(int screenWidth, int extent) {
  constexpr std::array<std::array<Size, 4>, 4> kFrames{{
      {{{100, 82}, {50, 40}, {33, 26}, {25, 20}}},
      {{{80, 65}, {40, 32}, {26, 21}, {20, 16}}},
      {{{64, 52}, {32, 26}, {21, 17}, {16, 13}}},
      {{{50, 38}, {25, 19}, {16, 12}, {12, 9}}},
  }};
  const int screen = screenWidth == 1600   ? 0
                     : screenWidth == 1280 ? 1
                     : screenWidth == 1024 ? 2
                                           : 3;
  const int map = extent == 64 ? 0 : extent == 128 ? 1 : extent == 192 ? 2 : 3;
  return kFrames[screen][map];
}

// The results are pixels in the given format, so they hold only for that format and must be packed
// again when the display changes to another.
MinimapColours PackColours(PixelFormat format) {
  const auto pack = [format](Rgb colour) { return PackColour(format, colour); };
  constexpr std::array<Rgb, kMinimapColourCount - 1> kSides{{{255, 0, 0},
                                                             {0, 0, 255},
                                                             {0, 255, 0},
                                                             {160, 0, 250},
                                                             {0, 0, 0},
                                                             {208, 140, 52},
                                                             {100, 70, 70}}};
  constexpr std::array<Rgb, kMinimapColourCount - 1> kLightSides{{{255, 132, 141},
                                                                  {94, 105, 252},
                                                                  {79, 165, 79},
                                                                  {188, 118, 227},
                                                                  {77, 73, 54},
                                                                  {255, 171, 71},
                                                                  {120, 100, 100}}};
  MinimapColours colours;
  for (std::size_t i = 0; i < kSides.size(); ++i) {
    colours.side[i] = pack(kSides[i]);
    colours.lightSide[i] = pack(kLightSides[i]);
  }
  colours.transparent = pack({255, 0, 255});
  colours.viewport = pack({0, 255, 0});
  colours.busyUnit = pack({200, 200, 200});
  colours.markedBuilding = pack({250, 250, 250});
  colours.mineCorner = {pack({193, 193, 44}), pack({192, 201, 255}), pack({39, 178, 165}),
                        pack({139, 139, 139})};
  colours.unexplored = pack({0, 0, 0});
  colours.editorMarker = pack({100, 100, 250});
  return colours;
}

}  // namespace

MinimapState& TheMinimap() { return minimap; }

// Multiplies before it divides, since in whole numbers tile / extent would be 0 for every tile
// within the extent. The extent must not be zero; CreateMinimap() sets it to 64 or more.
Point MinimapPixelOf(Cell tile) {
  return {tile.x * kMinimapSize.width / minimap.extent,
          tile.y * kMinimapSize.height / minimap.extent};
}

// Holds the surface's lock for as long as the object lives. If the lock fails, `pixels_` stays
// empty, and the caller has to test the layer before drawing, because Fill() uses it unchecked.
// With `fromBase` the layer starts as a copy of the base picture, which wipes what it showed
// before.
MinimapLayer::MinimapLayer(SurfaceId surface, bool fromBase)
    : surface_(surface), pixels_(TheDisplay().LockDisplaySurface(surface)) {
  if (pixels_ && fromBase) CopyPixels(minimap.base, *pixels_);
}

MinimapLayer::~MinimapLayer() {
  if (pixels_) TheDisplay().UnlockDisplaySurface(surface_);
}

// Clipped to the minimap, so callers may pass rectangles that reach over its edge.
void MinimapLayer::Fill(const Rect& area, Pixel colour) const {
  FillPixels(pixels_->Part(area.Intersection(Rect::At({}, kMinimapSize))), colour);
}

void MinimapLayer::Square(Point corner, int size, Pixel colour) const {
  // A square near the edge is pushed inwards whole and not cut: with size 3, the last corner
  // allowed is limit - 3. The size must not exceed the limit, as std::clamp needs its bounds in
  // order.
  const auto inside = [size](int at, int limit) { return std::clamp(at, 0, limit - size); };
  Fill({inside(corner.x, kMinimapSize.width), inside(corner.y, kMinimapSize.height), size, size},
       colour);
}

bool CreateMinimap(int sizeClass, Point screenPosition) {
  // A second call keeps the first size class and screen position; DestroyMinimap() has to come
  // between to change them.
  if (minimap.created) return true;
  DisplaySystem& display = TheDisplay();
  for (const SurfaceId surface : kLayerSurfaces) {
    if (!display.EnsureSurfaceLoaded(surface)) return false;
  }
  // This lock is kept until DestroyMinimap(), because `minimap.base` points into the surface and
  // layers are copied from it.
  const std::optional<PixelView> base = display.LockDisplaySurface(surface_id::kBase);
  if (!base) return false;
  minimap.sizeClass = std::clamp(sizeClass, 0, kLargestSizeClass);
  // Class 2 gives 192 tiles. This must be set before SetMinimapLayout(), which picks the frame
  // size by it.
  minimap.extent = kTilesPerClass * (minimap.sizeClass + 1);
  minimap.base = *base;
  SetMinimapLayout();
  minimap.created = true;
  minimap.screenPosition = screenPosition;
  return true;
}

bool DestroyMinimap() {
  DisplaySystem& display = TheDisplay();
  if (!minimap.created) return true;
  // The base is unlocked before its surface is released. Clearing the view afterwards keeps a
  // repeated call from unlocking it twice.
  if (!minimap.base.Bounds().IsEmpty()) display.UnlockDisplaySurface(surface_id::kBase);
  minimap.base = {};
  for (const SurfaceId surface : kLayerSurfaces) {
    // A failed release leaves `created` set, so a later call goes through the surfaces again.
    if (!display.ReleaseDisplaySurface(surface)) return false;
  }
  minimap.created = false;
  return true;
}

void SetMinimapLayout() {
  const DisplaySystem& display = TheDisplay();
  minimap.viewport = ViewportFrameSize(display.GetDisplayWidth(), minimap.extent);
  minimap.colours = PackColours(display.GetPixelFormat());
}

namespace {

// Where in which piece's picture a tile's ground is drawn.
struct TileSample {
  int slot = 0;
  Cell inPiece;

  // Packs the slot above bit 16, the row into bits 8 to 15 and the column into the lowest 8: slot
  // 3, column 1, row 2 gives 197121. Keys stay distinct while column and row are below 256 and the
  // slot below 65536.
  std::uint32_t Key() const {
    return static_cast<std::uint32_t>(slot) << 16 | static_cast<std::uint32_t>(inPiece.y) << 8 |
           static_cast<std::uint32_t>(inPiece.x);
  }
};

// A piece's picture is two terrain cells wide and two high, and the variant names the quadrant
// that a map cell shows. The remainder places the tile within its cell; the right and lower
// quadrants add one cell's length to that.
TileSample SampleOf(Cell tile) {
  const MapView& view = TheMapView();
  const TerrainQuadrant quadrant = view.GetTerrainCellVariantAt(tile);
  const bool right =
      quadrant == TerrainQuadrant::kTopRight || quadrant == TerrainQuadrant::kBottomRight;
  const bool lower =
      quadrant == TerrainQuadrant::kBottomLeft || quadrant == TerrainQuadrant::kBottomRight;
  return {view.GetTerrainPieceIndexAt(tile),
          {tile.x % kTerrainCellTiles + (right ? kTerrainCellTiles : 0),
           tile.y % kTerrainCellTiles + (lower ? kTerrainCellTiles : 0)}};
}

Pixel AverageColourOf(const TileSample& sample) {
  constexpr Pixel kNoPicture = 0xFFFF;
  const TerrainImage* image = TheMapView().LoadTerrainPieceImage(sample.slot);
  if (image == nullptr) return kNoPicture;
  const Rect source = Rect::At(TileToWorldPixel(sample.inPiece), kTileSize);
  // A tile that is only partly inside the picture counts as having none, since the loops below
  // read its full rows and columns.
  if (source.Intersection(Rect::At({}, image->picture.size)) != source) return kNoPicture;

  const Palette& palette = (*image->palettes)[LightingPalette::kDay];
  return WithPixelFormat(TheDisplay().GetPixelFormat(), [&](auto codec) {
    Channels sum;
    for (int y = source.y; y < source.Bottom(); ++y) {
      for (const std::uint8_t code : image->picture.Row(y).subspan(source.x, source.width)) {
        // Palette entries are packed pixels. They are split before adding, because sums of packed
        // values would carry from one channel into the next. The mean is rounded down.
        const Channels colour = codec.Split(palette[code]);
        sum.red += colour.red;
        sum.green += colour.green;
        sum.blue += colour.blue;
      }
    }
    const int count = source.width * source.height;
    return codec.Join({sum.red / count, sum.green / count, sum.blue / count});
  });
}

}  // namespace

// The daylight colours of the tile's picture, averaged. The minimap does not follow the light.
Pixel GetTileAverageColour(Cell tile) { return AverageColourOf(SampleOf(tile)); }

bool UpdateMinimapTerrain(std::optional<CellRect> tiles) {
  if (!minimap.created || !HasMapView()) return false;
  // The layer keeps its old pixels, so painting part of the map leaves the rest as it was.
  const MinimapLayer layer(surface::kMinimapTerrain, false);
  if (!layer) return false;
  CellRect area{0, 0, minimap.extent, minimap.extent};
  // Class 4 is always painted whole, because PixelAlong() counts its pixels from the map's corner
  // whatever the area's start.
  if (tiles && minimap.sizeClass != 4) {
    const MapView& view = TheMapView();
    area = *tiles;
    // Cuts the area at the map's right and lower edges. One that starts beyond them gets a width
    // or height of zero or less, and nothing is painted.
    area.width = std::min(area.Right(), view.GetMapWidthTiles()) - area.x;
    area.height = std::min(area.Bottom(), view.GetMapHeightTiles()) - area.y;
  }
  // A large map repeats the same few parts of its pieces many thousand times, so each part is
  // averaged once in a painting. Between paintings a piece's picture may change, so none is kept.
  std::unordered_map<std::uint32_t, Pixel> averages;
  ForEachShownTile(minimap.sizeClass, area, [&](Cell tile, const Rect& pixels) {
    const TileSample sample = SampleOf(tile);
    // One lookup both finds and inserts. A new entry holds a placeholder until the next line fills
    // it; the fallback colour of a missing picture is remembered in the same way.
    const auto [known, added] = averages.try_emplace(sample.Key());
    if (added) known->second = AverageColourOf(sample);
    layer.Fill(pixels, known->second);
  });
  return true;
}

bool SetMinimapViewport(Cell viewCentre) {
  if (!minimap.created) return false;
  const Size frame = minimap.viewport;
  const Point centre = MinimapPixelOf(viewCentre);
  // Pushes the frame back inside along one axis, leaving a free pixel at the far end: a frame 32
  // long starts at kMinimapSize.width - 33 at the latest.
  const auto place = [](int start, int length) {
    start = std::max(start, 0);
    return start + length > kMinimapSize.width - 1
               ? start - (start + length - kMinimapSize.width + 1)
               : start;
  };
  const Point corner{place(centre.x - frame.width / 2, frame.width),
                     place(centre.y - frame.height / 2, frame.height)};

  const MinimapLayer layer(surface::kMinimapViewport, false);
  if (!layer) return false;
  const Pixel colour = minimap.colours.viewport;
  // Wipes the frame drawn last time before the new one goes in.
  layer.Fill(Rect::At({}, kMinimapSize), minimap.colours.transparent);
  layer.Fill({corner.x, corner.y, frame.width, 1}, colour);
  layer.Fill({corner.x, corner.y + frame.height - 1, frame.width, 1}, colour);
  // The sides leave out the first and last rows, which the horizontal edges have drawn already: a
  // frame 38 high gets sides of 36.
  layer.Fill({corner.x, corner.y + 1, 1, frame.height - 2}, colour);
  layer.Fill({corner.x + frame.width - 1, corner.y + 1, 1, frame.height - 2}, colour);
  return true;
}

bool DrawMinimapUnexploredMask() {
  if (!minimap.created) return false;
  const MinimapLayer layer(surface::kMinimapUnexplored);
  if (!layer) return false;
  // Having no fog is a success: no tile is darkened.
  if (!HasFogOfWar()) return true;
  const FogOfWar& fog = TheFogOfWar();
  ForEachMaskedTile([&](Cell tile, const Rect& pixels) {
    if (!fog.IsFogTileExplored(tile)) layer.Fill(pixels, minimap.colours.unexplored);
  });
  return true;
}

// Out of sight, the ground beneath is shown in grey.
bool DrawMinimapOutOfSightMask() {
  if (!minimap.created) return false;
  const MinimapLayer layer(surface::kMinimapOutOfSight);
  // The grey is worked out from the terrain layer's present pixels, so UpdateMinimapTerrain() has
  // to run first when the ground has changed.
  const MinimapLayer terrain(surface::kMinimapTerrain, false);
  if (!layer || !terrain) return false;
  if (!HasFogOfWar()) return true;
  const FogOfWar& fog = TheFogOfWar();
  const FogGreyTable& greys = GetFogGreyTable(TheDisplay().GetPixelFormat());
  ForEachMaskedTile([&](Cell tile, const Rect& pixels) {
    if (fog.IsFogTileRevealed(tile)) return;
    // The same clipped rectangle is taken from both layers, so that each ground pixel is paired
    // with the mask pixel over it.
    const Rect inside = pixels.Intersection(Rect::At({}, kMinimapSize));
    ForEachPixelPair(ConstPixelView(terrain.Pixels().Part(inside)), layer.Pixels().Part(inside),
                     [&](Pixel ground, Pixel& shown) { shown = greys[ground][0]; });
  });
  return true;
}

void RefreshMinimapOnScreen() {
  if (minimap.created) {
    TheDisplay().InvalidateDisplayRect(Rect::At(minimap.screenPosition, kMinimapSize));
  }
}

// The terrain with the sites over it, as 24-bit rows from the top, blue first.
bool WriteMinimapChunk(BinaryFile& file) {
  if (!minimap.created) return false;
  DisplaySystem& display = TheDisplay();
  if (!display.EnsureSurfaceLoaded(surface_id::kChunkPicture)) return false;
  const Rect whole = Rect::At({}, kMinimapSize);
  // The terrain goes first and covers whatever the surface held; the keyed copy then adds the
  // sites and lets the ground show between them. Both copies are done before the surface is locked
  // for reading.
  display.BlitSurfaceAt(surface::kMinimapTerrain, whole, surface_id::kChunkPicture, {});
  display.BlitSurfaceKeyedAt(surface::kMinimapSiteIcons, whole, surface_id::kChunkPicture, {});

  Bytes payload;
  {
    const MinimapLayer picture(surface_id::kChunkPicture, false);
    // The size check guarantees that the payload is exactly three bytes for each minimap pixel.
    // Nothing has been written to the file if this fails.
    if (!picture || picture.Pixels().Extent() != kMinimapSize) return false;
    payload.reserve(std::size_t{3} * kMinimapSize.width * kMinimapSize.height);
    WithPixelFormat(display.GetPixelFormat(), [&](auto codec) {
      ForEachPixel(ConstPixelView(picture.Pixels()), [&](Pixel pixel) {
        const Rgb colour = codec.Unpack(pixel);
        payload.insert(payload.end(), {colour.blue, colour.green, colour.red});
      });
    });
  }
  return WriteChunkBytes(file, kMinimapChunkTag, payload);
}

}  // namespace kv
