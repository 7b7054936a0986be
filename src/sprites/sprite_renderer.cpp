/*
 * Draws one cell of a sprite sheet: the sheet is fetched from the bank, the cell is located both
 * on the sheet and on the surface, the area is clipped, and the rows that remain are painted run
 * by run. Clipping to the sheet and to the clip rectangle comes before the surface is locked, so a
 * sprite wholly out of view costs no lock. The image is borrowed from the bank, whose next load
 * may evict it, so nothing between the fetch and the painting may load another sheet.
 */
#include "sprites/sprite_renderer.h"

#include <algorithm>
#include <cstdint>

#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "display/display_system.h"
#include "display/drawing/clipping.h"
#include "sprites/graphics/brush.h"
#include "sprites/graphics/colour_ramps.h"
#include "sprites/graphics/sprite_image.h"
#include "sprites/sprite_bank.h"

namespace kv {
namespace {

constexpr Rect kMenuScreen{0, 0, 800, 600};

// The options hide only what a graphic asks for itself, never what a caller does.
EffectMode AllowedByOptions(EffectMode mode) {
  // A range test, so it counts on the modes from kLight to kYellowTint standing next to each other
  // in EffectMode.
  const bool lighting = mode >= EffectMode::kLight && mode <= EffectMode::kYellowTint;
  if (lighting && TheOptions().lightingEffects == 0) return EffectMode::kHidden;
  if (mode == EffectMode::kShadow && !TheOptions().shadows) return EffectMode::kHidden;
  return mode;
}

Rect DefaultClip() {
  if (!HasMapView()) return kMenuScreen;
  if (TheSpriteBank().IsInScreenMode()) return Rect::At({}, TheDisplay().GetDisplayState().size);
  return Rect::At({}, TheMapView().GetViewRect().Extent());
}

// Pairs the target rectangle with the cell's corner on the sheet. An interface picture has its
// corner at the position; a grid cell has its hotspot there, so position (100, 80) with hotspot
// (20, 50) puts the corner at (80, 30). An interface frame without a picture falls back to the
// grid.
BlitArea LocateCell(const SpriteDraw& draw, const AniActionEntry& header) {
  if (draw.action == SpriteAction::kInterface) {
    if (const std::optional<Rect> picture = InterfacePictureRect(header, draw.frame)) {
      return {Rect::At(draw.position, picture->Extent()), picture->TopLeft()};
    }
  }
  const Rect cell = GridCellRect(header, draw.row, draw.frame);
  // Subtracted in 64 bits, so that extreme positions cannot overflow an int on the way.
  const Point corner{ToCoordinate(std::int64_t{draw.position.x} - header.hotspot.x),
                     ToCoordinate(std::int64_t{draw.position.y} - header.hotspot.y)};
  return {Rect::At(corner, cell.Extent()), cell.TopLeft()};
}

// Interface pictures ignore both the caller's palette and the bank's light. A palette that is no
// lighting palette gives way to the bank's light.
LightingPalette ChooseLighting(const SpriteDraw& draw) {
  if (draw.action == SpriteAction::kInterface) return LightingPalette::kDay;
  if (draw.palette && IsLightingPalette(*draw.palette)) return *draw.palette;
  return TheSpriteBank().GetLightingPalette();
}

// A side's shades stay in the image's palette until another side's replace them.
const Palette& PreparePalette(SpriteImage& image, const SpriteDraw& draw, PixelFormat format) {
  Palette& palette = image.GetPalette(ChooseLighting(draw));
  if (const ColourRamp* ramp = GetPlayerColourRamp(draw.ramp, format)) {
    std::ranges::copy(*ramp, palette.begin() + sprite_code::kFirstSideColour);
  }
  return palette;
}

// Nothing is checked against the target here, so the area must be fully clipped by now. Columns
// arrive as sheet columns: with source.x at 64, a run at 70 is painted from target column 6.
void PaintRows(const SpriteImage& image, Point source, const Brush& brush, PixelView target) {
  image.ForEachRunInRows(source.y, target.Height(), source.x, source.x + target.Width(),
                         [&](int y, RunKind kind, int x, ByteSpan codes) {
                           brush.Paint(kind, codes, {&target.Row(y)[x - source.x], codes.size()});
                         });
}

}  // namespace

void DrawSprite(const SpriteDraw& draw) {
  if (!HasSpriteBank()) return;
  SpriteImage* image = TheSpriteBank().EnsureSpriteActionLoaded(draw.sprite, draw.action);
  if (image == nullptr) return;
  const AniActionEntry& header = TheSpriteBank().GetSpriteActionHeader(draw.sprite, draw.action);

  BlitArea area = ClipBlitToSource(image->Bounds(), LocateCell(draw, header));
  area = ClipBlitToBounds(draw.clip ? *draw.clip : DefaultClip(), area);
  if (area.IsEmpty()) return;
  const SurfaceLock lock(TheDisplay(), draw.surface);
  if (!lock) return;
  // The clip may be the caller's and reach beyond the surface, whose real bounds are known only
  // once it is locked.
  area = ClipBlitToBounds(lock.Pixels().Bounds(), area);

  const PixelFormat format = TheDisplay().GetPixelFormat();
  const Brush brush(format,
                    {.palette = PreparePalette(*image, draw, format),
                     .blendMode = draw.blendMode.value_or(AllowedByOptions(header.blendMode)),
                     .shadowMode = draw.shadowMode.value_or(AllowedByOptions(header.shadowMode)),
                     .fadeOffset = draw.fadeOffset,
                     .glow = draw.glow});
  PaintRows(*image, area.source, brush, lock.Pixels().Part(area.target));
}

}  // namespace kv
