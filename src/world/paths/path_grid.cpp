/*
 * Keeps track of who stands on each cell of the ground and the air, and of what that means for
 * movers of each size. Occupy and Vacate record the occupant and then pass the tile's effect on to
 * every cell from which a mover would cover it. The open and clear tests can therefore read one
 * cell instead of a whole footprint. Units and buildings are counted in `cover`, while terrain and
 * scenery set bits in `blocks`. SetTerrain leaves those bits alone, so MarkTerrainBlocks must
 * follow it.
 */
#include "world/paths/path_grid.h"

#include <climits>

#include "battleview/map_view.h"
#include "core/component.h"
#include "net/authority.h"
#include "scenario/triggers/trigger_manager.h"
#include "world/cell_geometry.h"
#include "world/objects/logic_object.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

// Units and buildings share one counter, and a single comparison tells them apart: nine unit tiles
// under a size 3 footprint make 9, still below the 16 of one building tile.
constexpr int kUnitCover = 1;
constexpr int kBuildingCover = 16;  // More than all the units under one footprint.

// For size 1; each larger size has the next bit.
constexpr int kLandBlock = 1;
// Lies just above the land bits: land uses 1, 2 and 4, water 8, 16 and 32.
constexpr int kWaterBlock = 1 << kLargestMoverSize;

constexpr int kStaleDistance = 4;
constexpr std::array kLayers{Layer::kGround, Layer::kAir};

bool IsScenery(const LogicObjectBase& object) {
  const ObjectKind kind = object.GetKind();
  return kind != ObjectKind::kUnit && kind != ObjectKind::kBuilding;
}

// A mover is stopped where all of these are set.
constexpr int BlocksThatStop(Mover mover) {
  // Whoever is neither bound to land nor to water needs both bits to be stopped. Only the ground
  // layer ever gets bits, so they never stop a flyer.
  const int sizeOneBits = mover.kind == MovementKind::kGround  ? kLandBlock
                          : mover.kind == MovementKind::kWater ? kWaterBlock
                                                               : kLandBlock | kWaterBlock;
  // The size must be at least 1, or the shift would be negative; IsCellOpenBelow checks that
  // first.
  return sizeOneBits << (mover.size - 1);
}

}  // namespace

const PathCell PathGrid::kOutside{.terrainKind = terrain_kind::kVoid,
                                  .moveKind = terrain_kind::kImpassable};

// Holds both layers, one full set of cells each. The terrain has to be set before the blocks are
// marked, because AddBlocks reads it.
PathGrid::PathGrid(Size tiles) : size_(tiles), cells_(kLayers.size() * tiles.width * tiles.height) {
  ForEachCell(GetBounds(), [&](Cell cell) { SetTerrain(cell, 0, true); });
  MarkTerrainBlocks();
}

PathGrid::~PathGrid() { FreeSectorGraph(); }

// Visits every cell from which a mover would cover the tile, with the mover's size less one.
void PathGrid::ForEachAnchorOver(Cell tile, Layer layer, auto visit) {
  for (int size = 1; size <= kLargestMoverSize; ++size) {
    // The inverse of Mover::FootprintAt, and the two must change together. For the tile (10, 10)
    // and size 2, the anchors are columns 9 to 10 and rows 10 to 11.
    const CellRect anchors{tile.x - size / 2, tile.y, size, size};
    ForEachCell(Overlap(anchors, GetBounds()),
                [&](Cell cell) { visit(At(cell, layer), size - 1); });
  }
}

// Counts covered tiles, not units: a 2 by 2 unit wholly under a size 3 footprint adds 4 to that
// anchor. Each addition needs its own removal, or the cell would stay closed.
void PathGrid::AddUnitCoverAt(Cell tile, Layer layer) {
  ForEachAnchorOver(tile, layer,
                    [](PathCell& anchor, int size) { anchor.cover[size] += kUnitCover; });
}

void PathGrid::RemoveUnitCoverAt(Cell tile, Layer layer) {
  ForEachAnchorOver(tile, layer,
                    [](PathCell& anchor, int size) { anchor.cover[size] -= kUnitCover; });
}

// Goes to the ground layer alone, so buildings do not hinder flyers.
void PathGrid::AddBuildingCoverAt(Cell tile) {
  ForEachAnchorOver(tile, Layer::kGround,
                    [](PathCell& anchor, int size) { anchor.cover[size] += kBuildingCover; });
}

void PathGrid::RemoveBuildingCoverAt(Cell tile) {
  ForEachAnchorOver(tile, Layer::kGround,
                    [](PathCell& anchor, int size) { anchor.cover[size] -= kBuildingCover; });
}

void PathGrid::MarkGroundBlockAt(Cell tile) {
  ForEachAnchorOver(tile, Layer::kGround,
                    [](PathCell& anchor, int size) { anchor.blocks |= kLandBlock << size; });
}

void PathGrid::MarkWaterBlockAt(Cell tile) {
  ForEachAnchorOver(tile, Layer::kGround,
                    [](PathCell& anchor, int size) { anchor.blocks |= kWaterBlock << size; });
}

void PathGrid::MarkAllBlockAt(Cell tile) {
  ForEachAnchorOver(tile, Layer::kGround, [](PathCell& anchor, int size) {
    anchor.blocks |= (kLandBlock | kWaterBlock) << size;
  });
}

// Scenery and items block the tile for everyone; otherwise the terrain says whom it stops.
void PathGrid::AddBlocks(Cell tile) {
  const PathCell& cell = At(tile, Layer::kGround);
  if (cell.occupant && IsScenery(*cell.occupant)) {
    MarkAllBlockAt(tile);
    return;
  }
  // Reached for a tile with a unit or building too, since those are counted in `cover` and the
  // terrain beneath still matters.
  if (!CanCrossTerrain(MovementKind::kGround, cell.moveKind)) MarkGroundBlockAt(tile);
  if (!CanCrossTerrain(MovementKind::kWater, cell.moveKind)) MarkWaterBlockAt(tile);
}

void PathGrid::MarkTile(Cell tile, const LogicObjectBase& object, Layer layer) {
  switch (object.GetKind()) {
    case ObjectKind::kUnit: AddUnitCoverAt(tile, layer); break;
    case ObjectKind::kBuilding: AddBuildingCoverAt(tile); break;
    default: AddBlocks(tile);
  }
}

void PathGrid::UnmarkTile(Cell tile, const LogicObjectBase& object, Layer layer) {
  switch (object.GetKind()) {
    case ObjectKind::kUnit: RemoveUnitCoverAt(tile, layer); break;
    case ObjectKind::kBuilding: RemoveBuildingCoverAt(tile); break;
    default:
      // The freed cell needs a region, or whoever walked onto it could never plan a way off.
      RecountBlocksAround(tile);
      RebuildSectorsInRect(SquareAround(tile, 0));
  }
}

// A bit does not say how many tiles have set it, so the neighbours must set theirs again.
void PathGrid::RecountBlocksAround(Cell tile) {
  ForEachAnchorOver(tile, Layer::kGround, [](PathCell& anchor, int size) {
    anchor.blocks &= ~((kLandBlock | kWaterBlock) << size);
  });
  // The cleared anchors lie up to one column aside and two rows down, and a size 3 footprint at
  // them reaches tiles up to two away, so this square holds every tile that may have set a cleared
  // bit.
  ForEachCell(Overlap(SquareAround(tile, kLargestMoverSize - 1), GetBounds()),
              [&](Cell neighbour) { AddBlocks(neighbour); });
}

void PathGrid::SetTerrain(Cell cell, int terrainKind, bool passable) {
  if (!Contains(cell)) return;
  // Outside the interior a cell is closed whatever the map says, though it keeps its terrain kind.
  const bool enterable = passable && GetInterior().Contains(cell);
  for (const Layer layer : kLayers) {
    At(cell, layer).terrainKind = terrainKind;
    At(cell, layer).moveKind = enterable ? terrainKind : terrain_kind::kImpassable;
  }
}

// Forgets the cover of units and buildings as well, and nothing here counts it again, so the
// occupants should be gone first.
void PathGrid::ClearPathCellCounters() {
  for (PathCell& cell : cells_) {
    cell.cover = {};
    cell.blocks = 0;
  }
}

// Scenery that is still in place gets its blocks back through AddBlocks, and `cover` is not
// touched.
void PathGrid::MarkTerrainBlocks() {
  for (PathCell& cell : cells_) cell.blocks = 0;
  ForEachCell(GetBounds(), [&](Cell tile) { AddBlocks(tile); });
}

void PathGrid::Occupy(Cell cell, LogicObjectBase& object, Layer layer) {
  if (!Contains(cell)) return;
  PathCell& tile = At(cell, layer);
  if (tile.occupant) {
    // The first to come keeps the cell, and only a placed item pushes another out. Taking a cell
    // twice must do nothing, or `heldCells_` and the cover would count it double.
    if (tile.occupant == &object || object.GetKind() != ObjectKind::kPlacedItem) return;
    Vacate(cell, *tile.occupant, layer);
  }
  // The occupant must be in place before MarkTile, because AddBlocks looks at it to find scenery.
  tile.occupant = &object;
  tile.occupied = true;
  ++object.heldCells_;
  MarkTile(cell, object, layer);
}

void PathGrid::Vacate(Cell cell, LogicObjectBase& object, Layer layer) {
  // Does nothing unless the object really holds the cell, which also keeps cells outside the grid
  // away from At.
  if (GetPathCell(cell, layer).occupant != &object) return;
  PathCell& tile = At(cell, layer);
  // Cleared before UnmarkTile: the recount there would otherwise still find the scenery and block
  // the tile again.
  tile.occupant = nullptr;
  tile.occupied = false;
  --object.heldCells_;
  UnmarkTile(cell, object, layer);
}

// Sets the flag with no occupant and no cover. IsPathCellOccupied sees it, but the open and clear
// tests do not.
void PathGrid::MarkPathCellsBlocked(const CellRect& area) {
  ForEachCell(Overlap(area, GetBounds()),
              [&](Cell cell) { At(cell, Layer::kGround).occupied = true; });
}

void PathGrid::ClearPathGridMarks() {
  for (PathCell& cell : cells_) {
    // Every occupant must still exist here, for its count is written to.
    if (cell.occupant) cell.occupant->heldCells_ = 0;
    cell.occupant = nullptr;
    cell.occupied = false;
  }
  ClearPathCellCounters();
  // Comes after the occupants are gone, so that only the terrain is marked.
  MarkTerrainBlocks();
}

// An object has usually cleared its own footprint, and then the grid is not searched at all.
void PathGrid::VacateBeyond(LogicObjectBase& object, const CellRect& kept) {
  // Counts what the object may keep, so the scan can stop as soon as it holds no more than that.
  // One that holds 4 cells, 1 of them kept, is done after 3 are freed and the row is finished.
  int keptCells = 0;
  for (const Layer layer : kLayers) {
    ForEachCell(kept,
                [&](Cell cell) { keptCells += GetPathCell(cell, layer).occupant == &object; });
  }
  for (const Layer layer : kLayers) {
    for (int y = 0; y < size_.height && object.heldCells_ > keptCells; ++y) {
      for (int x = 0; x < size_.width; ++x) {
        if (!kept.Contains({x, y})) Vacate({x, y}, object, layer);
      }
    }
  }
}

// The empty rectangle keeps nothing, so the object loses every cell on both layers.
void PathGrid::ClearOccupantRefs(LogicObjectBase& object) { VacateBeyond(object, {}); }

// Measured from where the object is now, so its position must be up to date before the call.
void PathGrid::ClearStaleOccupantRefs(LogicObjectBase& object) {
  VacateBeyond(object, SquareAround(object.GetObjectCell(), kStaleDistance));
}

void PathGrid::SetDroppedItems(Cell cell, PlacedItemLogicObject* items) {
  if (Contains(cell)) At(cell, Layer::kGround).droppedItems = items;
}

bool PathGrid::SetPathCellRegion(Cell cell, int areaId, Layer layer) {
  if (!Contains(cell)) return false;
  At(cell, layer).areaId = areaId;
  return true;
}

void PathGrid::SetSiteMarks(const CellRect& area, bool marked) {
  ForEachCell(Overlap(area, GetInterior()),
              [&](Cell cell) { At(cell, Layer::kGround).siteMark = marked; });
}

// Marks the area even if part of it was taken; the answer tells how it stood before. That is why
// it looks first and marks afterwards.
bool PathGrid::ReserveSiteCells(const CellRect& area) {
  bool wasFree = true;
  ForEachCell(area, [&](Cell cell) { wasFree = wasFree && !GetPathCell(cell).siteMark; });
  SetSiteMarks(area, true);
  return wasFree;
}

void PathGrid::ReleaseSiteCells(const CellRect& area) { SetSiteMarks(area, false); }

bool PathGrid::IsPathCellOccupied(Cell cell, Layer layer, Excluded excluded,
                                  Obstacles obstacles) const {
  const PathCell& tile = GetPathCell(cell, layer);
  // Void counts as occupied for everyone, whatever is excluded.
  if (tile.terrainKind == terrain_kind::kVoid) return true;
  if (!tile.occupied || excluded.Has(tile.occupant)) return false;
  // A cell flagged without an occupant is barred under every choice of obstacles, and so is
  // scenery below.
  if (!tile.occupant || obstacles == Obstacles::kAll) return true;
  switch (tile.occupant->GetKind()) {
    case ObjectKind::kUnit: return obstacles == Obstacles::kOnlyUnits;
    case ObjectKind::kBuilding: return obstacles == Obstacles::kOnlyBuildings;
    default: return true;
  }
}

bool PathGrid::IsCellOpenBelow(int cover, Cell cell, Mover mover) const {
  // Other sizes have no entry in `cover`, so they are answered before anything is indexed.
  if (mover.size < 1 || mover.size > kLargestMoverSize) return true;
  const PathCell& tile = GetPathCell(cell, mover.GetLayer());
  const int stoppers = BlocksThatStop(mover);
  return tile.terrainKind != terrain_kind::kVoid && tile.cover[mover.size - 1] < cover &&
         (tile.blocks & stoppers) != stoppers;
}

// No count reaches the limit, so units and buildings are ignored and only terrain and scenery
// matter.
bool PathGrid::IsCellTerrainOpen(Cell cell, Mover mover) const {
  return IsCellOpenBelow(INT_MAX, cell, mover);
}

// Units do not close a cell here, but a building does. One unit tile gives cover 1, which is below
// 16.
bool PathGrid::IsCellOpenForMover(Cell cell, Mover mover) const {
  return IsCellOpenBelow(kBuildingCover, cell, mover);
}

// Any cover closes the cell, including that of the mover itself if it stands there.
bool PathGrid::IsCellClearForMover(Cell cell, Mover mover) const {
  return IsCellOpenBelow(kUnitCover, cell, mover);
}

PathGrid& ThePathGrid() { return Component<PathGrid>::Get(); }
bool HasPathGrid() { return Component<PathGrid>::Exists(); }

// Needs the map view and the grid. The blocks are marked once, after all the terrain is set, and
// the sector graph is built last.
void RebuildPathGrid() {
  PathGrid& grid = ThePathGrid();
  const MapView& map = TheMapView();
  ForEachCell(grid.GetBounds(), [&](Cell cell) {
    grid.SetTerrain(cell, map.GetTileTerrainKind(cell), map.IsTilePassable(cell));
  });
  grid.MarkTerrainBlocks();
  BuildSectorGraph();
}

bool OnPathRegionCrossed(PlayerId player, Cell to, const MapObjectBase& object, Cell from) {
  const PathGrid& grid = ThePathGrid();
  const int area = grid.GetPathCell(to).areaId;
  // Only entering a different area counts: from area 3 to 5 evaluates 5, while moving within 3 or
  // out to no area does nothing. Machines that are not the host leave it alone.
  if (area == kNoArea || area == grid.GetPathCell(from).areaId || !IsSessionHost()) return false;
  TheTriggerManager().EvaluateTriggerConditions(player, area, &object);
  // Says that the conditions were evaluated, not that any of them held.
  return true;
}

}  // namespace kv
