// Slanted lines, and lines whose colour changes along their length.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <tuple>
#include <utility>

#include "display/drawing/painter.h"

namespace kv {
namespace {

constexpr int kColourRunWeight = 7;

// A line from its left end, or from its upper end when it is vertical. It takes one step for each
// pixel of its longer axis, and moves along the other only when a whole pixel has added up. Any
// step can be worked out directly, so a line costs no more than its visible part.
class Line {
 public:
  Line(Point a, Point b) {
    if (std::tie(b.x, b.y) < std::tie(a.x, a.y)) std::swap(a, b);
    start_ = a;
    width_ = std::int64_t{b.x} - a.x;
    height_ = std::abs(std::int64_t{b.y} - a.y);
    down_ = b.y >= a.y ? 1 : -1;
  }

  std::int64_t Length() const { return std::max(width_, height_); }

  Point At(std::int64_t step) const {
    return {static_cast<int>(start_.x + Share(width_, step)),
            static_cast<int>(start_.y + down_ * Share(height_, step))};
  }

  // The first and the last step at which the longer axis lies within the bounds.
  std::pair<std::int64_t, std::int64_t> StepsAcross(const Rect& bounds) const {
    std::int64_t first = std::int64_t{bounds.x} - start_.x;
    std::int64_t count = bounds.width;
    if (height_ > width_) {
      const int nearEdge = down_ > 0 ? bounds.y : bounds.Bottom() - 1;
      first = down_ * (std::int64_t{nearEdge} - start_.y);
      count = bounds.height;
    }
    return {std::max<std::int64_t>(first, 0), std::min(first + count - 1, Length())};
  }

 private:
  // Unsigned, because both factors can take all of 32 bits.
  std::int64_t Share(std::uint64_t extent, std::uint64_t step) const {
    return static_cast<std::int64_t>(extent * step / static_cast<std::uint64_t>(Length()));
  }

  Point start_;
  std::int64_t width_ = 0;
  std::int64_t height_ = 0;
  int down_ = 1;
};

// The colour's weight at each pixel of a rising strip.
std::span<const int> GlowWeights(GlowPattern pattern) {
  static constexpr std::array kShort{2, 4, 6, 8, 10, 12, 14, 16};
  static constexpr std::array kMedium{1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 16};
  static constexpr std::array kLong{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  switch (pattern) {
    case GlowPattern::kShort: return kShort;
    case GlowPattern::kMedium: return kMedium;
    case GlowPattern::kLong: return kLong;
  }
  return {};
}

// A strip that starts before the bounds but reaches them is not cut: it starts at their edge.
Point PushInside(Point start, bool vertical, int length, const Rect& bounds) {
  int& along = vertical ? start.y : start.x;
  const int nearEdge = vertical ? bounds.y : bounds.x;
  if (std::int64_t{along} + length >= nearEdge) along = std::max(along, nearEdge);
  return start;
}

// At full weight the colour is written as it is, lowest green bit and all.
Pixel Paint(auto codec, Pixel colour, Pixel under, int weight) {
  return weight == kFullWeight ? colour : codec.Mix(colour, under, weight);
}

}  // namespace

bool Painter::WalkLine(SurfaceId surface, Point from, Point to, auto paint) {
  const auto target = OpenTarget(surface);
  if (!target) return false;

  const Line line(from, to);
  const Rect bounds = CutToClipRect(target->Bounds());
  const auto steps = line.StepsAcross(bounds);
  WithPixelFormat(screen_.GetPixelFormat(), [&](auto codec) {
    for (std::int64_t step = steps.first; step <= steps.second; ++step) {
      const Point point = line.At(step);
      if (bounds.Contains(point)) paint(codec, (*target)[point], line, step);
    }
  });
  return true;
}

bool Painter::PaintLine(SurfaceId surface, Point from, Point to, int weight) {
  if (from == to) return PaintPixel(surface, from, weight);
  return WalkLine(surface, from, to, [&](auto codec, Pixel& pixel, const Line&, std::int64_t) {
    pixel = Paint(codec, colour_, pixel, weight);
  });
}

bool Painter::DrawLine(SurfaceId surface, Point from, Point to) {
  return PaintLine(surface, from, to, kFullWeight);
}

bool Painter::DrawLineRgb(SurfaceId surface, Point from, Point to, Rgb colour) {
  SetDrawColourRgb(colour);
  return DrawLine(surface, from, to);
}

bool Painter::DrawBlendedLine(SurfaceId surface, Point from, Point to) {
  return PaintLine(surface, from, to, kHalfWeight);
}

bool Painter::DrawColourRunLine(SurfaceId surface, Point from, Point to, Rgb first, Rgb second,
                                bool translucent) {
  if (from == to) return DrawPixelRgb(surface, from, first);
  const int weight = translucent ? kColourRunWeight : kFullWeight;
  return WalkLine(surface, from, to,
                  [&](auto codec, Pixel& pixel, const Line& line, std::int64_t step) {
                    const Rgb colour = ColourBetween(first, second, step, line.Length());
                    pixel = Paint(codec, codec.Pack(colour), pixel, weight);
                  });
}

bool Painter::DrawGlowStrip(SurfaceId surface, Point start, GlowDirection direction,
                            GlowOrientation orientation, GlowPattern pattern, Pixel colour) {
  const auto target = OpenTarget(surface);
  if (!target) return false;

  const std::span<const int> weights = GlowWeights(pattern);
  const int length = static_cast<int>(weights.size());
  const bool vertical = orientation == GlowOrientation::kVertical;
  if (surface == kScreen) start = PushInside(start, vertical, length, target->Bounds());
  if (HasClipRect()) start = PushInside(start, vertical, length, clip_);

  const Rect strip = Rect::At(start, vertical ? Size{1, length} : Size{length, 1});
  const BlitArea visible = ClipBlitToBounds(CutToClipRect(target->Bounds()), {strip, {}});
  int i = vertical ? visible.source.y : visible.source.x;
  WithPixelFormat(screen_.GetPixelFormat(), [&](auto codec) {
    ForEachPixel(target->Part(visible.target), [&](Pixel& pixel) {
      const int weight = weights[direction == GlowDirection::kRising ? i : length - 1 - i];
      pixel = Paint(codec, colour, pixel, weight);
      ++i;
    });
  });
  return true;
}

}  // namespace kv
