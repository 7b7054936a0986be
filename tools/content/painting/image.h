// A picture while it is being painted, and its way into the game.
#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "display/rgb.h"

namespace kv::content {

using glm::vec2;
using glm::vec3;
using glm::vec4;

// Channels run from 0 to 1, as they are shown.
inline vec3 Tint(Rgb colour) { return vec3(colour.red, colour.green, colour.blue) / 255.0f; }
inline vec3 Tint(unsigned hex) { return vec3(hex >> 16, hex >> 8 & 0xFF, hex & 0xFF) / 255.0f; }

template <class T>
class Grid {
 public:
  explicit Grid(Size size, T fill = {})
      : size_(size), cells_(static_cast<std::size_t>(size.width) * size.height, fill) {}

  Size Extent() const { return size_; }
  Rect Bounds() const { return Rect::At({}, size_); }

  // Beyond the edges lies the nearest cell.
  T& operator[](Point point) { return cells_[IndexOf(point)]; }
  const T& operator[](Point point) const { return cells_[IndexOf(point)]; }

 private:
  std::size_t IndexOf(Point point) const {
    return static_cast<std::size_t>(std::clamp(point.y, 0, size_.height - 1)) * size_.width +
           std::clamp(point.x, 0, size_.width - 1);
  }

  Size size_;
  std::vector<T> cells_;
};

void ForEachPoint(const Rect& area, auto visit) {
  for (int y = area.y; y < area.Bottom(); ++y) {
    for (int x = area.x; x < area.Right(); ++x) visit(Point{x, y});
  }
}

// Red, green, blue and how much of the pixel is covered.
using Image = Grid<vec4>;

void Paste(const Image& picture, Image& sheet, Point corner);

// One under the other; all have the size of the first.
Image Stack(const std::vector<Image>& frames);

// Dithered for the screen's 16 bits, with magenta wherever less than half is covered. A picture of
// at most 256 colours keeps them all in a palette; any other is stored in 5-5-5 words. Either is
// at most two thirds of the size of 24 bits, and shows what the screen can.
Bytes ToBmp(const Image& image);
// The same, but always with a palette: a picture of more colours is cut down to the 256 that
// serve it best, for a large sheet whose size matters more than its last shades.
Bytes ToIndexedBmp(const Image& image);

}  // namespace kv::content
