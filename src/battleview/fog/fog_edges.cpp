// Turns what is known of each tile into the pieces that each cell of fog shows.
#include <algorithm>

#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

// A cell's edge also depends on the cells around it.
void MarkWithNeighbours(FogCells& layer, const CellRect& cells) {
  const CellRect widened{cells.x - 1, cells.y - 1, cells.width + 2, cells.height + 2};
  ForEachCell(Overlap(widened, layer.Bounds()), [&](Cell cell) { layer[cell].dirty = true; });
}

// A tile on a cell's border is clear when any tile that it faces in another cell is. Both sides
// of every border then agree, and the pieces join. Beyond the map's first row and column there is
// nothing to face, so a tile there goes by itself alone.
bool IsClearOutwards(Cell cell, Cell tile, const FogPlane& source, FogBit bit) {
  const Cell beyond = tile + (tile - (TilesOfFogCell(cell).TopLeft() + Cell{1, 1}));
  const auto isClear = [&](Cell face) { return source.StateAt(face).*bit; };
  return isClear(tile) || isClear({beyond.x, tile.y}) || isClear({tile.x, beyond.y}) ||
         isClear(beyond);
}

FogBorder CoveredBorder(Cell cell, const FogPlane& shown, FogBit bit) {
  FogBorder covered;
  for (int i = 0; i < kFogBorderTileCount; ++i) {
    covered[i] = !(shown.StateAt(TilesOfFogCell(cell).TopLeft() + kFogBorderTiles[i]).*bit);
  }
  return covered;
}

}  // namespace

void FogOfWar::MarkShroudCellsDirty(const CellRect& tiles) {
  if (!IsAnyFogEnabled()) return;
  MarkWithNeighbours(shroudCells_,
                     FogCellsBetween(tiles.TopLeft(), {tiles.Right(), tiles.Bottom()}));
}

void FogOfWar::MarkFogCellsDirty(Cell tile) {
  if (IsAnyFogEnabled()) MarkWithNeighbours(fogCells_, FogCellsBetween(tile, tile));
}

void FogOfWar::UpdateShroudPieces(const CellRect& tiles) {
  if (!IsAnyFogEnabled()) return;
  UpdatePieces(shroudCells_, CellsToUpdate(tiles), &FogOfWar::SmoothShroudCell,
               &FogOfWar::ComputeShroudCellPieces);
}

void FogOfWar::UpdateFogPieces(const CellRect& tiles) {
  if (!IsAnyFogEnabled()) return;
  const CellRect cells = CellsToUpdate(tiles);
  ForEachCell(cells, [&](Cell cell) {
    if (!fogCells_[cell].dirty) return;
    ForEachCell(TilesOfFogCell(cell),
                [&](Cell tile) { shown_[tile].explored = working_[tile].explored; });
  });
  UpdatePieces(fogCells_, cells, &FogOfWar::SmoothFogCell, &FogOfWar::ComputeFogCellPieces);
}

// An area that starts before the map is moved onto it, and keeps its size.
CellRect FogOfWar::CellsToUpdate(const CellRect& tiles) const {
  const CellRect area =
      Overlap({std::max(tiles.x, 0), std::max(tiles.y, 0), tiles.width, tiles.height}, mapTiles_);
  if (area.width == 0 || area.height == 0) return {};
  return FogCellsBetween(area.TopLeft(), {area.Right() - 1, area.Bottom() - 1});
}

void FogOfWar::UpdatePieces(FogCells& layer, const CellRect& cells, SmoothCell smooth,
                            ComputeCellPieces compute) {
  ForEachCell(cells, [&](Cell cell) {
    FogCells::Entry& entry = layer[cell];
    if (!entry.dirty) return;
    entry.dirty = false;
    (this->*smooth)(cell);

    const FogCellPieces pieces = (this->*compute)(cell);
    if (pieces == entry.pieces) return;
    entry.pieces = pieces;
    const Point corner = TileToWorldPixel(TilesOfFogCell(cell).TopLeft());
    TheMapView().InvalidateWorldRect(Rect::At(corner, kFogCellPixels));
  });
}

// The shroud follows what is in sight now.
void FogOfWar::SmoothShroudCell(Cell cell) {
  ForEachCell(TilesOfFogCell(cell), [&](Cell tile) {
    shown_[tile].inSight = IsClearOutwards(cell, tile, working_, &FogTileState::inSight);
  });
}

// The cell's own tiles have just been copied; those around it are taken as they are shown.
void FogOfWar::SmoothFogCell(Cell cell) {
  ForEachCell(TilesOfFogCell(cell), [&](Cell tile) {
    shown_[tile].explored = IsClearOutwards(cell, tile, shown_, &FogTileState::explored);
  });
}

FogCellPieces FogOfWar::ComputeShroudCellPieces(Cell cell) const {
  return ChooseFogPieces(CoveredBorder(cell, shown_, &FogTileState::inSight));
}

FogCellPieces FogOfWar::ComputeFogCellPieces(Cell cell) const {
  return ChooseFogPieces(CoveredBorder(cell, shown_, &FogTileState::explored));
}

}  // namespace kv
