// When a battle begins on a random map: the sides' starts, open and flat, and what the host places.
#include <algorithm>
#include <array>
#include <tuple>
#include <vector>

#include "battle/battle_state.h"
#include "battle/map_structures.h"
#include "battle/start_positions.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "core/component.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/object_removal.h"
#include "data/placement.h"
#include "data/types/type_tables.h"
#include "data/unit_record.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "net/authority.h"
#include "net/creation.h"
#include "scenario/random_maps/map_template.h"
#include "scenario/random_maps/random_map.h"
#include "scenario/random_maps/random_map_state.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "world/objects/object_manager.h"
#include "world/objects/player_passes.h"
#include "world/paths/mover.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// Turns a freshly laid out random map into a battlefield. PrepareRandomMapStarts first picks a
// start for each present side, then flattens the terrain and removes scenery round it, and only
// then rebuilds the path grid. The session host goes on to place neutral buildings and creatures,
// rolling from the map's own seed and asking the shared StartWays to refuse ground that would cut
// one start off from another. StartWays copies the path grid when it is made, so terrain, scenery
// and grid must be settled before it. Last, the progress screen and what it borrowed are given
// back.
constexpr CursorId kMenuCursor{1};
constexpr int kFlattenReach = 30;  // Tiles to the left and above; five cells across.
constexpr int kFlattenCells = 5;
constexpr int kClearReach = 20;
constexpr int kClearSide = 40;
constexpr int kCritterTries = 20;
constexpr int kWaterProbe = 8;

// Six neutral creatures for each family, in its order.
using CritterRow = std::array<FourCc, std::tuple_size_v<decltype(RandomMapGeneration::creatures)>>;
// Repeats act as weights, as one roll of six picks the column: the first row gives ACSH and ACCO
// two chances in six each, ACGO and ACTU one each.
constexpr std::array<CritterRow, kTerrainFamilyCount> kCritters{{
    {"ACSH"_cc, "ACCO"_cc, "ACSH"_cc, "ACCO"_cc, "ACGO"_cc, "ACTU"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACSH"_cc, "ACCO"_cc, "ACGO"_cc, "ACGO"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACSH"_cc, "ACCO"_cc, "ACGO"_cc, "ACTU"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACCA"_cc, "ACCA"_cc, "ACCA"_cc, "ACCA"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACSH"_cc, "ACTU"_cc, "ACSH"_cc, "ACCO"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACSH"_cc, "ACCA"_cc, "ACCA"_cc, "ACCA"_cc},
    {"ACTU"_cc, "ACTU"_cc, "ACTU"_cc, "ACTU"_cc, "ACTU"_cc, "ACTU"_cc},
    {"ACSH"_cc, "ACSE"_cc, "ACPE"_cc, "ACPE"_cc, "ACPE"_cc, "ACSE"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACSH"_cc, "ACTU"_cc, "ACSE"_cc, "ACSE"_cc},
    {"ACSH"_cc, "ACCO"_cc, "ACTU"_cc, "ACTU"_cc, "ACTU"_cc, "ACTU"_cc},
}};

// Only land is made flat: a lake is uniform too, and would become a square of grass in its shore.
bool IsUniformLand(const TerrainPiece& piece) {
  const TerrainTile& first = piece.tiles[0][0];
  return first.passable > 0 && std::ranges::all_of(piece.tiles, [&](const auto& column) {
           return std::ranges::all_of(column, [&](const TerrainTile& tile) {
             return tile.height == first.height && tile.kind == first.kind &&
                    tile.passable == first.passable;
           });
         });
}

// The flat form of a piece: its first two letters, a second letter C or U made K or J, then "X0".
FourCc FlatForm(FourCc tag) {
  // "ACB4" becomes "AKX0", "AUB4" becomes "AJX0" and "AGB4" becomes "AGX0". A tag that isn't four
  // characters long comes back unchanged.
  std::string text = tag.Text();
  if (text.size() != 4) return tag;
  if (text[1] == 'C' || text[1] == 'c') text[1] = 'K';
  if (text[1] == 'U' || text[1] == 'u') text[1] = 'J';
  text[2] = 'X';
  text[3] = '0';
  return FourCc::FromText(text);
}

// Swaps uniform land pieces near the start for their flat form. A piece covers two by two cells
// and is replaced whole, so one whose corner lies in the last column or row of the window reaches
// a cell beyond it.
void FlattenAround(Cell start) {
  MapView& view = TheMapView();
  const int size = TheBattle().mapSize;
  const int cellLimit = std::min(TerrainMap::kMaxCells, TerrainCellsFor(size));
  // Clamping moves the window instead of shrinking it: near the left or top edge it still spans
  // five cells, counted from cell 0.
  const Cell first{std::max(0, start.x - kFlattenReach) / kTerrainCellTiles,
                   std::max(0, start.y - kFlattenReach) / kTerrainCellTiles};
  for (int y = first.y; y < first.y + kFlattenCells && y < cellLimit; ++y) {
    for (int x = first.x; x < first.x + kFlattenCells && x < cellLimit; ++x) {
      const Cell tile{x * kTerrainCellTiles, y * kTerrainCellTiles};
      // Acting on the top left cell alone handles a piece once and gives the corner from which its
      // other three cells are found.
      if (view.GetTerrainCellVariantAt(tile) != TerrainQuadrant::kTopLeft) continue;
      const TerrainMap::LoadedPiece* piece =
          view.GetTerrainPiece(view.GetTerrainPieceIndexAt(tile));
      if (piece == nullptr || !IsUniformLand(piece->piece)) continue;
      const std::optional<int> flat = view.FindTerrainPieceByTag(FlatForm(piece->piece.tag));
      // A piece whose flat form is not among the loaded ones keeps its shape.
      if (!flat) continue;
      for (const Cell step : {Cell{0, 0}, Cell{1, 0}, Cell{1, 1}, Cell{0, 1}}) {
        if (x + step.x < cellLimit && y + step.y < cellLimit) {
          view.SetTerrainCellPiece(
              tile + Cell{step.x * kTerrainCellTiles, step.y * kTerrainCellTiles}, *flat);
        }
      }
    }
  }
}

void ClearSceneryAround(Cell start) {
  // A start at x 50 clears columns 30 to 69. At x 10 the left side is clamped, so columns 0 to 39
  // are cleared, further to the right than usual.
  const CellRect square{std::max(0, start.x - kClearReach), std::max(0, start.y - kClearReach),
                        kClearSide, kClearSide};
  // Collected first and removed afterwards, so that no object goes while the neutral player's
  // objects are being walked.
  std::vector<LogicObjectBase*> standing;
  for (LogicObjectBase& object : ObjectsOf(kNeutralPlayer)) {
    if (object.GetKind() == ObjectKind::kScenery && square.Contains(object.GetObjectCell())) {
      standing.push_back(&object);
    }
  }
  for (LogicObjectBase* object : standing) {
    RemoveObjectPair(object, object->HasDisplayObject() ? &object->GetDisplayObject() : nullptr);
  }
}

void WriteVictoryTrigger() {
  TriggerTable& table = TheTriggerTable();
  // Drops whatever triggers the table held, so that the one written below is the only one.
  table = {};
  table.count = 1;
  table.records[0] = {
      .condition = InitTriggerRecordHead(), .fireCount = 1, .fireLimit = 1, .inUse = true};
}

void FillRandomCreatureTable(RandomMapGeneration& generation) {
  // The family indexes the table unchecked, so it must be below kTerrainFamilyCount.
  generation.creatures = kCritters[static_cast<std::size_t>(generation.parameters.family)];
}

// Varies the base by -2 to 2, then scales it by map size. Base 10 with a roll of +1 gives 11,
// which becomes 16 at size 128, 22 at 192 and 27 at 256; other sizes keep 11. A base of 0 means no
// creatures and uses no roll.
int CritterCount(int base, int mapSize) {
  if (base == 0) return 0;
  int count = base + RollDice(1, 5, -3);
  switch (mapSize) {
    case 128: count = count * 3 / 2; break;
    case 192: count *= 2; break;
    case 256: count = count * 5 / 2; break;
    default: break;
  }
  // A base of 1 can fall to -1 before scaling.
  return std::max(count, 0);
}

// Looks eight tiles out on four sides and allows water on one of them. The tile itself is not
// looked at.
bool IsDryEnough(Cell tile) {
  int wet = 0;
  for (const Cell step :
       {Cell{kWaterProbe, 0}, Cell{-kWaterProbe, 0}, Cell{0, kWaterProbe}, Cell{0, -kWaterProbe}}) {
    if (TheMapView().GetTileTerrainKind(tile + step) == terrain_kind::kWater) ++wet;
  }
  return wet < 2;
}

// A creature stands where it is put until something comes near, so it must not stand in a narrow
// way between two starts.
CellRect CritterGround(FourCc code, Cell tile) {
  const ArmyType* type = GetArmyType(code);
  const int width = type ? type->footprint.width : 1;
  const int height = type ? type->footprint.height : 1;
  // The tile is in the bottom row, centred across: a footprint 3 wide and 2 high at (10, 10)
  // covers columns 9 to 11 and rows 9 and 10. An even width leans right.
  return {tile.x - (width - 1) / 2, tile.y - height + 1, width, height};
}

// Each creature gets twenty tries at a spot and is then given up, so a crowded map may hold fewer
// than the count. The order of the rolls is part of what a seed yields: adding or moving one
// changes the map.
void PlaceCritters(const RandomMapGeneration& generation) {
  const int size = generation.parameters.mapSize;
  const CritterRow& row = generation.creatures;
  const int count = CritterCount(generation.parameters.critters, size);
  for (int critter = 0; critter < count; ++critter) {
    for (int attempt = 0; attempt < kCritterTries; ++attempt) {
      // Braces evaluate left to right, so x is rolled before y. Both fall from 3 to size - 2, off
      // the map's edge.
      const Cell drawn{RollDice(1, size - 4, 2), RollDice(1, size - 4, 2)};
      const std::optional<Cell> tile = FindFreeMapSpot(drawn);
      if (!tile || !IsDryEnough(*tile)) continue;
      const FourCc code = row[static_cast<std::size_t>(std::max(RollDice(1, 6, -1), 0))];
      // Claimed last, because a granted claim closes the ground to later ones and is not taken
      // back.
      if (!ClaimGroundOffStartWays(CritterGround(code, *tile))) continue;
      const UnitRecord neutral{.owner = kNeutralPlayer};
      RequestCreateUnit(code, TileToWorldPixelCentre(*tile), neutral, {.statsFromType = true});
      // StartWays keeps its own copy of the grid and doesn't see this mark; the claim has already
      // closed the ground there.
      ThePathGrid().MarkPathCellsBlocked({tile->x, tile->y, 2, 2});
      break;
    }
  }
}

// The game's dice, seeded from the map's own seed for as long as the host places: whatever the
// frames rolled before, one seed gives one map. The dice go on afterwards as if nothing had been
// drawn.
class MapSeededDice {
 public:
  explicit MapSeededDice(std::uint32_t seed) {
    // The very first roll of a run takes the calendar, so it must not fall among the placements.
    std::ignore = RollDice(1, 2);
    keptLow_ = GetRandomStateLow();
    keptHigh_ = GetRandomStateHigh();
    // With the high half always at its default, the seed alone decides the rolls.
    SeedRandom(seed, RandomGenerator{}.high);
  }
  // A copy would put the kept state back a second time, rewinding the dice.
  MapSeededDice(const MapSeededDice&) = delete;
  MapSeededDice& operator=(const MapSeededDice&) = delete;
  ~MapSeededDice() { SeedRandom(keptLow_, keptHigh_); }

 private:
  std::uint32_t keptLow_ = 0;
  std::uint32_t keptHigh_ = 0;
};

void PlaceNeutralStructures(RandomMapGeneration& generation) {
  std::vector<Cell> starts;
  for (const PlayerId side : GetPresentSides()) {
    if (side < kSideCount && GetSideSlot(side).start != kNoCell) {
      starts.push_back(GetSideSlot(side).start);
    }
  }
  // Lives to the end of the function, so every placement below rolls from the seed.
  const MapSeededDice dice(generation.seed);
  BlockPendingPlacementCells();
  // Made after the pending placements are blocked, as it reads the grid once. The placements then
  // share it through ClaimGroundOffStartWays until the reset.
  generation.ways.emplace(starts);
  if (!generation.parameters.noWatchTowers) PlaceWatchTowers();
  PlaceResourceMines(generation.parameters.resourceLevel);
  PlaceSiteBuildings();
  PlaceTemplesAndLairs(generation.parameters.temples);
  PlaceCritters(generation);
  generation.ways.reset();
}

}  // namespace

void PrepareRandomMapStarts() {
  RandomMapGeneration& generation = TheRandomMapGeneration();
  // All starts are chosen before any ground is changed, so flattening for one side can't sway the
  // choice for the next.
  for (PlayerId side = 0; side < kPlayerCount; ++side) {
    if (!IsSidePresent(side) && side != kNeutralPlayer) continue;
    EditSideSlot(side).randomStart = true;
    if (side < kSideCount) EditSideSlot(side).start = FindStartPosition(side, StartDice::kMap);
  }
  for (const PlayerId side : GetPresentSides()) {
    const Cell start = GetSideSlot(side).start;
    if (start == kNoCell) continue;
    FlattenAround(start);
    ClearSceneryAround(start);
  }
  MapView& view = TheMapView();
  view.LoadTerrainCellImages();
  view.InvalidateMapView();
  static_cast<void>(UpdateMinimapTerrain());
  // The ground and scenery have changed, so the grid is rebuilt here, before the host's placements
  // read it.
  RemarkAllFootprints();
  RebuildPathGrid();
  EditSideSlot(kNeutralPlayer).colour = kNeutralColour;
  RemarkAllFootprints();

  WriteVictoryTrigger();
  FillRandomCreatureTable(generation);
  // The creature table must be filled by now, since PlaceCritters draws from it.
  if (IsSessionHost()) PlaceNeutralStructures(generation);

  // The blank screen and the fade are the battle's own, which have just run.
  RemarkAllFootprints();
  if (Component<InterfaceSystem>::Exists())
    TheInterface().CloseInterfaceScreen(kRandomMapProgressScreen);
  DisplaySystem& display = TheDisplay();
  generation.generating = false;
  // Released after the screen that shows it has closed.
  display.ReleaseDisplaySurface(kRandomMapProgressBackdrop);
  display.SetDisplayCursor(kMenuCursor);
  // Without the progress display the present budget stands; savedSurfaceBudget starts at 0.
  if (generation.showProgress) display.SetSurfaceMemoryBudget(generation.savedSurfaceBudget);
}

}  // namespace kv
