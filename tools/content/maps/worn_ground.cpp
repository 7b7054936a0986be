/*
 * Turns a map's source into a grid of ground kinds held at the corners of its cells, and that grid
 * into a code for each cell. The readers gather the starts, the mines and the painted shapes. The
 * GroundCorners constructor then does all the laying, each pass building on what the passes before
 * it left, and afterwards the object is only queried. Every pass asks MayWear before it writes, so
 * neither wear nor paint reaches the water. CornersLaidOnMaps runs the same steps over the map
 * files and gathers the codes by terrain.
 */
#include "content/maps/worn_ground.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "battleview/terrain/terrain_records.h"
#include "content/maps/scatter.h"

namespace kv::content {
namespace {

constexpr char kWater = '~';
// A start's tracks lead to so many of the mines nearest it, each no further than this in tiles.
constexpr std::size_t kTracksFromAStart = 3;
constexpr int kTrackReach = 40;
// Shade drifts over about this many corners, and covers the corners where its drift is higher.
constexpr float kShadeSpan = 2.3f;
// Drift runs from 0 to 1, so raising this leaves less of the grass in shade.
constexpr float kShadeAbove = 0.58f;
constexpr unsigned kShadeSeed = 71;

// The steps to all eight neighbours, used between cells when looking for water and between corners
// when looking for wear.
constexpr std::array<Cell, 8> kAround{
    {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}}};

// The corner of the cells nearest a tile.
Cell CornerNear(Cell tile) {
  // Adding half a cell before dividing rounds to the nearest corner: with cells of ten tiles, tile
  // 14 gives 19 / 10 = 1 and tile 15 gives 20 / 10 = 2.
  return {(tile.x + kTerrainCellTiles / 2) / kTerrainCellTiles,
          (tile.y + kTerrainCellTiles / 2) / kTerrainCellTiles};
}

// The larger of the two offsets, so a diagonal step costs no more than a straight one. It measures
// tiles when mines are ranked and corners when Track counts its steps.
int Distance(Cell a, Cell b) { return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)); }

// A place that lacks a coordinate becomes (-1, -1), a mark that ReadWornSites strips from its
// lists.
Cell TileOf(const Source& at) {
  return at && at[0] && at[1] ? Cell{at[0].Int(), at[1].Int()} : Cell{-1, -1};
}

}  // namespace

std::vector<GroundStroke> ReadGroundStrokes(const Source& list, int mapSize) {
  struct Named {
    std::string_view name;
    art::Corner ground;
  };
  // Grass is a choice too, so that a later stroke can wipe out wear, shade or earlier paint.
  static constexpr std::array<Named, 4> kGrounds{{{"road", art::Corner::kTrack},
                                                  {"earth", art::Corner::kClearing},
                                                  {"shade", art::Corner::kShade},
                                                  {"grass", art::Corner::kGrass}}};
  std::vector<GroundStroke> strokes;
  for (const Source& entry : list.Items()) {
    entry.AllowOnly({"ground", "outline", "round", "radius", "through", "width"});
    const auto& ground = entry["ground"].OneOf(kGrounds);
    // An entry that yields no shape adds no stroke. The others keep the list's order, which
    // matters because later strokes paint over earlier ones.
    if (std::optional<MapShape> shape = MapShape::Read(entry, mapSize)) {
      strokes.push_back({ground.ground, std::move(*shape), entry});
    }
  }
  return strokes;
}

WornSites ReadWornSites(const MapSource& file) {
  WornSites sites;
  for (const Source& side : file["sides"].Items()) sites.starts.push_back(TileOf(side["start"]));
  for (const Source& object : file["objects"].Items()) {
    // Mines are the buildings whose codes begin with BR, of the resource that they yield.
    if (!object["kind"].IsText() || object["kind"].Text() != "building") continue;
    if (!object["code"].IsText() || !object["code"].Text().starts_with("BR")) continue;
    sites.mines.push_back(TileOf(object["at"]));
  }
  // A mark left in would still round to a real corner: with cells of ten tiles, (-1 + 5) / 10 is
  // 0, which would clear corner (0, 0). Once the marks are gone, an index here no longer tells
  // which side or object a place came from.
  std::erase(sites.starts, Cell{-1, -1});
  std::erase(sites.mines, Cell{-1, -1});
  return sites;
}

// The rows are held by reference and read again by CodeOf, so they must outlive this object.
GroundCorners::GroundCorners(const GroundRows& rows, int cells, const WornSites& sites,
                             const std::vector<GroundStroke>& painted)
    : rows_(rows),
      cells_(cells),
      corners_(static_cast<std::size_t>((cells + 1) * (cells + 1)), art::Corner::kGrass) {
  std::vector<Cell> clearings;
  for (const Cell start : sites.starts) clearings.push_back(CornerNear(start));
  for (const Cell mine : sites.mines) clearings.push_back(CornerNear(mine));
  for (const Cell start : sites.starts) {
    // Copied for each start, since the order by distance differs from one start to the next.
    std::vector<Cell> mines = sites.mines;
    std::ranges::sort(mines, {}, [&](Cell mine) { return Distance(mine, start); });
    for (std::size_t i = 0; i < mines.size() && i < kTracksFromAStart; ++i) {
      // The reach is measured in tiles, while the track itself is laid in corners.
      if (Distance(mines[i], start) <= kTrackReach) Track(CornerNear(start), CornerNear(mines[i]));
    }
  }
  // Clearings follow the tracks so that a track passing over another site's corner does not hide
  // its clearing.
  for (const Cell corner : clearings) {
    if (MayWear(corner)) At(corner) = art::Corner::kClearing;
  }
  for (int y = 0; y <= cells_; ++y) {
    for (int x = 0; x <= cells_; ++x) {
      const Cell corner{x, y};
      if (At(corner) != art::Corner::kGrass || !MayWear(corner)) continue;
      // Read through the reader that knows the edge: a corner beside it has grass beyond.
      const GroundCorners& self = *this;
      // Shade keeps a corner's distance from tracks and clearings, so both must be complete by
      // now. Shade laid earlier in this scan does not count, which lets shaded corners join into
      // stretches.
      const bool wornBeside = std::ranges::any_of(kAround, [&](Cell step) {
        const art::Corner next = self.At(corner + step);
        return next == art::Corner::kTrack || next == art::Corner::kClearing;
      });
      const float drift =
          DriftAt(static_cast<float>(x), static_cast<float>(y), kShadeSpan, kShadeSeed);
      if (!wornBeside && drift > kShadeAbove) At(corner) = art::Corner::kShade;
    }
  }
  // Paint comes last and replaces whatever the passes above laid, shade included.
  for (const GroundStroke& stroke : painted) {
    if (!Paint(stroke)) {
      stroke.where.Complain(
          "it covers no corner of the ground's cells, which lie ten tiles apart, away from the "
          "water");
    }
  }
}

// The ground is painted by the corners of its cells, so a shape changes the corners that it
// covers; a road changes the corner nearest each tile along it as well, so that it never breaks
// off however narrow it is drawn.
bool GroundCorners::Paint(const GroundStroke& stroke) {
  bool laid = false;
  const auto lay = [&](Cell corner) {
    if (!MayWear(corner)) return;
    At(corner) = stroke.ground;
    laid = true;
  };
  constexpr auto kCellTiles = static_cast<float>(kTerrainCellTiles);
  for (int y = 0; y <= cells_; ++y) {
    for (int x = 0; x <= cells_; ++x) {
      // Corner (x, y) stands at tile (10x, 10y) when cells are ten tiles wide, and it is that
      // point which the shape must contain.
      if (stroke.shape.Contains(
              {static_cast<float>(x) * kCellTiles, static_cast<float>(y) * kCellTiles})) {
        lay({x, y});
      }
    }
  }
  if (stroke.shape.IsLine()) {
    // A point at tile (27, 4) lies at (2.7, 0.4) in cells of ten tiles and so lays corner (3, 0).
    // Points that round to a corner off the map are dropped by the check in `lay`.
    for (const ShapePoint point : stroke.shape.Along()) {
      lay({static_cast<int>(std::lround(point.x / kCellTiles)),
           static_cast<int>(std::lround(point.y / kCellTiles))});
    }
  }
  return laid;
}

// From corner to corner, by the steps of a line drawn on the corners, diagonals included.
void GroundCorners::Track(Cell from, Cell to) {
  const int steps = Distance(from, to);
  // Both ends are left out, as they belong to the clearings. From (0, 0) to (4, 2) there are four
  // steps, and the corners laid are (1, 1), (2, 1) and (3, 2). When both ends are one corner the
  // loop never runs, so nothing is divided by zero.
  for (int step = 1; step < steps; ++step) {
    const float through = static_cast<float>(step) / static_cast<float>(steps);
    const Cell corner{
        from.x + static_cast<int>(std::lround(static_cast<float>(to.x - from.x) * through)),
        from.y + static_cast<int>(std::lround(static_cast<float>(to.y - from.y) * through))};
    // MayWear must be asked first, because the At that follows does not check its range.
    if (MayWear(corner) && At(corner) == art::Corner::kGrass) At(corner) = art::Corner::kTrack;
  }
}

bool GroundCorners::IsPlain(Cell cell) const {
  const auto water = [&](Cell at) {
    // Cells beyond the map count as land, so the map's edge alone does not stop a cell from being
    // plain.
    if (at.y < 0 || at.y >= std::ssize(rows_)) return false;
    const std::string& row = rows_[static_cast<std::size_t>(at.y)];
    return at.x >= 0 && at.x < std::ssize(row) && row[static_cast<std::size_t>(at.x)] == kWater;
  };
  return !water(cell) &&
         std::ranges::none_of(kAround, [&](Cell step) { return water(cell + step); });
}

bool GroundCorners::MayWear(Cell corner) const {
  if (corner.x < 0 || corner.y < 0 || corner.x > cells_ || corner.y > cells_) return false;
  // Each of the four cells that meet at the corner must be plain, neighbours included, so a corner
  // needs a block of four by four cells without water: for corner (3, 3), cells 1 to 4 each way.
  return IsPlain({corner.x - 1, corner.y - 1}) && IsPlain({corner.x, corner.y - 1}) &&
         IsPlain({corner.x - 1, corner.y}) && IsPlain(corner);
}

// Writes go through here without a range check, so the corner must lie from 0 to `cells_` both
// ways.
art::Corner& GroundCorners::At(Cell corner) {
  return corners_[static_cast<std::size_t>(corner.y * (cells_ + 1) + corner.x)];
}

art::Corner GroundCorners::At(Cell corner) const {
  if (corner.x < 0 || corner.y < 0 || corner.x > cells_ || corner.y > cells_) {
    return art::Corner::kGrass;
  }
  return corners_[static_cast<std::size_t>(corner.y * (cells_ + 1) + corner.x)];
}

unsigned GroundCorners::CodeOf(Cell cell) const {
  if (cell.x < 0 || cell.y < 0 || cell.x >= cells_ || cell.y >= cells_ || !IsPlain(cell)) return 0;
  // The corners go round the cell in turn, starting from the one that shares its coordinates.
  const unsigned code = art::CornerCode(
      {At(cell), At({cell.x + 1, cell.y}), At({cell.x + 1, cell.y + 1}), At({cell.x, cell.y + 1})});
  // Leaving before the parity bits are added keeps 0 for cells without a piece, whatever their
  // column and row.
  if (code == 0) return 0;
  return code | (cell.x % 2 == 1 ? art::kOddColumn : 0) | (cell.y % 2 == 1 ? art::kOddRow : 0);
}

std::set<unsigned> GroundCorners::Codes() const {
  std::set<unsigned> codes;
  for (int y = 0; y < cells_; ++y) {
    for (int x = 0; x < cells_; ++x) {
      if (const unsigned code = CodeOf({x, y}); code != 0) codes.insert(code);
    }
  }
  return codes;
}

std::map<std::string, std::set<unsigned>> CornersLaidOnMaps(const Workshop& workshop) {
  // All the maps are read before any is laid out, so one can borrow from another whichever is
  // listed first.
  std::map<std::string, Source> maps;
  for (const Workshop::SourceFile& file : workshop.ListFiles("maps")) {
    if (file.path.extension() != ".toml") continue;
    std::filesystem::path name = file.nameInRoom;
    maps.emplace(name.replace_extension().generic_string(), workshop.ReadSource(file));
  }
  std::map<std::string, std::set<unsigned>> laid;
  for (const auto& [name, own] : maps) {
    Source lender;
    if (const Source shares = own["shares"]; shares.IsText()) {
      const auto found = maps.find(shares.Text());
      // A map that names an unknown lender adds no codes.
      if (found == maps.end()) continue;
      lender = found->second;
    }
    const MapSource map(own, lender);
    if (!map["terrain"].IsText() || !map["size"] || !map["ground"]) continue;
    // Kept in a local because `corners` refers to it until its codes are taken.
    const GroundRows rows = ReadRows(map["ground"]);
    const int size = map["size"].Int();
    const GroundCorners corners(rows, TerrainCellsFor(size), ReadWornSites(map),
                                ReadGroundStrokes(map["paint"], size));
    // Maps of one terrain pool their codes, and a code that several of them lay is kept once.
    laid[map["terrain"].Text()].merge(corners.Codes());
  }
  return laid;
}

}  // namespace kv::content
