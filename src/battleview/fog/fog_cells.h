// The cells of one layer of fog: the pieces that each shows, and whether those are out of date.
#pragma once

#include <vector>

#include "battleview/fog/fog_pieces.h"
#include "core/geometry.h"

namespace kv {

constexpr Cell FogCellOf(Cell tile) { return {tile.x / kFogCellTiles, tile.y / kFogCellTiles}; }

constexpr CellRect TilesOfFogCell(Cell cell) {
  return {cell.x * kFogCellTiles, cell.y * kFogCellTiles, kFogCellTiles, kFogCellTiles};
}

// From the cell of one tile to that of another, both included.
constexpr CellRect FogCellsBetween(Cell firstTile, Cell lastTile) {
  const Cell first = FogCellOf(firstTile);
  const Cell last = FogCellOf(lastTile);
  return {first.x, first.y, last.x - first.x + 1, last.y - first.y + 1};
}

class FogCells {
 public:
  struct Entry {
    FogCellPieces pieces;
    bool dirty = false;
  };

  explicit FogCells(const CellRect& mapTiles)
      : bounds_(FogCellsBetween({}, {mapTiles.width - 1, mapTiles.height - 1})),
        entries_(bounds_.width * bounds_.height) {}

  const CellRect& Bounds() const { return bounds_; }
  Entry& operator[](Cell cell) { return entries_[cell.y * bounds_.width + cell.x]; }
  const Entry& operator[](Cell cell) const { return entries_[cell.y * bounds_.width + cell.x]; }

 private:
  CellRect bounds_;
  std::vector<Entry> entries_;
};

}  // namespace kv
