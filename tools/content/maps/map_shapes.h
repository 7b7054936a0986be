// The shapes in which a designer draws a map at the tile: an outline, a round patch, or a line of
// some width through a few points. The woods and stones of a map and its worn and shaded ground
// are painted with them, in the order the file gives them.
#pragma once

#include <optional>
#include <vector>

#include "content/frame/source.h"
#include "core/geometry.h"

namespace kv::content {

struct ShapePoint {
  float x = 0, y = 0;  // In tiles, from the map's top left corner.
};

class MapShape {
 public:
  // One of `outline = [[x, y], ...]`, `round = [x, y]` with a `radius`, or `through = [[x, y],
  // ...]` with a `width`; the shape is reported where it is not one of them or lies off the map.
  static std::optional<MapShape> Read(const Source& entry, int mapSize);

  // Whether the point, in tiles, lies inside.
  bool Contains(ShapePoint point) const;
  // How far outside the point lies, in tiles; 0 inside.
  float Outside(ShapePoint point) const;
  bool IsLine() const { return kind_ == Kind::kLine; }
  // The points of a line, one for each tile along it, from the first point to the last.
  std::vector<ShapePoint> Along() const;

 private:
  enum class Kind { kOutline, kRound, kLine };

  Kind kind_ = Kind::kOutline;
  std::vector<ShapePoint> points_;
  float reach_ = 0;  // A round patch's radius, half a line's width.
};

}  // namespace kv::content
