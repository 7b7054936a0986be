// Filled areas, and the pixels, rows, columns and outlines that are made of them.
#include <algorithm>
#include <cstdint>

#include "display/drawing/painter.h"

namespace kv {
namespace {

// The last pixel is inclusive: x 10 and width 5 give 14. Working in 64 bits keeps an area near the
// limit of int from overflowing.
Point LastPixelOf(const Rect& area) {
  return {ToCoordinate(std::int64_t{area.x} + area.width - 1),
          ToCoordinate(std::int64_t{area.y} + area.height - 1)};
}

}  // namespace

// Without a clip rectangle the area comes back unchanged, not cut to any surface.
Rect Painter::CutToClipRect(const Rect& area) const {
  return HasClipRect() ? area.Intersection(clip_) : area;
}

// With a clip rectangle, a fill keeps within the screen's size on any surface.
Rect Painter::FillableArea(SurfaceId surface, const Rect& area) const {
  // The screen's size says nothing about another surface, so without a clip rectangle such an area
  // is left as it is.
  if (!HasClipRect() && surface != kScreen) return area;
  return CutToClipRect(area).Intersection(screen_.GetDisplayBounds());
}

// Gives the pixels only if they can be written, and otherwise records whether the surface was
// missing or merely not writable.
std::optional<PixelView> Painter::OpenTarget(SurfaceId surface) {
  const auto target = surfaces_.UseSurface(surface);
  if (target && target->IsWritable()) return target->pixels;
  status_.Fail(target ? DisplayError::kLockFailed : DisplayError::kSurfaceNotLoaded);
  return std::nullopt;
}

// Flat fills, single pixels and lines all end here, already clipped by their callers. An empty
// area succeeds before the surface is opened, so drawing out of sight does not fail on a locked
// surface.
bool Painter::PaintArea(SurfaceId surface, const Rect& area, int weight) {
  if (area.IsEmpty()) return true;
  const auto target = OpenTarget(surface);
  if (!target) return false;

  if (weight == kFullWeight) {
    FillPixels(target->Part(area), colour_);
  } else {
    WithPixelFormat(screen_.GetPixelFormat(), [&, colour = colour_](auto codec) {
      ForEachPixel(target->Part(area),
                   [&](Pixel& pixel) { pixel = codec.Mix(colour, pixel, weight); });
    });
  }
  return true;
}

// A single pixel keeps within the screen's size on any surface.
bool Painter::PaintPixel(SurfaceId surface, Point point, int weight) {
  // A point outside the display counts as drawn. The clip rectangle is not consulted for single
  // pixels.
  return !screen_.GetDisplayBounds().Contains(point) ||
         PaintArea(surface, Rect::At(point, {1, 1}), weight);
}

// Both ends are inclusive, hence the added one. From x -3 to x 4 the start moves to 0 and the
// width is 5. A row at y -2 gets a height of -1, so it vanishes instead of sliding onto row 0.
bool Painter::PaintSpan(SurfaceId surface, Point first, Point last, int weight) {
  const Point corner{std::max(first.x, 0), std::max(first.y, 0)};
  const Size size{ToCoordinate(std::int64_t{last.x} - corner.x + 1),
                  ToCoordinate(std::int64_t{last.y} - corner.y + 1)};
  return PaintArea(surface, CutToClipRect(Rect::At(corner, size)), weight);
}

bool Painter::FillRect(SurfaceId surface, const Rect& area) {
  return PaintArea(surface, FillableArea(surface, area), kFullWeight);
}

// The colour stays set afterwards, as in the other calls that take an Rgb, so a later `FillRect`
// uses it too.
bool Painter::FillRectRgb(SurfaceId surface, const Rect& area, Rgb colour) {
  SetDrawColourRgb(colour);
  return FillRect(surface, area);
}

bool Painter::FillTranslucentRect(SurfaceId surface, const Rect& area, Rgb colour, int level) {
  SetDrawColourRgb(colour);
  // Only levels 6 and 10 have weights of their own, with 10 letting more of the background
  // through; any other level is an even mix.
  const int weight = level == 6 || level == 10 ? kFullWeight - level : kHalfWeight;
  return PaintArea(surface, FillableArea(surface, area), weight);
}

bool Painter::FillVerticalGradient(SurfaceId surface, const Rect& area, Rgb top, Rgb bottom) {
  const Rect visible = CutToClipRect(area);
  if (visible.IsEmpty()) return true;
  const auto target = OpenTarget(surface);
  if (!target) return false;

  // Limits the loop to rows that the surface has, however far the requested area extends.
  const Rect rows = visible.Intersection(target->Bounds());
  for (int y = rows.y; y < rows.Bottom(); ++y) {
    // Counts from the top of the whole area, not of its visible part, so clipping does not shift
    // the colours. An area at y 100, 50 high and visible from y 120, starts at step 20 of 50.
    SetDrawColourRgb(ColourBetween(top, bottom, y - area.y, area.height));
    FillPixels(target->Part({rows.x, y, rows.width, 1}), colour_);
  }
  return true;
}

bool Painter::FillTwoBandGradient(SurfaceId surface, const Rect& area, Rgb top, Rgb middle,
                                  Rgb bottom) {
  // An odd height gives its extra row to the lower band: 7 splits into 3 and 4. With a height of 1
  // the upper band is empty, which counts as drawn.
  const Rect upper{area.x, area.y, area.width, area.height / 2};
  const Rect lower{area.x, ToCoordinate(std::int64_t{area.y} + upper.height), area.width,
                   area.height - upper.height};
  return FillVerticalGradient(surface, upper, top, middle) &&
         FillVerticalGradient(surface, lower, middle, bottom);
}

bool Painter::DrawPixel(SurfaceId surface, Point point) {
  return PaintPixel(surface, point, kFullWeight);
}

bool Painter::DrawPixelRgb(SurfaceId surface, Point point, Rgb colour) {
  SetDrawColourRgb(colour);
  return DrawPixel(surface, point);
}

bool Painter::DrawBlendedPixel(SurfaceId surface, Point point) {
  return PaintPixel(surface, point, kHalfWeight);
}

bool Painter::DrawClippedHLine(SurfaceId surface, Point start, int lastX) {
  return PaintSpan(surface, start, {lastX, start.y}, kFullWeight);
}

bool Painter::DrawClippedVLine(SurfaceId surface, Point start, int lastY) {
  return PaintSpan(surface, start, {start.x, lastY}, kFullWeight);
}

bool Painter::DrawBlendedHLine(SurfaceId surface, Point start, int lastX) {
  return PaintSpan(surface, start, {lastX, start.y}, kHalfWeight);
}

bool Painter::DrawBlendedVLine(SurfaceId surface, Point start, int lastY) {
  return PaintSpan(surface, start, {start.x, lastY}, kHalfWeight);
}

bool Painter::DrawTopLeftEdges(SurfaceId surface, const Rect& area) {
  const Point last = LastPixelOf(area);
  return DrawClippedHLine(surface, area.TopLeft(), last.x) &&
         DrawClippedVLine(surface, area.TopLeft(), last.y);
}

// Covers the full right column and bottom row, so the top right and bottom left corners are shared
// with `DrawTopLeftEdges`.
bool Painter::DrawBottomRightEdges(SurfaceId surface, const Rect& area) {
  const Point last = LastPixelOf(area);
  return DrawClippedVLine(surface, {last.x, area.y}, last.y) &&
         DrawClippedHLine(surface, {area.x, last.y}, last.x);
}

bool Painter::DrawRectOutline(SurfaceId surface, const Rect& area) {
  return DrawTopLeftEdges(surface, area) && DrawBottomRightEdges(surface, area);
}

bool Painter::DrawRectOutlineRgb(SurfaceId surface, const Rect& area, Rgb colour) {
  SetDrawColourRgb(colour);
  return DrawRectOutline(surface, area);
}

// The order decides the two shared corners: they are painted twice and keep `bottomRight`, which
// also remains the drawing colour.
bool Painter::DrawBevelRectRgb(SurfaceId surface, const Rect& area, Rgb topLeft, Rgb bottomRight) {
  SetDrawColourRgb(topLeft);
  if (!DrawTopLeftEdges(surface, area)) return false;
  SetDrawColourRgb(bottomRight);
  return DrawBottomRightEdges(surface, area);
}

}  // namespace kv
