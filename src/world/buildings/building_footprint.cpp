/*
 * Ties a building to the path grid: which cells it takes, and where its door, exit and rally point
 * lie. MarkFootprint and ClearBuildingFootprint walk the same covered cells, one to occupy them
 * and the other to vacate them, and then rebuild the sectors so that path finding sees the change.
 * Both depend on the type's footprint and the building's cell, so a building has to be cleared
 * before either of these changes and marked again afterwards.
 */
#include "world/buildings/building_footprint.h"

#include <cstdlib>
#include <vector>

#include "battleview/map_view.h"
#include "data/object_removal.h"
#include "data/types/building_type.h"
#include "panels/hero_panels.h"
#include "sprites/objects/map_object.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/paths/sector_graph.h"

namespace kv {
namespace {

// Rally points further than this to a side pull the exit that way.
constexpr int kRallyPullDistance = 3;

// Visits the cells that the building really covers, on the map.
void ForEachCoveredCell(const BuildingLogicObject& building, auto visit) {
  // A masked cell is one that the building leaves free. The size limits are tested first so that
  // the mask is not read beyond its bounds, and cells past them count as covered. Cells off the
  // map are skipped.
  const TypeFootprint& footprint = building.GetType().footprint;
  const CellRect area = GetBuildingFootprint(building);
  for (int row = 0; row < area.height; ++row) {
    for (int column = 0; column < area.width; ++column) {
      if (row < TypeFootprint::kMaxHeight && column < TypeFootprint::kMaxWidth &&
          footprint.IsMasked(column, row)) {
        continue;
      }
      const Cell cell{area.x + column, area.y + row};
      if (ThePathGrid().Contains(cell)) visit(cell);
    }
  }
}

bool IsRegistered(const BuildingLogicObject& building) {
  return HasObjectManager() &&
         TheObjectManager().FindObjectById(building.GetObjectId()) == &building;
}

int HeightAt(Cell cell) { return HasMapView() ? TheMapView().GetTileHeight(cell) : 0; }

}  // namespace

CellRect GetBuildingFootprint(const BuildingLogicObject& building) {
  return building.GetType().footprint.AreaAt(building.GetObjectCell());
}

void BuildingLogicObject::MarkFootprint() {
  // Only the object registered under its own id may take ground, so a copy or a building not yet
  // registered leaves the grid alone.
  if (!HasPathGrid() || !HasDisplayObject() || !IsRegistered(*this)) return;
  // A building is put up over what lay there: a chest that holds its cell, and a bag dropped on a
  // cell that the building takes.
  std::vector<ObjectId> removedItems;
  const auto remove = [&](LogicObjectBase& item) {
    // The id is saved before the item is removed, because the inventory is closed by id after the
    // object has gone.
    removedItems.push_back(item.GetObjectId());
    RemoveObjectAndMapObject(&item);
  };
  ForEachCoveredCell(*this, [&](Cell cell) {
    LogicObjectBase* occupant = ThePathGrid().GetPathCell(cell).occupant;
    if (occupant && occupant->GetKind() == ObjectKind::kPlacedItem) {
      remove(*occupant);
      // Read again, since the removal may have emptied the cell. A cell still held by something
      // else is not taken, and a bag lying there is left too.
      occupant = ThePathGrid().GetPathCell(cell).occupant;
    }
    if (!occupant) ThePathGrid().Occupy(cell, *this);
    PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(cell).droppedItems;
    if (bag != nullptr && ThePathGrid().GetPathCell(cell).occupant == this) remove(*bag);
  });
  RebuildSectorsInRect(GetBuildingFootprint(*this));
  // Only once the footprint is whole: what the inventory held from the bag may go into a new one.
  for (const ObjectId item : removedItems) CloseHeroInventoryOnBag(item);
}

void ClearBuildingFootprint(BuildingLogicObject& building) {
  if (!HasPathGrid() || !building.HasDisplayObject()) return;
  ForEachCoveredCell(building, [&](Cell cell) { ThePathGrid().Vacate(cell, building); });
  RebuildSectorsInRect(GetBuildingFootprint(building));
}

Cell GetBuildingDoorCell(const BuildingLogicObject& building) {
  const Cell tile = building.GetObjectCell();
  // A quarter of the height below the top row: row 1 for a height of 6.
  return {tile.x, tile.y + building.GetType().footprint.height / 4};
}

Cell GetBuildingExitCell(const BuildingLogicObject& building) {
  if (!building.HasDisplayObject()) return {0, 0};
  const TypeFootprint& footprint = building.GetType().footprint;
  const Cell tile = building.GetObjectCell();
  // Mirrors the door from the bottom edge: for a height of 6 that is 5 rows below the building's
  // cell.
  const Cell exit{tile.x, tile.y + footprint.height - footprint.height / 4};
  const std::optional<Cell> rally = GetBuildingRallyPoint(building);
  if (!rally) return exit;

  // Each axis moves by half the footprint when the rally point is more than 3 cells away on it.
  // With a 6 by 6 footprint, an exit at 20, 15 and a rally point at 30, 16, the exit becomes 23,
  // 15.
  Cell moved = exit;
  if (std::abs(rally->x - exit.x) > kRallyPullDistance) {
    moved.x += rally->x > exit.x ? footprint.width / 2 : -(footprint.width / 2);
  }
  if (std::abs(rally->y - exit.y) > kRallyPullDistance) {
    moved.y += rally->y > exit.y ? footprint.height / 2 : -(footprint.height / 2);
  }
  // If the ground there is at another height, both moves are dropped and the plain exit is used.
  return HeightAt(moved) == HeightAt(exit) ? moved : exit;
}

std::optional<Cell> GetBuildingRallyPoint(const BuildingLogicObject& building) {
  if (building.record.rallyCell == kNoCell) return std::nullopt;
  return building.record.rallyCell;
}

void SetBuildingRallyPoint(BuildingLogicObject& building, Cell cell) {
  building.record.rallyCell = cell;
}

}  // namespace kv
