// Drawing on numbered surfaces: copies, fills, lines and their translucent forms.
#pragma once

#include <optional>

#include "display/drawing/clipping.h"
#include "display/surfaces/surface_table.h"

namespace kv {

enum class GlowDirection { kFalling, kRising };  // A rising strip ends in the full colour.
enum class GlowOrientation { kVertical, kHorizontal };
enum class GlowPattern { kShort, kMedium, kLong };  // 8, 12 and 16 pixels.

// Nothing is read or written outside a surface, whatever the coordinates. A drawing that is clipped
// away succeeds; a failure leaves its reason in the display's last error.
class Painter {
 public:
  Painter(DisplayStatus& status, ScreenBuffers& screen, SurfaceTable& surfaces)
      : status_(status), screen_(screen), surfaces_(surfaces) {}

  // One clip rectangle holds for all surfaces. Without a width it is off: SetDrawClipRect({}).
  void SetDrawClipRect(const Rect& clip) { clip_ = clip; }
  Rect GetDrawClipRect() const { return clip_; }
  // Cuts a copy to the screen and the clip rectangle.
  BlitArea ClipToDrawArea(const BlitArea& blit) const;

  // A copy whose source corner lies beyond its surface fails without an error; callers hide
  // pictures that way. Index 0 of an 8-bit source is transparent in all of them.
  bool BlitSurface(SurfaceId source, const Rect& from, SurfaceId target, Point to);
  bool BlitSurfaceKeyed(SurfaceId source, const Rect& from, SurfaceId target, Point to);
  // These two ignore the clip rectangle.
  bool BlitSurfaceAt(SurfaceId source, const Rect& from, SurfaceId target, Point to);
  bool BlitSurfaceKeyedAt(SurfaceId source, const Rect& from, SurfaceId target, Point to);
  // `level` sixteenths of the target show through; at 15 nothing is drawn.
  bool BlitSurfaceBlended(SurfaceId source, const Rect& from, SurfaceId target, Point to,
                          bool keyed, int level);
  // Magenta is skipped, and black darkens the target.
  bool BlitSurfaceShadowed(SurfaceId source, const Rect& from, SurfaceId target, Point to);
  bool DrawAnimationFrame(AnimationId animation, SurfaceId target, Point to, int frame);

  // Operations without a colour use the last one that was set or given.
  void SetDrawColourRgb(Rgb colour) { colour_ = PackColour(screen_.GetPixelFormat(), colour); }

  bool FillRect(SurfaceId surface, const Rect& area);
  bool FillRectRgb(SurfaceId surface, const Rect& area, Rgb colour);
  // `level` sixteenths of the surface show through at 6 and 10; any other level is one half.
  bool FillTranslucentRect(SurfaceId surface, const Rect& area, Rgb colour, int level);
  bool FillVerticalGradient(SurfaceId surface, const Rect& area, Rgb top, Rgb bottom);
  bool FillTwoBandGradient(SurfaceId surface, const Rect& area, Rgb top, Rgb middle, Rgb bottom);

  // Single pixels ignore the clip rectangle.
  bool DrawPixel(SurfaceId surface, Point point);
  bool DrawPixelRgb(SurfaceId surface, Point point, Rgb colour);

  // Lines include both ends. A row or column that ends before it starts draws nothing.
  bool DrawClippedHLine(SurfaceId surface, Point start, int lastX);
  bool DrawClippedVLine(SurfaceId surface, Point start, int lastY);
  bool DrawLine(SurfaceId surface, Point from, Point to);
  bool DrawLineRgb(SurfaceId surface, Point from, Point to, Rgb colour);
  bool DrawRectOutline(SurfaceId surface, const Rect& area);
  bool DrawRectOutlineRgb(SurfaceId surface, const Rect& area, Rgb colour);
  bool DrawBevelRectRgb(SurfaceId surface, const Rect& area, Rgb topLeft, Rgb bottomRight);

  // Half the current colour and half what is there.
  bool DrawBlendedPixel(SurfaceId surface, Point point);
  bool DrawBlendedHLine(SurfaceId surface, Point start, int lastX);
  bool DrawBlendedVLine(SurfaceId surface, Point start, int lastY);
  bool DrawBlendedLine(SurfaceId surface, Point from, Point to);

  // The first colour belongs to the left end, or the upper, whichever point is given first.
  bool DrawColourRunLine(SurfaceId surface, Point from, Point to, Rgb first, Rgb second,
                         bool translucent);
  // Runs down or to the right from `start`, fading into or out of the colour.
  bool DrawGlowStrip(SurfaceId surface, Point start, GlowDirection direction,
                     GlowOrientation orientation, GlowPattern pattern, Pixel colour);

 private:
  struct BlitStyle;

  bool Blit(SurfaceId source, const Rect& from, SurfaceId target, Point to, const BlitStyle& style);

  bool HasClipRect() const { return clip_.width > 0; }
  Rect CutToClipRect(const Rect& area) const;
  Rect FillableArea(SurfaceId surface, const Rect& area) const;
  std::optional<PixelView> OpenTarget(SurfaceId surface);
  bool DrawTopLeftEdges(SurfaceId surface, const Rect& area);
  bool DrawBottomRightEdges(SurfaceId surface, const Rect& area);

  // These paint `weight` sixteenths of the current colour.
  bool PaintArea(SurfaceId surface, const Rect& area, int weight);
  bool PaintPixel(SurfaceId surface, Point point, int weight);
  bool PaintSpan(SurfaceId surface, Point first, Point last, int weight);
  bool PaintLine(SurfaceId surface, Point from, Point to, int weight);

  // Calls `paint(codec, pixel, line, step)` for each pixel of the line that is not clipped.
  bool WalkLine(SurfaceId surface, Point from, Point to, auto paint);

  DisplayStatus& status_;
  ScreenBuffers& screen_;
  SurfaceTable& surfaces_;
  Rect clip_;
  Pixel colour_ = 0;
};

// Sets the clip rectangle for a scope, and puts the one before it back.
class ScopedDrawClip {
 public:
  ScopedDrawClip(Painter& painter, const Rect& clip)
      : painter_(painter), outer_(painter.GetDrawClipRect()) {
    painter.SetDrawClipRect(clip);
  }
  ScopedDrawClip(const ScopedDrawClip&) = delete;
  ~ScopedDrawClip() { painter_.SetDrawClipRect(outer_); }

 private:
  Painter& painter_;
  Rect outer_;
};

}  // namespace kv
