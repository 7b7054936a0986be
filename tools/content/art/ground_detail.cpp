/*
 * Computes, for one pixel at a time, the noise, stones and cracks that terrain pieces are painted
 * with. Nothing is stored between calls: each value comes from hashing grid positions, so equal
 * arguments give equal results. The grid positions are wrapped before hashing, which makes
 * opposite edges agree. WrappingClouds layers WrappingNoise, and PairedClouds shifts the pixel
 * into a block of two by two pieces; StoneAt and CrackAt search the squares around the pixel.
 */
#include "content/art/ground_detail.h"

#include <algorithm>
#include <cmath>

#include "battleview/terrain/terrain_records.h"
#include "content/art/terrain.h"
#include "content/painting/noise.h"

namespace kv::content::art {
namespace {

// Both must stay multiples of 16 and 40, the grid squares of StoneAt and CrackAt, or those
// patterns would break at the edges.
constexpr int kWidth = kTerrainCellPixels.width;
constexpr int kHeight = kTerrainCellPixels.height;

}  // namespace

// Blends the hashes of the four grid corners round the pixel; smoothstep levels the slope at each
// corner, so no creases show. Both counts in `cells` must be above zero.
float WrappingNoise(vec2 pixel, glm::ivec2 cells, int seed, glm::ivec2 span) {
  const vec2 at = pixel / (vec2(kWidth, kHeight) * vec2(span)) * vec2(cells);
  const glm::ivec2 corner(glm::floor(at));
  const vec2 blend = glm::smoothstep(0.0f, 1.0f, glm::fract(at));
  const auto value = [&](int x, int y) {
    // Adding the period keeps negatives in range: of 4 cells, corner 4 reads 0 and corner -1 reads
    // 3. The seed is added after the wrap, so it does not disturb the period.
    return Hash(((x % cells.x) + cells.x) % cells.x + seed * 131,
                ((y % cells.y) + cells.y) % cells.y + seed * 71);
  };
  const auto row = [&](int y) {
    return glm::mix(value(corner.x, y), value(corner.x + 1, y), blend.x);
  };
  return glm::mix(row(corner.y), row(corner.y + 1), blend.y);
}

float WrappingNoise(vec2 pixel, glm::ivec2 cells, int seed, int span) {
  return WrappingNoise(pixel, cells, seed, glm::ivec2(span));
}

// Dividing by the total weight, 1.75 for three layers, keeps the sum within the range of a single
// layer. At least one layer is needed, or this divides zero by zero.
float WrappingClouds(vec2 pixel, glm::ivec2 cells, int layers, int seed, glm::ivec2 span) {
  float sum = 0, total = 0, weight = 1;
  for (int layer = 0; layer < layers; ++layer, weight *= 0.5f, cells *= 2) {
    sum += weight * WrappingNoise(pixel, cells, seed + layer, span);
    total += weight;
  }
  return sum / total;
}

float WrappingClouds(vec2 pixel, glm::ivec2 cells, int layers, int seed, int span) {
  return WrappingClouds(pixel, cells, layers, seed, glm::ivec2(span));
}

float PairedClouds(vec2 pixel, glm::ivec2 cells, int layers, int seed, unsigned place) {
  const vec2 inPair =
      pixel + vec2((place & kOddColumn) != 0 ? kWidth : 0, (place & kOddRow) != 0 ? kHeight : 0);
  // Twice the cells over twice the span keeps features the same size as on one piece.
  return WrappingClouds(inPair, cells * 2, layers, seed, glm::ivec2(2));
}

int Wrap(int value, int period) { return (value % period + period) % period; }

Stone StoneAt(vec2 pixel, float share, float smallest, float largest, int seed, float margin) {
  constexpr int kSquare = 16;  // Divides the cell both ways.
  constexpr int kAcross = kWidth / kSquare, kDown = kHeight / kSquare;
  const vec3 towardsLight = glm::normalize(vec3(-0.55f, -0.65f, 0.7f));
  const glm::ivec2 square(glm::floor(pixel / float(kSquare)));
  Stone found;
  // A stone may reach into the next square, so the neighbours are searched too. Wrapped positions
  // choose its looks and unwrapped ones its place, so a stone cut by one edge continues at the
  // opposite one. One that reached beyond the neighbouring squares would be cut off.
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const glm::ivec2 at = square + glm::ivec2(dx, dy);
      const int wx = Wrap(at.x, kAcross), wy = Wrap(at.y, kDown);
      if (Hash(wx + seed * 97, wy + seed * 31) > share) continue;
      const vec2 centre = (vec2(wx, wy) + 0.5f) * float(kSquare);
      const vec2 fromEdge = glm::min(centre, vec2(kWidth, kHeight) - centre);
      // Centres in the outermost squares lie 8 pixels from the edge, so a margin of 10 empties
      // that ring, while one of 8 or less removes nothing.
      if (std::min(fromEdge.x, fromEdge.y) < margin) continue;
      const vec2 middle = (vec2(at) + vec2(0.2f + 0.6f * Hash(wx, wy + seed * 7),
                                           0.2f + 0.6f * Hash(wx + seed * 5, wy))) *
                          float(kSquare);
      const float radius = glm::mix(smallest, largest, Hash(wx * 3 + seed, wy * 5));
      // Lumps are wider than high on the squashed ground, and some lie longer than others.
      const vec2 size = radius * vec2(1.0f + 0.4f * Hash(wx + 11, wy + seed), 0.78f);
      const vec2 inside = (pixel - middle) / size;
      const float reach = glm::length(inside);
      if (reach < 1.15f) {
        const float z = std::sqrt(std::max(0.0f, 1 - std::min(reach * reach, 1.0f)));
        const vec3 normal = glm::normalize(vec3(inside, z + 0.35f));
        // Cover is full up to a reach of 0.85, half at 1 and gone at 1.15.
        found.cover = std::max(found.cover, std::clamp((1.15f - reach) / 0.3f, 0.0f, 1.0f));
        found.light = glm::dot(normal, towardsLight) * 2 - 1;
        found.top = std::clamp(-normal.y * 1.4f + normal.z * 0.4f, 0.0f, 1.0f);
        continue;
      }
      const vec2 cast = (pixel - middle - vec2(1.6f, 1.3f)) / (size * 1.1f);
      if (glm::length(cast) < 1)
        found.shadow = std::max(found.shadow, 1 - glm::length(cast) * 0.5f);
    }
  }
  // Done after the loop, so that no neighbour's shadow falls on a stone, whichever was visited
  // first.
  if (found.cover > 0) found.shadow = 0;
  return found;
}

// Compares the distances to the two nearest scattered points: equal distances give 1, a difference
// of 1.5 gives 0.5, and 3 or more gives 0.
float CrackAt(vec2 pixel, int seed) {
  constexpr int kPlate = 40;  // Divides the cell both ways.
  constexpr int kAcross = kWidth / kPlate, kDown = kHeight / kPlate;
  const glm::ivec2 square(glm::floor(pixel / float(kPlate)));
  float nearest = 1e9f, next = 1e9f;
  for (int dy = -1; dy <= 1; ++dy) {
    for (int dx = -1; dx <= 1; ++dx) {
      const glm::ivec2 at = square + glm::ivec2(dx, dy);
      const int wx = Wrap(at.x, kAcross), wy = Wrap(at.y, kDown);
      const vec2 point =
          (vec2(at) + vec2(Hash(wx + seed, wy * 3), Hash(wx * 7, wy + seed))) * float(kPlate);
      // Stretching the vertical distance makes the plates wider than high.
      const float distance = glm::length((pixel - point) * vec2(1, 1.3f));
      if (distance < nearest) {
        next = nearest;
        nearest = distance;
      } else {
        next = std::min(next, distance);
      }
    }
  }
  return std::clamp(1 - (next - nearest) / 3.0f, 0.0f, 1.0f);
}

}  // namespace kv::content::art
