// Reading a map's ground and painting it with the pieces of its terrain family. The shores follow
// from where land meets water, so a map names only land and water.
#include "content/maps/map_ground.h"

#include <algorithm>
#include <iterator>

#include "content/art/palette.h"
#include "content/art/terrain.h"
#include "content/maps/worn_ground.h"
#include "core/text/format.h"

namespace kv::content {
namespace {

constexpr char kWater = '~';
constexpr char kLand = '.';

// The first recipe with the family's name is taken. `land` and `water` keep the order of
// `ListTerrainPieces`, and `PaintCell` picks from them by index, so that order decides which piece
// a digit or a cell of water gets.
std::optional<FamilyPieces> FindFamily(const Workshop& workshop, const std::string& family) {
  for (const Source& file : workshop.ReadSources("art/terrain")) {
    const art::TerrainRecipe recipe = art::ReadTerrainRecipe(file);
    if (recipe.family != family) continue;
    FamilyPieces pieces;
    for (const art::TerrainPieceKind& kind : art::ListTerrainPieces(recipe)) {
      const FourCc tag = FourCc::FromText(kind.tag);
      // The order of the tests matters: a worn or shaded piece is told by its corners before the
      // neighbours are looked at, and what has neither corners nor neighbours is plain land.
      if (kind.water) {
        pieces.water.push_back(tag);
      } else if (kind.corners != 0) {
        pieces.corners[kind.corners] = tag;
      } else if (kind.neighbours == 0) {
        pieces.land.push_back(tag);
      } else {
        pieces.shores[kind.neighbours] = tag;
      }
    }
    pieces.grass = art::ToRgb((recipe.grassDark + recipe.grassLight) * 0.5f);
    pieces.shore = art::ToRgb(recipe.sand);
    pieces.deepWater = art::ToRgb((recipe.deepWater + recipe.shallowWater) * 0.5f);
    return pieces;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FamilyPieces> ReadFamily(const Workshop& workshop, const Source& terrain) {
  std::optional<FamilyPieces> pieces = FindFamily(workshop, terrain.Text());
  // Painting relies on this check: `PaintCell` takes the first piece of land and of water and
  // divides by the number of land pieces, so neither list may be empty.
  if (!pieces || pieces->land.empty() || pieces->water.empty()) {
    terrain.Complain("no terrain recipe of content/art/terrain has that family");
    return std::nullopt;
  }
  return pieces;
}

// Faults are reported, but the rows still end up as `cells` rows of `cells` letters, which lets
// `IsWater` and `PaintCell` index them with no check beyond the map's bounds. On a map of 4 cells
// the row "~~" becomes "~~..", and a missing row becomes "....".
Ground::Ground(const Source& rows, int cells) : cells_(cells) {
  for (const Source& row : rows.Items()) rows_.push_back(row.Text());
  if (std::ssize(rows_) != cells) {
    rows.Complain(Format("a map of this size has %d rows of %d cells", cells, cells));
  }
  for (std::string& row : rows_) {
    if (std::ssize(row) != cells) {
      rows.Complain(Format("each row holds %d cells", cells));
      row.resize(static_cast<std::size_t>(cells), kLand);
    }
    if (row.find_first_not_of("~.0123456789") != std::string::npos) {
      rows.Complain("cells are '.' or a digit for land, and '~' for water");
    }
  }
  rows_.resize(static_cast<std::size_t>(cells),
               std::string(static_cast<std::size_t>(cells), kLand));
}

bool Ground::IsWater(Cell cell) const {
  // Beyond the edge the land goes on.
  if (cell.x < 0 || cell.y < 0 || cell.x >= cells_ || cell.y >= cells_) return false;
  return rows_[cell.y][cell.x] == kWater;
}

bool Ground::IsWaterTile(Cell tile) const {
  return IsWater({tile.x / kTerrainCellTiles, tile.y / kTerrainCellTiles});
}

std::vector<TerrainCell> Ground::Paint(const FamilyPieces& pieces, const Source& where,
                                       const GroundCorners* corners) const {
  std::vector<TerrainCell> painted;
  // Row after row from the top, so the cell at x, y ends up at index y * `cells_` + x.
  for (int y = 0; y < cells_; ++y) {
    for (int x = 0; x < cells_; ++x) painted.push_back(PaintCell({x, y}, pieces, where, corners));
  }
  return painted;
}

TerrainCell Ground::PaintCell(Cell cell, const FamilyPieces& pieces, const Source& where,
                              const GroundCorners* corners) const {
  TerrainCell painted;
  const char letter = rows_[cell.y][cell.x];
  unsigned neighbours = 0;
  for (std::size_t i = 0; i < kNeighbours.size(); ++i) {
    const Cell next{cell.x + kNeighbours[i].x, cell.y + kNeighbours[i].y};
    if (IsWater(next)) neighbours |= 1U << i;
  }
  // The first case that fits wins: water, then a shore, then worn or shaded land, then plain land.
  // A shore thus hides any wear on its cell, and a shore for which the family has no piece falls
  // through to the land cases. A family with fewer pieces of water than the block counts uses its
  // first one instead.
  if (letter == kWater) {
    const auto piece = static_cast<std::size_t>(art::OpenWaterPiece(cell));
    painted.tag = pieces.water[piece < pieces.water.size() ? piece : 0];
  } else if (const auto shore = pieces.shores.find(art::CanonicalShore(neighbours));
             neighbours != 0 && shore != pieces.shores.end()) {
    painted.tag = shore->second;
  } else if (const unsigned code = corners ? corners->CodeOf(cell) : 0;
             code != 0 && pieces.corners.contains(code)) {
    painted.tag = pieces.corners.at(code);
  } else {
    // Without a digit the variants take turns, so that no two neighbours are alike.
    const int count = static_cast<int>(pieces.land.size());
    // With three kinds of land, the cells 0, 1 and 2 of the top row get 0, 1 and 2, and the next
    // row starts at 2. A digit names its variant directly: '5' in that family is reported and
    // painted with the last kind, 2.
    const int variant = letter == kLand ? (cell.x + 2 * cell.y) % count : letter - '0';
    if (variant >= count) where.Complain(Format("the family has %d kinds of land", count));
    painted.tag = pieces.land[static_cast<std::size_t>(std::min(variant, count - 1))];
  }
  // Pieces that show water run in the shared cycle. Land beside water that fell back to the
  // family's first land piece stays still.
  if (painted.tag != pieces.land.front() && (letter == kWater || neighbours != 0)) {
    painted.animated = true;
    painted.frameCount = TerrainPiece::kSharedCycle;
  }
  return painted;
}

// `mapSize` counts tiles, while the ground counts cells. The bounds come first because
// `IsWaterTile` takes what lies past the far edge for land and would let such a tile through. An
// empty result has already been reported, so callers need only leave the tile out.
std::optional<Cell> ReadTile(const Source& source, int mapSize, const Ground& ground) {
  const Point point = source.ToPoint();
  const Cell tile{point.x, point.y};
  if (tile.x < 0 || tile.y < 0 || tile.x >= mapSize || tile.y >= mapSize) {
    source.Complain(Format("it lies off a map of %d tiles", mapSize));
    return std::nullopt;
  }
  if (ground.IsWaterTile(tile)) {
    source.Complain("it lies in the water");
    return std::nullopt;
  }
  return tile;
}

}  // namespace kv::content
