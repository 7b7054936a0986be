// Between tiles and world pixels, which count from the corner of the map.
#pragma once

#include "core/geometry.h"

namespace kv {

constexpr Point TileToWorldPixel(Cell cell) {
  return {cell.x * kTileSize.width, cell.y * kTileSize.height};
}

constexpr Point TileToWorldPixelCentre(Cell cell) {
  return TileToWorldPixel(cell) + Point{kTileSize.width / 2, kTileSize.height / 2};
}

constexpr Cell WorldPixelToTile(Point pixel) {
  return {pixel.x / kTileSize.width, pixel.y / kTileSize.height};
}

}  // namespace kv
