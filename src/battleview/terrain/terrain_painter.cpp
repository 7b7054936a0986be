#include "battleview/terrain/terrain_painter.h"

#include <algorithm>
#include <array>
#include <string>

#include "battleview/dirty_region.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_camera.h"
#include "battleview/terrain/terrain_map.h"
#include "core/archives/xcr_manager.h"
#include "core/enums.h"
#include "display/display_system.h"
#include "display/pixel_format.h"
#include "sprites/graphics/pixel_blends.h"
#include "sprites/sprite_bank.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

// Which of the four pictures of the common water cycle each step shows: out, back and out again.
constexpr std::array<int, kSharedCycleSteps> kSharedCycle{0, 1, 2, 3, 2, 1, 2, 3, 2, 1, 0, 0, 1};

// The editor's grid stops above the bottom panel.
constexpr int kLowestGridRow = 450;

constexpr CellRect kAllCells{0, 0, TerrainMap::kMaxCells, TerrainMap::kMaxCells};

constexpr Cell FirstTileOf(Cell terrainCell) {
  return {terrainCell.x * kTerrainCellTiles, terrainCell.y * kTerrainCellTiles};
}

constexpr Size PiecePixels(TerrainPieceSize size) {
  const Size cells = ExtentOf(size);
  return {cells.width * kTerrainCellPixels.width, cells.height * kTerrainCellPixels.height};
}

constexpr int FramesIn(const TerrainPiece& piece) {
  if (!piece.animated) return 1;
  if (piece.frameCount == TerrainPiece::kSharedCycle) return kSharedCycleFrames;
  return std::max<int>(piece.frameCount, 1);
}

constexpr int FrameShown(const TerrainCell& cell, int sharedStep) {
  if (!cell.animated) return 0;
  return cell.frameCount == TerrainPiece::kSharedCycle ? kSharedCycle[sharedStep] : cell.frame;
}

constexpr Point QuadrantCorner(TerrainQuadrant quadrant) {
  using enum TerrainQuadrant;
  return {quadrant == kTopRight || quadrant == kBottomRight ? kTerrainCellPixels.width : 0,
          quadrant == kBottomLeft || quadrant == kBottomRight ? kTerrainCellPixels.height : 0};
}

// The grey that ground out of sight takes under the present light.
constexpr LightingPalette OutOfSight(LightingPalette light) {
  return ToIndex(light) % 2 == 1 ? LightingPalette::kDarkGrey : LightingPalette::kGrey;
}

LightingPalette PresentLight() {
  return HasSpriteBank() ? TheSpriteBank().GetLightingPalette() : LightingPalette::kDay;
}

void Convert(const IndexedPicture& picture, const Palette& palette, Point source,
             PixelView target) {
  for (int y = 0; y < target.Height(); ++y) {
    const ByteSpan codes = picture.Row(source.y + y).subspan(source.x, target.Width());
    const std::span<Pixel> row = target.Row(y);
    for (std::size_t x = 0; x < codes.size(); ++x) row[x] = palette[codes[x]];
  }
}

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

std::int64_t PictureBytes(const IndexedPicture& picture) {
  return std::int64_t{picture.size.width} * picture.size.height;
}

// What an image costs of the budget: its codes, and its pixels under each light that it keeps.
std::int64_t ImageBytes(const TerrainImage& image) {
  return PictureBytes(image.picture) *
         (1 + static_cast<std::int64_t>(image.shown.size() * sizeof(Pixel)));
}

}  // namespace

LightingPalettes MakeTerrainPalettes(const std::array<Rgb, kPaletteSize>& colours,
                                     PixelFormat format) {
  LightingPalettes palettes{};
  WithPixelFormat(format, [&](auto codec) {
    using enum LightingPalette;
    for (std::size_t code = 0; code < colours.size(); ++code) {
      const Pixel plain = codec.Pack(colours[code]);
      const Pixel night = TintPixelBlue(codec, DarkenPixel(codec, plain, 5), 3);
      palettes[kDay][code] = plain;
      palettes[kDim][code] = DarkenPixel(codec, plain, 6);
      palettes[kFlash][code] = LightenPixel(codec, plain, 6);
      palettes[kNight][code] = night;
      palettes[kEarlyDusk][code] = TintPixelRed(codec, DarkenPixel(codec, plain, 7), 3);
      palettes[kLateDusk][code] =
          TintPixelBlue(codec, TintPixelRed(codec, DarkenPixel(codec, plain, 6), 2), 2);
      palettes[kGrey][code] = GreyPixel(codec, plain);
      palettes[kDarkGrey][code] = GreyPixel(codec, night);
    }
  });
  return palettes;
}

void TerrainPainter::DrawTerrain(const Rect& clip) {
  const Rect view = camera_.GetViewRect();
  const Rect area = clip.Intersection(Rect::At({}, view.Extent()));
  if (area.IsEmpty()) return;
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  const PixelView pixels = screen.Pixels().Part(view);

  const Cell origin = camera_.GetViewOrigin();
  const Cell first{origin.x / kTerrainCellTiles, origin.y / kTerrainCellTiles};
  const Cell last{(origin.x + camera_.GetViewWidthTiles()) / kTerrainCellTiles,
                  (origin.y + camera_.GetViewHeightTiles()) / kTerrainCellTiles};
  const CellRect cells{first.x, first.y, last.x - first.x + 1, last.y - first.y + 1};
  ForEachCell(Overlap(cells, kAllCells), [&](Cell at) {
    const TerrainCell& cell = terrain_.TerrainCellAt(at.x, at.y);
    Point source = QuadrantCorner(cell.variant);
    source.y += FrameShown(cell, sharedStep_) * PiecePixels(cell.size).height;
    const Point corner = TileToWorldPixel(FirstTileOf(at) - origin);
    const Rect target = Rect::At(corner, kTerrainCellPixels).Intersection(area);
    if (target.IsEmpty()) return;
    DrawTerrainPieceRect(pixels, {cell.slot, source + (target.TopLeft() - corner), target,
                                  PiecePixels(cell.size).height});
  });
}

// The picture's palette is chosen for the light, and for each tile that the shroud covers whole.
void TerrainPainter::DrawTerrainPieceRect(PixelView view, const PieceArea& area) {
  TerrainImage* image = LoadImage(area.slot);
  if (image == nullptr) return;
  // A damaged map may ask for a frame that the picture lacks: only what it has is drawn.
  const Rect inView = area.target.Intersection(view.Bounds());
  const Point wanted = area.source + (inView.TopLeft() - area.target.TopLeft());
  const Rect source =
      Rect::At(wanted, inView.Extent()).Intersection(Rect::At({}, image->picture.size));
  if (source.IsEmpty()) return;
  const Rect target = Rect::At(inView.TopLeft() + (source.TopLeft() - wanted), source.Extent());

  const LightingPalette light = PresentLight();
  const LightingPalette grey = OutOfSight(light);
  const Point originPixels = camera_.GetViewOriginPixels();
  const Rect world = target.Moved(originPixels);
  ShroudState fog = ShroudState::kInSight;
  if (HasFogOfWar() && TheFogOfWar().IsShroudEnabled()) {
    fog = TheFogOfWar().GetShroudRectState(world);
  }

  // Only a tile whose fog cell is wholly covered is grey here; at the edge of sight the shroud's
  // pieces grey the rest. So a small rectangle out of sight is drawn as the whole view draws it.
  if (fog == ShroudState::kInSight) {
    PaintPicture(*image, light, source.TopLeft(), view.Part(target));
  } else {
    const Cell firstTile = WorldPixelToTile(world.TopLeft());
    const Cell lastTile = WorldPixelToTile({world.Right() - 1, world.Bottom() - 1});
    ForEachCell(CellRect{firstTile.x, firstTile.y, lastTile.x - firstTile.x + 1,
                         lastTile.y - firstTile.y + 1},
                [&](Cell tile) {
                  const Rect part = Rect::At(TileToWorldPixel(tile), kTileSize).Intersection(world);
                  const bool covered = TheFogOfWar().IsShroudCellCovered(tile);
                  const Point from = source.TopLeft() + (part.TopLeft() - world.TopLeft());
                  PaintPicture(*image, covered ? grey : light, from,
                               view.Part(part.Moved(-originPixels)));
                });
  }

  if (!gridVisible_) return;
  if (source.y % area.frameHeight == 0)
    std::ranges::fill(view.Row(target.y).subspan(target.x, target.width), 0);
  if (source.x == 0) {
    for (int y = target.y; y < target.Bottom() && y <= kLowestGridRow; ++y) view[{target.x, y}] = 0;
  }
}

// A picture without room for its pixels is converted as it is drawn.
void TerrainPainter::PaintPicture(TerrainImage& image, LightingPalette light, Point source,
                                  PixelView target) {
  const ConstPixelView shown = ShownPixels(image, light);
  if (shown.Width() == 0) {
    Convert(image.picture, (*image.palettes)[light], source, target);
    return;
  }
  CopyPixels(shown.Part(Rect::At(source, target.Extent())), target);
}

// Makes the picture's pixels under the light the first time it is drawn in it, in place of those
// of the light drawn longest ago once it keeps as many as it may. Empty if there is no room.
ConstPixelView TerrainPainter::ShownPixels(TerrainImage& image, LightingPalette light) {
  ++drawCount_;
  const auto found =
      std::ranges::find(image.shown, light, [](const ShownTerrain& kept) { return kept.light; });
  if (found != image.shown.end()) {
    found->lastDrawn = drawCount_;
    return found->pixels.View();
  }
  const std::int64_t bytes = PictureBytes(image.picture) * std::int64_t{sizeof(Pixel)};
  if (image.shown.size() == kShownLights) {
    const auto oldest = std::ranges::min_element(image.shown, {}, &ShownTerrain::lastDrawn);
    usedBytes_ -= bytes;
    image.shown.erase(oldest);
  }
  if (!MakeRoomForPixels(bytes)) return {};
  usedBytes_ += bytes;
  ShownTerrain& made =
      image.shown.emplace_back(ShownTerrain{light, PixelBuffer(image.picture.size), drawCount_});
  Convert(image.picture, (*image.palettes)[light], {}, made.pixels.View());
  return made.pixels.View();
}

const TerrainImage* TerrainPainter::LoadTerrainPieceImage(int slot) { return LoadImage(slot); }

TerrainImage* TerrainPainter::LoadImage(int slot) {
  if (const auto found = images_.find(slot); found != images_.end()) {
    found->second.age = 0;
    return &found->second;
  }
  std::optional<IndexedBitmap> bitmap = ReadTerrainBitmap(slot);
  if (!bitmap) return nullptr;
  const std::int64_t bytes = PictureBytes(bitmap->picture);
  if (!MakeRoomFor(bytes)) return nullptr;
  std::shared_ptr<const LightingPalettes> palettes = PalettesFor(slot, *bitmap);
  usedBytes_ += bytes;
  return &(images_[slot] = {std::move(bitmap->picture), std::move(palettes), 0, {}});
}

const TerrainImage* TerrainPainter::GetTerrainPieceImage(int slot) const {
  const auto found = images_.find(slot);
  return found == images_.end() ? nullptr : &found->second;
}

// The picture must be as wide as the piece and hold all its frames, one below the other.
std::optional<IndexedBitmap> TerrainPainter::ReadTerrainBitmap(int slot) const {
  const TerrainMap::LoadedPiece* loaded = terrain_.GetTerrainPiece(slot);
  if (loaded == nullptr) return std::nullopt;
  const TerrainPiece& piece = loaded->piece;
  const std::optional<Bytes> file =
      TheArchives().ReadWholeEntry(loaded->definition.archive, piece.tag.Text() + ".BMP");
  if (!file) return std::nullopt;
  std::optional<IndexedBitmap> bitmap = DecodeIndexedBitmap(*file);
  const Size size = PiecePixels(piece.size);
  if (!bitmap || bitmap->picture.size.width != size.width ||
      bitmap->picture.size.height < size.height * FramesIn(piece)) {
    return std::nullopt;
  }
  return bitmap;
}

// A piece of an archive's common palette shares the palettes of the first of them to be loaded.
std::shared_ptr<const LightingPalettes> TerrainPainter::PalettesFor(int slot,
                                                                    const IndexedBitmap& bitmap) {
  const TerrainPieceInfo& definition = terrain_.GetTerrainPiece(slot)->definition;
  std::shared_ptr<const LightingPalettes>& palettes =
      definition.ownPalette ? ownPalettes_[slot] : groupPalettes_[definition.paletteGroup];
  if (!palettes) {
    palettes = std::make_shared<const LightingPalettes>(
        MakeTerrainPalettes(bitmap.colours, TheDisplay().GetPixelFormat()));
  }
  return palettes;
}

// The picture drawn longest ago goes first, and of those the lowest slot.
bool TerrainPainter::MakeRoomFor(std::int64_t bytes) {
  while (usedBytes_ + bytes > budgetBytes_) {
    if (images_.empty()) return false;
    const auto oldest = std::ranges::max_element(images_, [](const auto& one, const auto& other) {
      return one.second.age < other.second.age;
    });
    usedBytes_ -= ImageBytes(oldest->second);
    images_.erase(oldest);
  }
  return true;
}

// Pixels are only a quicker way to draw, so they never take a picture's place, nor that of pixels
// drawn in the present ageing period: pictures that take turns in a full budget would otherwise
// convert themselves whole on every frame.
bool TerrainPainter::MakeRoomForPixels(std::int64_t bytes) {
  while (usedBytes_ + bytes > budgetBytes_) {
    TerrainImage* oldest = nullptr;
    for (auto& [slot, image] : images_) {
      if (image.age > 0 && !image.shown.empty() && (!oldest || image.age > oldest->age)) {
        oldest = &image;
      }
    }
    if (oldest == nullptr) return false;
    usedBytes_ -= ImageBytes(*oldest) - PictureBytes(oldest->picture);
    oldest->shown.clear();
  }
  return true;
}

void TerrainPainter::LoadTerrainCellImages() {
  const CellRect map{0, 0, TerrainCellsFor(camera_.GetMapWidthTiles()),
                     TerrainCellsFor(camera_.GetMapHeightTiles())};
  ForEachCell(Overlap(map, kAllCells), [&](Cell at) {
    TerrainCell& cell = terrain_.TerrainCellAt(at.x, at.y);
    static_cast<void>(LoadTerrainPieceImage(cell.slot));
    if (const TerrainMap::LoadedPiece* loaded = terrain_.GetTerrainPiece(cell.slot)) {
      cell.animated = loaded->piece.animated;
      cell.frameCount = loaded->piece.frameCount;
    }
    cell.frame = 0;
    cell.nextFrameTime = 0;
  });
}

void TerrainPainter::SetTerrainImageBudget(int bytes) {
  budgetBytes_ = bytes;
  usedBytes_ = 0;
  images_.clear();
}

void TerrainPainter::SetTileGridVisible(bool visible) {
  gridVisible_ = visible;
  dirty_.InvalidateMapView();
}

void TerrainPainter::AnimateTerrainCells() {
  if (Component<DisplaySystem>::Exists() && TheDisplay().IsDisplaySuspended()) return;
  const std::uint32_t now = Now();
  AgeTerrainImages(now);
  if (!animated_) return;
  const bool sharedStepped = StepSharedCycle(now);

  // From one cell before the view, where a large piece that reaches into it begins.
  const Cell origin = camera_.GetViewOrigin();
  const Cell first{std::max(0, origin.x / kTerrainCellTiles - 1),
                   std::max(0, origin.y / kTerrainCellTiles - 1)};
  const Cell last{(origin.x + camera_.GetViewWidthTiles()) / kTerrainCellTiles,
                  (origin.y + camera_.GetViewHeightTiles()) / kTerrainCellTiles};
  const CellRect cells{first.x, first.y, last.x - first.x + 1, last.y - first.y + 1};
  ForEachCell(Overlap(cells, kAllCells), [&](Cell at) { AnimateCell(at, sharedStepped, now); });
}

void TerrainPainter::AgeTerrainImages(std::uint32_t now) {
  if (!nextAgeing_) nextAgeing_ = now + kTerrainAgeingMs;
  if (now < *nextAgeing_) return;
  for (auto& [slot, image] : images_) ++image.age;
  nextAgeing_ = now + kTerrainAgeingMs;
}

bool TerrainPainter::StepSharedCycle(std::uint32_t now) {
  if (nextSharedStep_ && now <= *nextSharedStep_) return false;
  nextSharedStep_ = now + kSharedCycleStepMs;
  sharedStep_ = (sharedStep_ + 1) % kSharedCycleSteps;
  return true;
}

// Only the first cell of a piece keeps its time; the others are given its frame.
void TerrainPainter::AnimateCell(Cell at, bool sharedStepped, std::uint32_t now) {
  TerrainCell& cell = terrain_.TerrainCellAt(at.x, at.y);
  if (!cell.animated || cell.variant != TerrainQuadrant::kTopLeft) return;
  if (cell.frameCount == TerrainPiece::kSharedCycle) {
    if (sharedStepped) InvalidatePieceAt(at, cell);
    return;
  }
  if (cell.nextFrameTime != 0 && now < cell.nextFrameTime) return;
  cell.frame =
      cell.frameCount == 0 ? 0 : static_cast<std::uint8_t>((cell.frame + 1) % cell.frameCount);
  const TerrainMap::LoadedPiece* loaded = terrain_.GetTerrainPiece(cell.slot);
  const std::uint32_t delay = loaded ? loaded->piece.frameDelays[cell.frame] : 0;
  cell.nextFrameTime = now + delay;
  InvalidatePieceAt(at, cell);

  const Size extent = ExtentOf(cell.size);
  ForEachCell(Overlap({at.x, at.y, extent.width, extent.height}, kAllCells), [&](Cell sibling) {
    if (sibling != at) terrain_.TerrainCellAt(sibling.x, sibling.y).frame = cell.frame;
  });
}

void TerrainPainter::InvalidatePieceAt(Cell at, const TerrainCell& first) {
  const Point corner = TileToWorldPixel(FirstTileOf(at) - camera_.GetViewOrigin());
  dirty_.InvalidateMapRect(Rect::At(corner, PiecePixels(first.size)), Merge::kYes);
}

}  // namespace kv
