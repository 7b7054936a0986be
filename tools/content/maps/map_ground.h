// A map's ground as its file writes it, one letter for each cell of terrain, land or water, and the
// terrain family whose pieces paint it.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "battleview/terrain/terrain_records.h"
#include "content/frame/workshop.h"

namespace kv::content {

class GroundCorners;

// The eight neighbours of a cell, from the north clockwise, as the shore pieces count them.
constexpr std::array<Cell, 8> kNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The family's pieces by what they show: plain land by its variant, the rest by its water.
struct FamilyPieces {
  std::vector<FourCc> land;
  std::vector<FourCc> water;  // The pieces of a block of open water, as `OpenWaterPiece` counts.
  std::map<unsigned, FourCc> shores;   // By the neighbours that decide how they look.
  std::map<unsigned, FourCc> corners;  // Worn and shaded land, by its `CornerCode`.
  // What the set-up's preview shows of them.
  Rgb grass, shore, deepWater;
};

// The pieces of the family that `terrain` names; a family that is missing, or has no land, is
// reported there.
std::optional<FamilyPieces> ReadFamily(const Workshop& workshop, const Source& terrain);

class Ground {
 public:
  Ground(const Source& rows, int cells);

  bool IsWater(Cell cell) const;
  bool IsWaterTile(Cell tile) const;

  // The rows of cells as the file gives them, cut or filled to the map's size.
  const std::vector<std::string>& Rows() const { return rows_; }

  // With the corners of its cells, the land is worn and shaded where they say.
  std::vector<TerrainCell> Paint(const FamilyPieces& pieces, const Source& where,
                                 const GroundCorners* corners = nullptr) const;

 private:
  TerrainCell PaintCell(Cell cell, const FamilyPieces& pieces, const Source& where,
                        const GroundCorners* corners) const;

  int cells_;
  std::vector<std::string> rows_;
};

// The tile that `source` names, if it lies on the map's land.
std::optional<Cell> ReadTile(const Source& source, int mapSize, const Ground& ground);

}  // namespace kv::content
