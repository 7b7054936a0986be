/*
 * Gathers, by terrain family, which shore codes and which pieces of open water the maps and the
 * random maps' templates make use of. One walk, `VisitLaidGrounds`, works out the ground and
 * terrain of each entry and hands them to a callback; the two public functions by family differ
 * only in what their callback merges into the family's set. A ground whose terrain is not text
 * goes under the empty name, which both functions drop at the end. No state is kept between calls.
 */
#include "content/maps/laid_shores.h"

#include <array>

#include "content/art/terrain.h"
#include "core/geometry.h"

namespace kv::content {
namespace {

constexpr char kWater = '~';

// From the north clockwise, as the shore pieces count them.
constexpr std::array<Cell, 8> kNeighbours{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The column is checked against its own row, since the rows here need not be equally long. Callers
// may therefore pass any neighbour of a cell without checking it first.
bool IsWater(const GroundRows& rows, Cell cell) {
  if (cell.y < 0 || cell.y >= std::ssize(rows)) return false;
  const std::string& row = rows[static_cast<std::size_t>(cell.y)];
  return cell.x >= 0 && cell.x < std::ssize(row) && row[static_cast<std::size_t>(cell.x)] == kWater;
}

bool HasWaterAtItsEdge(const GroundRows& rows) {
  for (int y = 0; y < std::ssize(rows); ++y) {
    const int width = static_cast<int>(rows[static_cast<std::size_t>(y)].size());
    for (int x = 0; x < width; ++x) {
      const bool edge = x == 0 || y == 0 || x == width - 1 || y == std::ssize(rows) - 1;
      if (edge && IsWater(rows, {x, y})) return true;
    }
  }
  return false;
}

// Runs through the masks 1 to 255, one bit for each of the eight neighbours. Mask 0 is left out
// because land with no water around it is no shore. Masks with the same canonical code fall
// together in the set.
std::set<unsigned> EveryShore() {
  std::set<unsigned> shores;
  for (unsigned neighbours = 1; neighbours < 1U << kNeighbours.size(); ++neighbours) {
    shores.insert(art::CanonicalShore(neighbours));
  }
  return shores;
}

std::string FamilyOf(const Source& terrain) { return terrain.IsText() ? terrain.Text() : ""; }

}  // namespace

GroundRows ReadRows(const Source& ground) {
  GroundRows rows;
  for (const Source& row : ground.Items()) {
    if (row.IsText()) rows.push_back(row.Text());
  }
  return rows;
}

std::set<unsigned> ShoresOf(const GroundRows& rows) {
  std::set<unsigned> shores;
  for (int y = 0; y < std::ssize(rows); ++y) {
    for (int x = 0; x < std::ssize(rows[static_cast<std::size_t>(y)]); ++x) {
      if (IsWater(rows, {x, y})) continue;
      unsigned neighbours = 0;
      for (std::size_t i = 0; i < kNeighbours.size(); ++i) {
        // Bit i stands for `kNeighbours[i]`: water to the north and to the east sets bits 0 and 2,
        // which makes 5. The order of that table must not change on its own, as `CanonicalShore`
        // reads the bits by it.
        if (IsWater(rows, Cell{x, y} + kNeighbours[i])) neighbours |= 1U << i;
      }
      if (neighbours != 0) shores.insert(art::CanonicalShore(neighbours));
    }
  }
  return shores;
}

namespace {

// Calls `visit(family, rows, fromTemplate)` for the ground of every map of content/maps and of
// every template of the random maps.
template <class Visit>
void VisitLaidGrounds(const Workshop& workshop, const Visit& visit) {
  // A map that shares another's ground may still name a terrain of its own.
  std::map<std::string, Source> maps;
  // All maps are read before any is visited, because a map may share the ground of one that comes
  // later in the listing. The key is the name without its extension, which is what `shares` is
  // looked up by.
  for (const Workshop::SourceFile& file : workshop.ListFiles("maps")) {
    if (file.path.extension() != ".toml") continue;
    std::filesystem::path name = file.nameInRoom;
    maps.emplace(name.replace_extension().generic_string(), workshop.ReadSource(file));
  }
  for (const auto& [name, map] : maps) {
    Source ground = map["ground"];
    // Borrowing goes one step: the lender's own `ground` is taken, not one that it shares in turn.
    // Ground and terrain are looked up apart, so a map may borrow either or both.
    if (const Source shares = map["shares"]; !ground && shares.IsText()) {
      if (const auto lender = maps.find(shares.Text()); lender != maps.end()) {
        ground = lender->second["ground"];
      }
    }
    Source terrain = map["terrain"];
    if (!terrain && map["shares"].IsText()) {
      if (const auto lender = maps.find(map["shares"].Text()); lender != maps.end()) {
        terrain = lender->second["terrain"];
      }
    }
    if (!ground) continue;
    visit(FamilyOf(terrain), ReadRows(ground), false);
  }
  for (const Source& file : workshop.ReadSources("random_maps")) {
    for (const Source& family : file["families"].Items()) {
      for (const Source& rows : family["templates"].Items()) {
        visit(FamilyOf(family["terrain"]), ReadRows(rows), true);
      }
    }
  }
}

}  // namespace

std::map<std::string, std::set<unsigned>> ShoresLaidOnMaps(const Workshop& workshop) {
  std::map<std::string, std::set<unsigned>> laid;
  VisitLaidGrounds(workshop, [&](const std::string& family, const GroundRows& ground,
                                 bool fromTemplate) {
    // Only a template gets every shore for water at its edge; a whole map ends there, with land
    // beyond. `laid[family]` makes the entry even if nothing is merged, so a family without water
    // still appears, with an empty set.
    laid[family].merge(fromTemplate && HasWaterAtItsEdge(ground) ? EveryShore() : ShoresOf(ground));
  });
  laid.erase("");
  return laid;
}

std::set<int> OpenWaterOf(const GroundRows& rows) {
  std::set<int> pieces;
  for (int y = 0; y < std::ssize(rows); ++y) {
    for (int x = 0; x < std::ssize(rows[static_cast<std::size_t>(y)]); ++x) {
      if (IsWater(rows, {x, y})) pieces.insert(art::OpenWaterPiece({x, y}));
    }
  }
  return pieces;
}

std::map<std::string, std::set<int>> OpenWaterLaidOnMaps(const Workshop& workshop) {
  std::map<std::string, std::set<int>> laid;
  VisitLaidGrounds(workshop, [&](const std::string& family, const GroundRows& ground, bool) {
    laid[family].merge(OpenWaterOf(ground));
  });
  laid.erase("");
  return laid;
}

}  // namespace kv::content
