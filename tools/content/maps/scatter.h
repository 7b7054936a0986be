// The chance that lays out a map's scenery: the same on every build, unlike from one tile to the
// next, and smooth where a wood's edge or a clump of stones needs it to be.
#pragma once

#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "core/tiles.h"

namespace kv::content {

// A number for each tile and seed, with no pattern that the eye could follow.
constexpr unsigned ScatterAt(Cell tile, unsigned seed = 0) {
  unsigned mixed = static_cast<unsigned>(tile.x) * 73856093U ^
                   static_cast<unsigned>(tile.y) * 19349663U ^ seed * 83492791U;
  mixed ^= mixed >> 13;
  mixed *= 0x5bd1e995U;
  mixed ^= mixed >> 15;
  return mixed;
}

// The same as a share from 0 to 1.
inline float ScatterShare(Cell tile, unsigned seed) {
  return static_cast<float>(ScatterAt(tile, seed) % 10007U) / 10006.0f;
}

// Noise from 0 to 1 that drifts over about `span` tiles: the shares of a coarse grid of tiles,
// eased from each to the next.
inline float DriftAt(float x, float y, float span, unsigned seed) {
  const float gx = x / span, gy = y / span;
  const int cx = static_cast<int>(std::floor(gx)), cy = static_cast<int>(std::floor(gy));
  const auto ease = [](float t) { return t * t * (3 - 2 * t); };
  const float tx = ease(gx - static_cast<float>(cx)), ty = ease(gy - static_cast<float>(cy));
  const auto at = [&](int dx, int dy) { return ScatterShare({cx + dx, cy + dy}, seed); };
  const float top = at(0, 0) + (at(1, 0) - at(0, 0)) * tx;
  const float bottom = at(0, 1) + (at(1, 1) - at(0, 1)) * tx;
  return top + (bottom - top) * ty;
}

// A feature stands near the middle of its tile but not on it, so that a wood or a field of
// stones never lines up in rows; it stays inside the tile, which is what its footprint counts.
inline Point JitteredCentre(Cell tile, unsigned seed) {
  constexpr int kReachX = kTileSize.width / 2 - 6, kReachY = kTileSize.height / 2 - 4;
  const auto offset = [](unsigned value, int reach) {
    return static_cast<int>(value % static_cast<unsigned>(2 * reach + 1)) - reach;
  };
  return TileToWorldPixelCentre(tile) +
         Point{offset(ScatterAt(tile, seed), kReachX), offset(ScatterAt(tile, seed + 1), kReachY)};
}

}  // namespace kv::content
