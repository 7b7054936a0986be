// What stands on each tile of the map, and who could stand there. Objects write their footprints
// into it as they come and go, so that a search can test a cell with a few bytes.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "core/geometry.h"
#include "data/players.h"
#include "world/paths/mover.h"
#include "world/rate_limiter.h"

namespace kv {

class LogicObjectBase;
class MapObjectBase;
class PlacedItemLogicObject;

inline constexpr int kNoArea = -1;

struct PathCell {
  LogicObjectBase* occupant = nullptr;
  PlacedItemLogicObject* droppedItems = nullptr;
  // For a mover of each size that stood here: 1 for each tile of a unit under it, 16 of a building.
  std::array<std::uint8_t, kLargestMoverSize> cover{};
  std::uint8_t blocks = 0;  // Of terrain and scenery: a bit for each size on land, then in water.
  std::uint8_t terrainKind = 0;
  std::uint8_t moveKind = 0;      // The same, or terrain_kind::kImpassable.
  bool occupied = false;          // Also without an occupant, while it is held for a building.
  bool siteMark = false;          // A building is planned here.
  std::int16_t areaId = kNoArea;  // The trigger whose area it is in.
};

// Up to two objects that do not count as being in the way.
struct Excluded {
  const LogicObjectBase* first = nullptr;
  const LogicObjectBase* second = nullptr;

  constexpr bool Has(const LogicObjectBase* object) const {
    return object && (object == first || object == second);
  }
};

enum class Obstacles { kAll, kOnlyUnits, kOnlyBuildings, kNeither };  // Scenery always counts.

// What is kept free for a building that has been requested but does not exist yet.
constexpr CellRect GroundHeldForBuildingAt(Cell cell) { return {cell.x - 6, cell.y, 12, 8}; }

class PathGrid {
 public:
  // All open land, until RebuildPathGrid reads the map.
  explicit PathGrid(Size tiles);
  ~PathGrid();

  int GetPathGridWidth() const { return size_.width; }
  int GetPathGridHeight() const { return size_.height; }
  CellRect GetBounds() const { return {0, 0, size_.width, size_.height}; }
  // Nobody walks on the outer ring.
  CellRect GetInterior() const { return {1, 1, size_.width - 2, size_.height - 2}; }
  bool Contains(Cell cell) const { return GetBounds().Contains(cell); }

  // A cell off the map reads as empty void.
  const PathCell& GetPathCell(Cell cell, Layer layer = Layer::kGround) const {
    return Contains(cell) ? cells_[IndexOf(cell, layer)] : kOutside;
  }
  int GetTerrainMoveKind(Cell cell) const { return GetPathCell(cell).moveKind; }

  // Terrain. After setting it, MarkTerrainBlocks works out who is stopped where.
  void SetTerrain(Cell cell, int terrainKind, bool passable);
  void MarkTerrainBlocks();
  // Forgets every cover count and block bit, of terrain and footprints alike.
  void ClearPathCellCounters();

  // Each of these marks one tile into the cells from which a mover of any size would cover it.
  // Block bits are only ever cleared all together.
  void MarkGroundBlockAt(Cell tile);
  void MarkWaterBlockAt(Cell tile);
  void MarkAllBlockAt(Cell tile);
  void AddUnitCoverAt(Cell tile, Layer layer);
  void RemoveUnitCoverAt(Cell tile, Layer layer);
  void AddBuildingCoverAt(Cell tile);
  void RemoveBuildingCoverAt(Cell tile);

  // Footprints, a tile at a time; tiles off the map are skipped. A tile that has an occupant is not
  // taken, except by an item, and only its occupant can vacate it. A unit or a building covers the
  // tile; scenery and items block it.
  void Occupy(Cell cell, LogicObjectBase& object, Layer layer = Layer::kGround);
  void Vacate(Cell cell, LogicObjectBase& object, Layer layer = Layer::kGround);

  // Holds the ground of a building that is still on its way as a message.
  void MarkPathCellsBlocked(const CellRect& area);
  // Leaves only the terrain.
  void ClearPathGridMarks();
  // Vacates whatever the object still holds; or only that which is far from where it stands.
  void ClearOccupantRefs(LogicObjectBase& object);
  void ClearStaleOccupantRefs(LogicObjectBase& object);

  void SetDroppedItems(Cell cell, PlacedItemLogicObject* items);
  bool SetPathCellRegion(Cell cell, int areaId, Layer layer = Layer::kGround);

  // Sites for planned buildings. Reserving marks the whole area, and fails if any of it was marked.
  bool ReserveSiteCells(const CellRect& area);
  void ReleaseSiteCells(const CellRect& area);
  void ClearSiteReservations() { ReleaseSiteCells(GetBounds()); }

  // Void, and ground that is being held, count as occupied too.
  bool IsPathCellOccupied(Cell cell, Layer layer, Excluded excluded = {},
                          Obstacles obstacles = Obstacles::kAll) const;

  // Whether a mover could stand on the cell: as far as terrain and scenery go; and buildings; and
  // units too.
  bool IsCellTerrainOpen(Cell cell, Mover mover) const;
  bool IsCellOpenForMover(Cell cell, Mover mover) const;
  bool IsCellClearForMover(Cell cell, Mover mover) const;

  // All movers together get ten a real second, so that a jammed crowd costs little.
  [[nodiscard]] bool AllowDetourSearch() { return detours_.Allow(); }

 private:
  static const PathCell kOutside;

  int IndexOf(Cell cell, Layer layer) const {
    return (static_cast<int>(layer) * size_.height + cell.y) * size_.width + cell.x;
  }
  PathCell& At(Cell cell, Layer layer) { return cells_[IndexOf(cell, layer)]; }
  void ForEachAnchorOver(Cell tile, Layer layer, auto visit);
  void AddBlocks(Cell tile);
  void MarkTile(Cell tile, const LogicObjectBase& object, Layer layer);
  void UnmarkTile(Cell tile, const LogicObjectBase& object, Layer layer);
  void RecountBlocksAround(Cell tile);
  void VacateBeyond(LogicObjectBase& object, const CellRect& kept);
  void SetSiteMarks(const CellRect& area, bool marked);
  bool IsCellOpenBelow(int cover, Cell cell, Mover mover) const;

  Size size_;
  std::vector<PathCell> cells_;  // The ground, and then the air.
  RateLimiter detours_{100};
};

PathGrid& ThePathGrid();
bool HasPathGrid();

// Reads the terrain from the map and builds the sector graph anew. Footprints stay as they are.
void RebuildPathGrid();

// On the host, tells the triggers when a step leads into an area. `from` may be kNoCell.
bool OnPathRegionCrossed(PlayerId player, Cell to, const MapObjectBase& object, Cell from);

}  // namespace kv
