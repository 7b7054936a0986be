// Outlines, as distances in pixels: negative inside, positive outside.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "content/painting/image.h"

namespace kv {
class FontFace;
}

namespace kv::content {

struct Area {
  Area(vec2 from, vec2 to) : low(from), high(to) {}
  Area(const Rect& rect) : low(rect.x, rect.y), high(rect.Right(), rect.Bottom()) {}

  vec2 Centre() const { return (low + high) / 2.0f; }
  vec2 Extent() const { return high - low; }
  Area Inset(float by) const { return {low + by, high - by}; }

  vec2 low;
  vec2 high;
};

struct Shape {
  Area bounds;
  std::function<float(vec2)> distance;
};

Shape Box(Area area, float cornerRadius = 0);
Shape Disc(vec2 centre, float radius);
Shape Polygon(std::vector<vec2> corners);
// A line with round ends through these points.
Shape Stroke(std::vector<vec2> points, float width);

// The band just inside a shape's edge.
Shape Rim(Shape shape, float width);
Shape Grown(Shape shape, float by);
// Clockwise, in whole turns.
Shape Turned(Shape shape, vec2 pivot, float turns);

// One line of text, with the middle of its baseline at `anchor`.
Shape Lettering(FontFace& face, std::string_view text, vec2 anchor, int pixelSize, float tracking);

}  // namespace kv::content
