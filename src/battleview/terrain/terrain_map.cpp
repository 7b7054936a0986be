/*
 * Loads terrain pieces into a list and lays them on a fixed grid of cells, each of which names its
 * piece twice. The tag identifies the piece from one load to the next, while the slot is its
 * position in the present list and goes stale when that list is rebuilt. A query about a tile
 * finds the cell, then the piece by its slot, then the tile within the piece. Pieces must be
 * loaded before the grid is filled or read, because both look up tags in the list.
 */
#include "battleview/terrain/terrain_map.h"

#include <algorithm>

#include "battleview/dirty_region.h"
#include "battleview/map_camera.h"
#include "core/archives/xcr_manager.h"
#include "core/enums.h"
#include "core/files/binary_file.h"
#include "frontend/loading_screen.h"
#include "scenario/chunk.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

constexpr int kLoadingPercent = 10;
constexpr CellRect kAllCells{0, 0, TerrainMap::kMaxCells, TerrainMap::kMaxCells};
constexpr CellRect kAllTiles{0, 0, kAllCells.width* kTerrainCellTiles,
                             kAllCells.height* kTerrainCellTiles};

// Division rounds toward zero, so a tile just left of the grid could pass for column 0. Callers
// therefore test kAllTiles first.
constexpr Cell CellOfTile(Cell tile) {
  return {tile.x / kTerrainCellTiles, tile.y / kTerrainCellTiles};
}

// A quadrant's place within its piece, in cells, and back.
constexpr Cell PlaceOf(TerrainQuadrant quadrant) {
  return {ToIndex(quadrant) % 2, ToIndex(quadrant) / 2};
}
// Relies on quadrants being numbered row by row: place {1, 0} gives 1 and {0, 1} gives 2.
constexpr TerrainQuadrant QuadrantAt(Cell place) {
  return static_cast<TerrainQuadrant>(2 * place.y + place.x);
}

}  // namespace

// The cells keep their old slots, so ResolveTerrainCellPieces has to follow if the pieces may have
// moved in the list.
bool TerrainMap::ReloadTerrainPieces() {
  pieces_.clear();
  UpdateLoadingProgress(kLoadingPercent);
  return LoadTerrainDefinitions([this](const auto& piece) { return LoadTerrainPiece(piece); }) > 0;
}

bool TerrainMap::LoadTerrainPiece(const TerrainPieceInfo& definition) {
  if (GetTerrainPieceCount() == kMaxPieces) return false;
  const auto file = TheArchives().ReadWholeEntry(definition.archive, definition.id + ".ter");
  TerrainPiece piece;
  if (!file || !ReadRecord(*file, piece) || !piece.IsValid()) return false;
  // May move the whole list in memory, so a pointer from GetTerrainPiece must not be kept across a
  // load.
  pieces_.push_back({piece, definition});
  return true;
}

const TerrainMap::LoadedPiece* TerrainMap::GetTerrainPiece(int slot) const {
  return slot >= 0 && slot < GetTerrainPieceCount() ? &pieces_[slot] : nullptr;
}

// If two pieces share a tag, the one loaded first is found.
std::optional<int> TerrainMap::FindTerrainPieceByTag(FourCc tag) const {
  const auto found =
      std::ranges::find(pieces_, tag, [](const LoadedPiece& loaded) { return loaded.piece.tag; });
  if (found == pieces_.end()) return std::nullopt;
  return static_cast<int>(found - pieces_.begin());
}

TerrainPieceSize TerrainMap::GetTerrainPieceFlag(int slot) const {
  const LoadedPiece* loaded = GetTerrainPiece(slot);
  return loaded ? loaded->piece.size : TerrainPieceSize::kOneCell;
}

int TerrainMap::GetTileHeight(Cell tile) const { return TileAt(tile).height; }
int TerrainMap::GetTileTerrainKind(Cell tile) const { return TileAt(tile).kind; }
bool TerrainMap::IsTilePassable(Cell tile) const { return TileAt(tile).passable > 0; }

FourCc TerrainMap::GetTerrainPieceTagAt(Cell tile) const {
  const TerrainCell* cell = FindCellOfTile(tile);
  const LoadedPiece* loaded = cell ? GetTerrainPiece(cell->slot) : nullptr;
  return loaded ? loaded->piece.tag : FourCc{};
}

// Slot 0 is also a real piece, so the answer alone does not show that a tile lies outside the
// grid.
int TerrainMap::GetTerrainPieceIndexAt(Cell tile) const {
  const TerrainCell* cell = FindCellOfTile(tile);
  return cell ? cell->slot : 0;
}

TerrainQuadrant TerrainMap::GetTerrainCellVariantAt(Cell tile) const {
  const TerrainCell* cell = FindCellOfTile(tile);
  return cell ? cell->variant : TerrainQuadrant::kTopLeft;
}

void TerrainMap::SetTerrainCellPiece(Cell tile, int slot) {
  const LoadedPiece* loaded = GetTerrainPiece(slot);
  if (!loaded || !kAllTiles.Contains(tile)) return;
  const TerrainPiece& piece = loaded->piece;
  const Cell first = CellOfTile(tile);
  const Size extent = ExtentOf(piece.size);
  // A piece that reaches over the grid's edge is cut off: one two cells wide, set in column 31,
  // fills only that column.
  ForEachCell(Overlap({first.x, first.y, extent.width, extent.height}, kAllCells), [&](Cell cell) {
    TerrainCellAt(cell.x, cell.y) = {.tag = piece.tag,
                                     .slot = slot,
                                     .variant = QuadrantAt(cell - first),
                                     .animated = piece.animated,
                                     .frameCount = piece.frameCount,
                                     .size = piece.size};
  });
  dirty_.InvalidateMapView();
}

void TerrainMap::FillWithDefaultTerrain() {
  const int slot = FindTerrainPieceByTag(kDefaultTerrainPiece).value_or(0);
  ForEachCell(kAllCells, [&](Cell cell) {
    SetTerrainCellPiece({cell.x * kTerrainCellTiles, cell.y * kTerrainCellTiles}, slot);
  });
}

void TerrainMap::ResolveTerrainCellPieces() {
  for (auto& row : cells_) {
    // An unknown tag stays in its cell, so a later call can still find the piece once it is
    // loaded.
    for (TerrainCell& cell : row) cell.slot = FindTerrainPieceByTag(cell.tag).value_or(0);
  }
}

bool TerrainMap::WriteMapChunk(BinaryFile& file) const {
  ByteWriter payload;
  ForEachCell(MapCells(), [&](Cell cell) { payload.Write(TerrainCellAt(cell.x, cell.y)); });
  return WriteChunkBytes(file, TerrainCell::kTag, payload.Written());
}

bool TerrainMap::ReadMapChunk(BinaryFile& file) {
  // Reading into a copy leaves the present terrain whole when a record fails halfway.
  auto cells = cells_;
  const CellRect map = MapCells();
  for (int row = 0; row < map.height; ++row) {
    for (TerrainCell& cell : std::span(cells[row]).first(map.width)) {
      if (!file.ReadRecord(cell) || !cell.IsValid()) return false;
    }
  }
  cells_ = cells;
  ResolveTerrainCellPieces();
  return true;
}

CellRect TerrainMap::MapCells() const {
  return {0, 0, TerrainCellsFor(camera_.GetMapWidthTiles()),
          TerrainCellsFor(camera_.GetMapHeightTiles())};
}

const TerrainCell* TerrainMap::FindCellOfTile(Cell tile) const {
  if (!kAllTiles.Contains(tile)) return nullptr;
  const Cell cell = CellOfTile(tile);
  return &TerrainCellAt(cell.x, cell.y);
}

TerrainTile TerrainMap::TileAt(Cell tile) const {
  const TerrainCell* cell = FindCellOfTile(tile);
  const LoadedPiece* loaded = cell ? GetTerrainPiece(cell->slot) : nullptr;
  if (!loaded) return {};
  const Cell place = PlaceOf(cell->variant);
  // Tiles are indexed by column first. In a cell at place {1, 0}, a tile one column in reads
  // column kTerrainCellTiles + 1.
  return loaded->piece.tiles[place.x * kTerrainCellTiles + tile.x % kTerrainCellTiles]
                            [place.y * kTerrainCellTiles + tile.y % kTerrainCellTiles];
}

}  // namespace kv
