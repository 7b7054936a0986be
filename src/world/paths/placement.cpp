/*
 * Answers whether an object of a given type could stand on a cell, and searches an area for a
 * building site. Questions about a sprite are turned into questions about its type code, whose
 * first letter selects the rule for buildings, units or scenery. The answer is also kept in one
 * variable shared by all callers, so it can be asked for again until the next test. The site
 * search works differently: it scores runs of cells along the rows, joins them down the columns
 * into blocks and picks the block with the lowest cost. The path grid is only read here, so a site
 * that has been found is not yet reserved.
 */
#include "world/paths/placement.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <optional>

#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "data/types/type_tables.h"
#include "sprites/sprite_bank.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

bool lastPlacementResult = false;

// Buildings keep this much room around them when a site is chosen for them; walls and towers less.
constexpr int kSiteMargin = 5;
constexpr int kWallMargin = 3;
constexpr int kMaxSearchSide = 70;

// Wet, burning, soft or missing ground.
constexpr std::array kUnbuildableTerrain{terrain_kind::kWater, terrain_kind::kLava,
                                         terrain_kind::kMarsh, terrain_kind::kShallows,
                                         terrain_kind::kVoid};

constexpr bool IsUnbuildableTerrain(int kind) {
  return std::ranges::find(kUnbuildableTerrain, kind) != kUnbuildableTerrain.end();
}

// Without a map view all ground counts as level.
int HeightAt(Cell cell) { return HasMapView() ? TheMapView().GetTileHeight(cell) : 0; }

bool IsPassable(Cell cell) {
  return ThePathGrid().GetPathCell(cell).moveKind != terrain_kind::kImpassable;
}

bool IsSeenByLocalPlayer(Cell cell) {
  if (!HasFogOfWar()) return true;
  const FogOfWar& fog = TheFogOfWar();
  return (!fog.IsShroudEnabled() || fog.IsFogTileRevealed(cell)) &&
         (!fog.IsFogLayerEnabled() || fog.IsFogTileExplored(cell));
}

// The cells of a footprint that it really covers.
void ForEachFootprintCell(const TypeFootprint& footprint, Cell corner, bool masked, auto visit) {
  for (int row = 0; row < footprint.height; ++row) {
    for (int column = 0; column < footprint.width; ++column) {
      // The mask has entries only for kMaxWidth by kMaxHeight cells. Cells of a larger footprint
      // beyond that count as covered, and the mask is not asked about them.
      const bool inMask = row < TypeFootprint::kMaxHeight && column < TypeFootprint::kMaxWidth;
      if (masked && inMask && footprint.IsMasked(column, row)) continue;
      visit(Cell{corner.x + column, corner.y + row});
    }
  }
}

bool CanPlaceBuilding(const BuildingType& type, Cell tile, const PlacementOptions& options) {
  const PathGrid& grid = ThePathGrid();
  if (tile.x <= 0 || tile.y <= 0 || tile.x >= grid.GetPathGridWidth() - 1 ||
      tile.y >= grid.GetPathGridHeight() - 1) {
    return false;  // Nothing stands on the map's outer ring.
  }
  // The tile is the middle of the top row, whereas for units and scenery it is the middle in both
  // directions. A building 4 wide at x = 10 covers 9 to 12.
  const Cell corner{tile.x - (type.footprint.width - 1) / 2, tile.y};
  bool fits = true;
  std::optional<int> height;
  ForEachFootprintCell(type.footprint, corner, true, [&](Cell cell) {
    if (!grid.Contains(cell)) {
      fits = false;
      return;
    }
    // The first covered cell sets the height that all the others must match. Cells off the map
    // have already returned, so their height is not asked for.
    if (!height) height = HeightAt(cell);
    fits = fits && HeightAt(cell) == *height &&
           !IsUnbuildableTerrain(grid.GetPathCell(cell).terrainKind) && IsPassable(cell) &&
           !grid.IsPathCellOccupied(cell, Layer::kGround, {.first = options.ignored}) &&
           (!options.checkSight || IsSeenByLocalPlayer(cell));
  });
  return fits;
}

bool IsFreeWhereOnMap(const TypeFootprint& footprint, Cell tile, bool masked,
                      const PlacementOptions& options) {
  const PathGrid& grid = ThePathGrid();
  const Cell corner{tile.x - (footprint.width - 1) / 2, tile.y - (footprint.height - 1) / 2};
  bool free = true;
  ForEachFootprintCell(footprint, corner, masked, [&](Cell cell) {
    // Cells off the map are skipped, so a footprint that lies wholly outside counts as free.
    if (grid.Contains(cell) &&
        grid.IsPathCellOccupied(cell, Layer::kGround, {.first = options.ignored})) {
      free = false;
    }
  });
  return free;
}

bool CanPlaceUnit(const ArmyType& type, Cell tile, const PlacementOptions& options) {
  const PathGrid& grid = ThePathGrid();
  const Mover mover{.kind = type.movement};
  const Cell corner{tile.x - (type.footprint.width - 1) / 2,
                    tile.y - (type.footprint.height - 1) / 2};
  if (corner.y < 0 || corner.y + type.footprint.height > grid.GetPathGridHeight()) return false;
  bool fits = true;
  ForEachFootprintCell(type.footprint, corner, false, [&](Cell cell) {
    // The rows have been checked above, so this skips only what hangs over the left or right edge.
    if (!grid.Contains(cell)) return;
    fits = fits && CanCrossTerrain(type.movement, grid.GetTerrainMoveKind(cell)) &&
           !grid.IsPathCellOccupied(cell, mover.GetLayer(), {.first = options.ignored});
  });
  return fits;
}

// A code that has one of the listed letters but no known type gives false, as does a missing grid.
// Of the options, checkSight matters only to buildings.
bool TestPlacement(FourCc code, Cell cell, const PlacementOptions& options) {
  if (!HasPathGrid()) return false;
  switch (code[0]) {
    case 'B':
    case 'b': {
      const BuildingType* type = GetBuildingType(code);
      return type && CanPlaceBuilding(*type, cell, options);
    }
    case 'F':
    case 'f': {
      const SceneryType* type = FindFeatureType(code);
      return type && IsFreeWhereOnMap(type->footprint, cell, true, options);
    }
    case 'A':
    case 'a': {
      const ArmyType* type = GetArmyType(code);
      return type && CanPlaceUnit(*type, cell, options);
    }
    case 'E':
    case 'e': {
      const SceneryType* type = FindFeatureType(code);
      return type && IsFreeWhereOnMap(type->footprint, cell, false, options);
    }
    default:
      // Any other code is treated as a single ground cell, and a cell off the map passes.
      return !ThePathGrid().Contains(cell) ||
             !ThePathGrid().IsPathCellOccupied(cell, Layer::kGround, {.first = options.ignored});
  }
}

bool IsWallOrTower(FourCc code) {
  return code.IsAnyOf("BWTC"_cc, "BWTD"_cc, "BWMO"_cc, "BWTU"_cc, "BWTB"_cc, "BWTR"_cc, "BWTO"_cc,
                      "BWTP"_cc, "BWTM"_cc, "BWTK"_cc, "BWTW"_cc, "BWTF"_cc, "BWTA"_cc, "BWTH"_cc,
                      "BWTG"_cc, "BWTE"_cc, "BWTL"_cc, "BWTV"_cc);
}

// The search's scores: 1 for level ground, 2 for buildable ground, 4 for free ground, each along a
// run of cells as wide as the site.
constexpr int kLevel = 1;
constexpr int kBuildable = 2;
constexpr int kFree = 4;
constexpr int kAllGood = kLevel | kBuildable | kFree;

struct SearchGrid {
  std::array<std::array<int, kMaxSearchSide>, kMaxSearchSide> score{};
  std::array<std::array<int, kMaxSearchSide>, kMaxSearchSide> height{};
};

}  // namespace

bool CanPlaceObjectAt(FourCc code, Cell cell, const PlacementOptions& options) {
  lastPlacementResult = TestPlacement(code, cell, options);
  return lastPlacementResult;
}

bool CanPlaceSpriteAt(int sprite, Cell cell, const PlacementOptions& options) {
  if (!HasSpriteBank()) return lastPlacementResult = false;
  return CanPlaceObjectAt(TheSpriteBank().GetSpriteTag(sprite), cell, options);
}

bool GetLastPlacementResult() { return lastPlacementResult; }

std::optional<Cell> FindPlacementNear(FourCc code, const CellRect& area, Cell preferred,
                                      const LogicObjectBase* ignored) {
  const BuildingType* type = GetBuildingType(code);
  if (!type || !HasPathGrid()) return std::nullopt;
  const PathGrid& grid = ThePathGrid();
  const int margin = IsWallOrTower(code) ? kWallMargin : kSiteMargin;
  // The margin is added once for both sides together, so a building 3 wide with a margin of 5
  // needs a run of 8.
  const int runWidth = type->footprint.width + margin;
  const int runHeight = type->footprint.height + margin;
  // Only the first 70 columns and rows of a larger area are searched, as the score arrays hold no
  // more. A negative size becomes 0 and finds nothing.
  const int width = std::clamp(area.width, 0, kMaxSearchSide);
  const int height = std::clamp(area.height, 0, kMaxSearchSide);
  const Cell centre{area.x + area.width / 2, area.y + area.height / 2};

  // The arrays start zeroed, which the scores rely on because they are added up. With four-byte
  // integers they take about 39 KB, a lot for the stack.
  auto search = std::make_unique<SearchGrid>();
  // Along each row: runs of cells that share a quality, as wide as the site.
  const auto scoreRuns = [&](int bonus, auto good, auto sameRun) {
    for (int y = 0; y < height; ++y) {
      int run = 0;
      Cell previous = kNoCell;
      for (int x = 0; x < width; ++x) {
        const Cell cell{area.x + x, area.y + y};
        // A bad cell sets the run to 0, while a good cell that does not match the one before
        // starts a new run of 1. The previous cell is consulted only within a run, so kNoCell is
        // never compared.
        if (!grid.Contains(cell) || !good(cell) || (run > 0 && !sameRun(previous, cell))) {
          lastPlacementResult = false;
          run = grid.Contains(cell) && good(cell) ? 1 : 0;
        } else {
          ++run;
        }
        previous = cell;
        // The bonus goes to the cell at the right end of a long enough run. If 8 cells are needed
        // and the run starts at x = 2, then x = 9 is the first to get it.
        if (run >= runWidth) search->score[x][y] += bonus;
      }
    }
  };
  const auto any = [](Cell) { return true; };
  const auto anyRun = [](Cell, Cell) { return true; };
  scoreRuns(kLevel, any,
            [](Cell previous, Cell cell) { return HeightAt(previous) == HeightAt(cell); });
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const Cell cell{area.x + x, area.y + y};
      if (grid.Contains(cell)) search->height[x][y] = HeightAt(cell);
    }
  }
  scoreRuns(
      kBuildable,
      [&](Cell cell) { return !IsUnbuildableTerrain(grid.GetPathCell(cell).terrainKind); }, anyRun);
  scoreRuns(
      kFree,
      [&](Cell cell) {
        return IsPassable(cell) && !grid.GetPathCell(cell).siteMark &&
               !grid.IsPathCellOccupied(cell, Layer::kGround, {.first = ignored});
      },
      anyRun);

  std::optional<Cell> best;
  int bestCost = 0;
  for (int x = 0; x < width; ++x) {
    int run = 0;
    for (int y = 0; y < height; ++y) {
      const bool good = search->score[x][y] == kAllGood;
      // A good cell stands for a level row of the full width that ends there, so comparing these
      // two heights compares the whole rows.
      const bool sameHeight = y > 0 && search->height[x][y] == search->height[x][y - 1];
      run = good ? (run > 0 && sameHeight ? run + 1 : 1) : 0;
      if (run < runHeight) continue;
      search->score[x][y] = 5;
      // The cell at x, y is the bottom right corner of a good block, and the candidate is its
      // middle. For a run of 8 ending at x = 9 the block starts at 2 and the candidate is at 5,
      // counted from the area's corner. A building 3 wide then covers 4 to 6, with two cells free
      // on its left and three on its right.
      const Cell candidate{area.x + x - (runWidth - 1) + (runWidth - 1) / 2,
                           area.y + y - (runHeight - 1) + (runHeight - 1) / 2};
      // The distance to the preferred cell and that to the area's centre weigh the same. A
      // candidate at 10, 10 with the preferred cell at 12, 11 and the centre at 20, 14 costs 2 +
      // 10 = 12.
      const int cost =
          std::max(std::abs(candidate.x - preferred.x), std::abs(candidate.y - preferred.y)) +
          std::max(std::abs(candidate.x - centre.x), std::abs(candidate.y - centre.y));
      // On equal cost the earlier candidate stays, which is the one further left, or higher up in
      // the same column.
      if (!best || cost < bestCost) {
        best = candidate;
        bestCost = cost;
      }
    }
  }
  return best;
}

}  // namespace kv
