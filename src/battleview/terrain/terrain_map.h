// The pieces of terrain that the installation has, and which of them lies where.
#pragma once

#include <array>
#include <optional>
#include <vector>

#include "battleview/terrain/terrain_records.h"
#include "data/types/terrain_definitions.h"

namespace kv {

class BinaryFile;
class DirtyRegion;
class MapCamera;

// Every Cell of the public operations is a tile. Outside the grid of terrain cells the queries
// answer zero.
class TerrainMap {
 public:
  static constexpr int kMaxPieces = 1024;
  static constexpr int kMaxCells = 32;  // Across and down.

  struct LoadedPiece {
    TerrainPiece piece;
    TerrainPieceInfo definition;
  };

  TerrainMap(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  [[nodiscard]] bool ReloadTerrainPieces();  // False when there is none.
  [[nodiscard]] bool LoadTerrainPiece(const TerrainPieceInfo& definition);
  int GetTerrainPieceCount() const { return static_cast<int>(pieces_.size()); }
  const LoadedPiece* GetTerrainPiece(int slot) const;
  std::optional<int> FindTerrainPieceByTag(FourCc tag) const;
  TerrainPieceSize GetTerrainPieceFlag(int slot) const;

  int GetTileHeight(Cell tile) const;
  int GetTileTerrainKind(Cell tile) const;
  bool IsTilePassable(Cell tile) const;
  FourCc GetTerrainPieceTagAt(Cell tile) const;
  int GetTerrainPieceIndexAt(Cell tile) const;
  TerrainQuadrant GetTerrainCellVariantAt(Cell tile) const;

  // A large piece also takes the cells to the right and below.
  void SetTerrainCellPiece(Cell tile, int slot);
  void FillWithDefaultTerrain();
  void PickTerrainTransitions();  // The editor's smoothing.

  // By the terrain cell's own column and row, both below kMaxCells.
  TerrainCell& TerrainCellAt(int column, int row) { return cells_[row][column]; }
  const TerrainCell& TerrainCellAt(int column, int row) const { return cells_[row][column]; }
  void ResolveTerrainCellPieces();  // After their tags have changed. An unknown one gets slot 0.

  [[nodiscard]] bool WriteMapChunk(BinaryFile& file) const;
  // Reads the payload and resolves its pieces. LoadTerrainCellImages should follow.
  [[nodiscard]] bool ReadMapChunk(BinaryFile& file);

 private:
  CellRect MapCells() const;
  const TerrainCell* FindCellOfTile(Cell tile) const;
  TerrainTile TileAt(Cell tile) const;
  const TerrainPieceInfo& DefinitionAt(Cell cell) const;

  const MapCamera& camera_;
  DirtyRegion& dirty_;
  std::vector<LoadedPiece> pieces_;
  std::array<std::array<TerrainCell, kMaxCells>, kMaxCells> cells_{};
};

}  // namespace kv
