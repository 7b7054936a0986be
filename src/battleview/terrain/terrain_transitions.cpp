// The editor's smoothing: gives each cell a piece whose painted edges suit its neighbours.
#include <algorithm>
#include <array>
#include <span>
#include <vector>

#include "battleview/dirty_region.h"
#include "battleview/terrain/terrain_map.h"
#include "core/dice.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

// Clockwise from the north, like a piece's edges, so the odd ones are corners.
constexpr std::array<Cell, 8> kNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};
using NeighbourTypes = std::array<int, kNeighbours.size()>;

// How a neighbour's type is held against one edge of a piece, from an exact type to no demand.
// EdgeFits has the test for each.
enum class Match { kSubGroup, kGroup, kPieceIsOfGroup, kAnything, kOwnTypeOrNot };
enum class For { kAnyType, kGroups, kSubGroups };

// Sides are the even places of kNeighbours and corners the odd ones, so a pass can be strict about
// sides while it lets corners go.
struct Pass {
  For applies;
  Match sides;
  Match corners;
};

// From the best fit to the worst.
constexpr std::array<Pass, 7> kPasses{{
    {For::kAnyType, Match::kSubGroup, Match::kSubGroup},
    {For::kGroups, Match::kGroup, Match::kGroup},
    {For::kAnyType, Match::kSubGroup, Match::kPieceIsOfGroup},
    {For::kGroups, Match::kGroup, Match::kPieceIsOfGroup},
    {For::kGroups, Match::kSubGroup, Match::kAnything},
    {For::kGroups, Match::kGroup, Match::kAnything},
    {For::kSubGroups, Match::kOwnTypeOrNot, Match::kOwnTypeOrNot},
}};

bool EdgeFits(Match match, const TerrainPieceInfo& piece, int edge, int neighbour) {
  switch (match) {
    case Match::kSubGroup: return edge == neighbour;
    case Match::kGroup: return edge == GetIndexMarkValue(neighbour);
    case Match::kPieceIsOfGroup: return piece.group == GetIndexMarkValue(neighbour);
    // Asks only that both are the piece's own type or both are not. For a piece of type 5, edge 3
    // beside neighbour 7 fits, but edge 5 beside neighbour 7 does not.
    case Match::kOwnTypeOrNot: return (edge == piece.subGroup) == (neighbour == piece.subGroup);
    case Match::kAnything: break;
  }
  return true;
}

bool Fits(const Pass& pass, const TerrainPieceInfo& piece, const NeighbourTypes& around) {
  for (std::size_t i = 0; i < around.size(); ++i) {
    const Match match = i % 2 == 0 ? pass.sides : pass.corners;
    if (!EdgeFits(match, piece, piece.edges[i], around[i])) return false;
  }
  return true;
}

// Stops at the first pass that finds a piece, so all results fit equally well and a looser match
// never competes with a closer one. A flagged type goes through the first six passes, another type
// through the first, third and last. Empty when no pass finds one.
std::vector<FourCc> FindBestFits(std::span<const TerrainMap::LoadedPiece> pieces, int type,
                                 const NeighbourTypes& around) {
  const For kind = GetIndexMarkFlag(type) ? For::kGroups : For::kSubGroups;
  std::vector<FourCc> fits;
  for (const Pass& pass : kPasses) {
    if (pass.applies != For::kAnyType && pass.applies != kind) continue;
    for (const auto& [piece, definition] : pieces) {
      if (definition.useInSmooth && definition.subGroup == type && Fits(pass, definition, around)) {
        fits.push_back(piece.tag);
      }
    }
    if (!fits.empty()) break;
  }
  return fits;
}

}  // namespace

// A cell keeps its type, so the slots can wait until all have been chosen.
void TerrainMap::PickTerrainTransitions() {
  // DefinitionAt indexes pieces_ without a check, so it must not run on an empty list.
  if (pieces_.empty()) return;
  const CellRect map = MapCells();
  ForEachCell(map, [&](Cell cell) {
    if (!DefinitionAt(cell).smooth) return;
    NeighbourTypes around;
    std::ranges::transform(kNeighbours, around.begin(), [&](Cell step) {
      // Beyond the map's edge the cell's own type stands in, so the border asks for no transition.
      return DefinitionAt(map.Contains(cell + step) ? cell + step : cell).subGroup;
    });
    const std::vector<FourCc> fits = FindBestFits(pieces_, DefinitionAt(cell).subGroup, around);
    // Without a fit the cell keeps the piece it has.
    if (fits.empty()) return;
    // The -1 turns a roll of 1 to n into an index: with three fits, 0 to 2.
    TerrainCellAt(cell.x, cell.y).tag = fits[RollDice(1, static_cast<int>(fits.size()), -1)];
  });
  // DefinitionAt goes by slot, so the new tags count only after this.
  ResolveTerrainCellPieces();
  dirty_.InvalidateMapView();
}

const TerrainPieceInfo& TerrainMap::DefinitionAt(Cell cell) const {
  return pieces_[TerrainCellAt(cell.x, cell.y).slot].definition;
}

}  // namespace kv
