/*
 * Reads the shapes that a designer draws and measures how far a point lies outside them.
 * `MapShape::Read` settles the kind, the points and the reach, and gives no shape unless its
 * points could be read, so the other methods can count on having them. `Outside` does the geometry
 * for all three kinds, and `Contains` is just a distance of 0. `Along` walks the points in steps
 * of at most a tile. Distances are in tiles throughout.
 */
#include "content/maps/map_shapes.h"

#include <algorithm>
#include <cmath>

#include "core/text/format.h"

namespace kv::content {
namespace {

// `length` is the squared length, which is what the projection divides by. The clamp keeps the
// nearest point on the segment: from (0, 0) to (4, 0), the point (6, 0) gives t = 24 / 16, cut to
// 1, and a distance of 2. Two equal ends give t = 0, the distance to that one point, instead of a
// division by zero.
float DistanceToSegment(ShapePoint p, ShapePoint a, ShapePoint b) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length = dx * dx + dy * dy;
  const float t =
      length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0f, 1.0f) : 0.0f;
  return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

std::optional<ShapePoint> ReadPoint(const Source& at, int mapSize) {
  if (!at || at.Items().size() != 2) {
    at.Complain("a point is [x, y] in tiles");
    return std::nullopt;
  }
  const ShapePoint point{at[0].Real(), at[1].Real()};
  // A point may lie right on the far edge, at `mapSize` itself, because it is a place between
  // tiles and not the number of a tile.
  if (point.x < 0 || point.y < 0 || point.x > static_cast<float>(mapSize) ||
      point.y > static_cast<float>(mapSize)) {
    at.Complain(Format("it lies off a map of %d tiles", mapSize));
    return std::nullopt;
  }
  return point;
}

std::optional<std::vector<ShapePoint>> ReadPoints(const Source& list, int mapSize,
                                                  std::size_t fewest) {
  std::vector<ShapePoint> points;
  for (const Source& at : list.Items()) {
    const std::optional<ShapePoint> point = ReadPoint(at, mapSize);
    // One bad point drops the whole list, since a shape without it would be a different one.
    // `ReadPoint` has already reported it.
    if (!point) return std::nullopt;
    points.push_back(*point);
  }
  if (points.size() < fewest) {
    list.Complain(Format("it needs at least %d points", static_cast<int>(fewest)));
    return std::nullopt;
  }
  return points;
}

}  // namespace

std::optional<MapShape> MapShape::Read(const Source& entry, int mapSize) {
  MapShape shape;
  // Counts the kinds given, so that an entry with two of them is refused just like one with none.
  const int given =
      (entry["outline"] ? 1 : 0) + (entry["round"] ? 1 : 0) + (entry["through"] ? 1 : 0);
  if (given != 1) {
    entry.Complain(
        "a shape is one of 'outline', 'round' with a 'radius', or 'through' with a "
        "'width'");
    return std::nullopt;
  }
  std::optional<std::vector<ShapePoint>> points;
  if (entry["outline"]) {
    shape.kind_ = Kind::kOutline;
    points = ReadPoints(entry["outline"], mapSize, 3);
  } else if (entry["round"]) {
    shape.kind_ = Kind::kRound;
    if (const std::optional<ShapePoint> centre = ReadPoint(entry["round"], mapSize)) {
      points = std::vector{*centre};
    }
    shape.reach_ = entry["radius"].Real();
    if (shape.reach_ < 1) entry["radius"].Complain("a round patch's radius is 1 tile or more");
  } else {
    shape.kind_ = Kind::kLine;
    points = ReadPoints(entry["through"], mapSize, 2);
    // The width is halved because `Outside` measures from the middle of the line: a width of 3
    // reaches 1.5 tiles to either side, and the least width of 1 reaches 0.5. A width that is too
    // small is reported, but the shape is still returned.
    shape.reach_ = entry["width"].Real() / 2;
    if (shape.reach_ < 0.5f) entry["width"].Complain("a line is 1 tile wide or more");
  }
  if (!points) return std::nullopt;
  shape.points_ = std::move(*points);
  return shape;
}

bool MapShape::Contains(ShapePoint point) const { return Outside(point) <= 0; }

float MapShape::Outside(ShapePoint p) const {
  if (kind_ == Kind::kRound) {
    return std::max(0.0f, std::hypot(p.x - points_[0].x, p.y - points_[0].y) - reach_);
  }
  float nearest = INFINITY;
  const std::size_t count = points_.size();
  // An outline has one segment more than a line with as many points: the modulo below joins its
  // last point to the first.
  const std::size_t segments = kind_ == Kind::kLine ? count - 1 : count;
  bool inside = false;
  for (std::size_t i = 0; i < segments; ++i) {
    const ShapePoint a = points_[i], b = points_[(i + 1) % count];
    nearest = std::min(nearest, DistanceToSegment(p, a, b));
    // Counts the sides that a ray to the right of the point crosses; an odd number means inside.
    // In the square from (0, 0) to (4, 4), the point (1, 2) crosses only the side at x = 4. A
    // level side has both ends on the same side of the test, so the division is never by zero, and
    // a corner shared by two sides is not counted twice when the ray passes through it.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) {
      inside = !inside;
    }
  }
  if (kind_ == Kind::kLine) return std::max(0.0f, nearest - reach_);
  return inside ? 0.0f : nearest;
}

std::vector<ShapePoint> MapShape::Along() const {
  std::vector<ShapePoint> along;
  for (std::size_t i = 0; i + 1 < points_.size(); ++i) {
    const ShapePoint a = points_[i], b = points_[i + 1];
    // Rounding up keeps the steps to a tile or less: a segment of 2.5 tiles gets 3 steps. The
    // least of 1 keeps a segment of no length from dividing by zero.
    const int steps = std::max(1, static_cast<int>(std::ceil(std::hypot(b.x - a.x, b.y - a.y))));
    for (int step = 0; step < steps; ++step) {
      const float t = static_cast<float>(step) / static_cast<float>(steps);
      along.push_back({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
    }
  }
  // Each segment gives its start but not its end, so that inner points do not come twice; the last
  // point has to be added here.
  along.push_back(points_.back());
  return along;
}

}  // namespace kv::content
