#include "battleview/fog/sight_shapes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "core/enums.h"
#include "core/tiles.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

constexpr int kFullCircle = 360;
constexpr double kDegreesPerRadian = 180 / 3.1417;  // A truer pi would move the cones' edges.
constexpr int kAlwaysSeenDistance = 2;
constexpr CellRect kSightSquare = SquareAround({}, kMaxSightRadius);

// In whole degrees, clockwise from the east, with both ends included.
struct Arc {
  int first = 0;
  int last = 0;

  constexpr Arc TurnedTo(Direction facing) const {
    const int turn = ToIndex(facing) * kFullCircle / kDirectionCount;
    return {(first + turn) % kFullCircle, (last + turn) % kFullCircle};
  }
  constexpr bool Contains(int angle) const {
    return first <= last ? angle >= first && angle <= last : angle >= first || angle <= last;
  }
};

// Of someone who faces north.
constexpr std::array<Arc, 5> kCones{{{248, 292}, {225, 314}, {180, 359}, {135, 34}, {0, 359}}};

int AngleOf(Cell offset) {
  if (offset.x == 0) return offset.y > 0 ? 90 : 270;
  if (offset.y == 0) return offset.x > 0 ? 0 : 180;
  const int angle = static_cast<int>(std::atan2(offset.y, offset.x) * kDegreesPerRadian);
  return (angle + kFullCircle) % kFullCircle;
}

std::vector<Cell> BuildSightShape(int radius, Arc arc) {
  std::vector<Cell> shape;
  for (int x = -radius; x <= radius; ++x) {
    for (int y = -radius; y <= radius; ++y) {
      const int distance = static_cast<int>(std::sqrt(x * x + y * y));
      if (distance > radius) continue;
      if (distance <= kAlwaysSeenDistance || arc.Contains(AngleOf({x, y}))) shape.push_back({x, y});
    }
  }
  return shape;
}

// Walks pixel by pixel along the longer side, from the middle of one tile to that of the other.
std::vector<Cell> BuildSightRay(Cell target) {
  constexpr Cell kOrigin{kMaxSightRadius, kMaxSightRadius};  // Keeps every pixel positive.
  const Point way = TileToWorldPixel(target);
  const int steps = std::max(std::abs(way.x), std::abs(way.y));

  std::vector<Cell> ray;
  for (int step = 0; step < steps; ++step) {
    const Point walked{way.x * step / steps, way.y * step / steps};
    const Cell tile = WorldPixelToTile(TileToWorldPixelCentre(kOrigin) + walked) - kOrigin;
    if (ray.empty() || ray.back() != tile) ray.push_back(tile);
  }
  return ray;
}

// By radius, facing and cone; and by the target's offset, row by row. An entry is made when it is
// first asked for, since a battle uses few of the radii.
using SightShapeTable =
    std::array<std::array<std::array<std::vector<Cell>, kCones.size()>, kDirectionCount>,
               kMaxSightRadius + 1>;
using SightRayTable =
    std::array<std::array<std::vector<Cell>, kSightSquare.width>, kSightSquare.height>;

}  // namespace

std::span<const Cell> GetSightShape(int radius, Direction facing, int cone) {
  static SightShapeTable shapes;

  if (radius < 0 || cone < 0 || cone >= std::ssize(kCones)) return {};
  if (facing < Direction::kNorth || facing > Direction::kNorthWest) return {};
  radius = std::min(radius, kMaxSightRadius);

  std::vector<Cell>& shape = shapes[radius][ToIndex(facing)][cone];
  if (shape.empty()) shape = BuildSightShape(radius, kCones[cone].TurnedTo(facing));
  return shape;
}

std::span<const Cell> GetSightRay(Cell target) {
  static SightRayTable rays;

  if (!kSightSquare.Contains(target)) return {};
  std::vector<Cell>& ray = rays[target.y - kSightSquare.y][target.x - kSightSquare.x];
  if (ray.empty()) ray = BuildSightRay(target);
  return ray;
}

}  // namespace kv
