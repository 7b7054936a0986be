// The cells that a unit holds in the path grid.
#include "world/units/unit_footprint.h"

#include "data/types/army_type.h"
#include "world/cell_geometry.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {

Mover GetUnitMover(const UnitLogicObject& unit) {
  const ArmyType& type = unit.GetType();
  return {.kind = type.movement, .size = type.footprint.height};
}

// Its own cell is the middle of the bottom row, as for a mover.
CellRect GetUnitFootprint(const UnitLogicObject& unit) {
  const TypeFootprint& footprint = unit.GetType().footprint;
  const Cell cell = unit.GetObjectCell();
  return {cell.x - (footprint.width - 1) / 2, cell.y - footprint.height + 1, footprint.width,
          footprint.height};
}

void UnitLogicObject::MarkFootprint() {
  if (!HasPathGrid() || !HasDisplayObject() || IsObjectStowed() || IsDying() ||
      record.hitPoints <= 0 || FindObjectById(GetObjectId()) != this) {
    return;
  }
  const Layer layer = GetUnitMover(*this).GetLayer();
  // Cells that another object holds stay its own; the grid skips those off the map.
  ForEachCell(GetUnitFootprint(*this),
              [&](Cell cell) { ThePathGrid().Occupy(cell, *this, layer); });
}

void ClearUnitFootprint(UnitLogicObject& unit) {
  if (!HasPathGrid() || !unit.HasDisplayObject()) return;
  const Layer layer = GetUnitMover(unit).GetLayer();
  ForEachCell(GetUnitFootprint(unit), [&](Cell cell) { ThePathGrid().Vacate(cell, unit, layer); });
}

}  // namespace kv
