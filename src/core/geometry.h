// Positions and areas: pixels on a surface or the map, and cells of the map's grid.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace kv {

// A position or an offset in pixels.
struct Point {
  int x = 0;
  int y = 0;

  constexpr Point operator+(Point other) const { return {x + other.x, y + other.y}; }
  constexpr Point operator-(Point other) const { return {x - other.x, y - other.y}; }
  constexpr Point operator-() const { return {-x, -y}; }
  constexpr Point& operator+=(Point other) { return *this = *this + other; }
  constexpr Point& operator-=(Point other) { return *this = *this - other; }
  constexpr bool operator==(const Point&) const = default;
  constexpr void Fields(auto& io) { io(x, y); }
};

struct Size {
  int width = 0;
  int height = 0;

  constexpr bool operator==(const Size&) const = default;
  constexpr void Fields(auto& io) { io(width, height); }
};

// An area in pixels. Right() and Bottom() lie just outside it.
struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static constexpr Rect At(Point corner, Size size) {
    return {corner.x, corner.y, size.width, size.height};
  }
  static constexpr Rect FromEdges(int left, int top, int right, int bottom) {
    return {left, top, right - left, bottom - top};
  }

  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
  constexpr Point TopLeft() const { return {x, y}; }
  constexpr Point Centre() const { return {x + width / 2, y + height / 2}; }
  constexpr Size Extent() const { return {width, height}; }
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

  constexpr bool Contains(Point point) const {
    return point.x >= x && point.x < Right() && point.y >= y && point.y < Bottom();
  }
  constexpr bool Overlaps(const Rect& other) const { return !Intersection(other).IsEmpty(); }

  [[nodiscard]] constexpr Rect Moved(Point by) const { return {x + by.x, y + by.y, width, height}; }

  // Worked out in 64 bits, so that clipping is safe whatever a caller or a file supplies.
  [[nodiscard]] constexpr Rect Intersection(const Rect& other) const {
    using Wide = std::int64_t;
    const int left = std::max(x, other.x);
    const int top = std::max(y, other.y);
    const Wide right = std::min(Wide{x} + width, Wide{other.x} + other.width);
    const Wide bottom = std::min(Wide{y} + height, Wide{other.y} + other.height);
    if (right <= left || bottom <= top) return {};
    return {left, top, static_cast<int>(right - left), static_cast<int>(bottom - top)};
  }

  // The smallest rectangle that holds both.
  [[nodiscard]] constexpr Rect Union(const Rect& other) const {
    if (IsEmpty()) return other;
    if (other.IsEmpty()) return *this;
    return FromEdges(std::min(x, other.x), std::min(y, other.y), std::max(Right(), other.Right()),
                     std::max(Bottom(), other.Bottom()));
  }

  constexpr bool operator==(const Rect&) const = default;
  constexpr void Fields(auto& io) { io(x, y, width, height); }
};

// A tile of the map, or an offset in tiles. Stored as two signed 16-bit numbers.
struct Cell {
  static constexpr std::size_t kStoredSize = 4;

  int x = 0;
  int y = 0;

  constexpr Cell operator+(Cell other) const { return {x + other.x, y + other.y}; }
  constexpr Cell operator-(Cell other) const { return {x - other.x, y - other.y}; }
  constexpr Cell& operator+=(Cell other) { return *this = *this + other; }
  constexpr bool operator==(const Cell&) const = default;
  constexpr void Fields(auto& io) {
    io.template Narrow<std::int16_t>(x);
    io.template Narrow<std::int16_t>(y);
  }
};

inline constexpr Cell kNoCell{-1, -1};
inline constexpr Size kTileSize{32, 24};

// A block of cells, such as a building's footprint.
struct CellRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
  constexpr Cell TopLeft() const { return {x, y}; }
  constexpr bool Contains(Cell cell) const {
    return cell.x >= x && cell.x < Right() && cell.y >= y && cell.y < Bottom();
  }
  constexpr bool operator==(const CellRect&) const = default;
};

}  // namespace kv
