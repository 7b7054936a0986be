// Takes bodies, corpses and wrecks off the map around a spell's caster.

#include <algorithm>

#include "core/tiles.h"
#include "data/codes.h"
#include "net/handlers/spell_application.h"
#include "net/handlers/spell_effects.h"
#include "sprites/object_grid.h"

namespace kv {
namespace {

bool IsWithin(Cell cell, Cell centre, int radius) {
  const int dx = cell.x - centre.x;
  const int dy = cell.y - centre.y;
  return dx * dx + dy * dy <= radius * radius;
}

// Visits the grid's rows around the centre; the visitor decides how far each object lies.
template <class Visit>
void ForEachInRows(Cell centre, int radius, Visit visit) {
  if (!HasObjectGrid()) return;
  const ObjectGrid& grid = TheObjectGrid();
  const int last = std::min(grid.GetObjectGridRowCount() - 1, centre.y + radius);
  for (int row = std::max(0, centre.y - radius); row <= last; ++row) {
    grid.ForEachObjectInRow(row, visit);
  }
}

}  // namespace

void ClearAroundCaster(const SpellApplication& apply) {
  const SpellApplication::Clearing& clearing = apply.clearing;
  if (apply.caster == nullptr || !apply.caster->HasDisplayObject()) return;
  const Cell centre = apply.caster->GetObjectCell();
  if (clearing.deadUnits || clearing.corpses)
    ClearBodiesInRadius(centre, clearing.radius, clearing.deadUnits, clearing.corpses);
  if (clearing.wrecks) ClearWrecksInRadius(centre, clearing.radius);
}

// A unit that has half fallen is listed four rows up, so that its body is drawn under the living;
// how far it lies is measured from where its picture stands.
void ClearBodiesInRadius(Cell centre, int radius, bool deadUnits, bool corpses) {
  ForEachInRows(centre, radius, [&](MapObjectBase& object) {
    if (deadUnits && object.kind == MapObjectKind::kUnit && object.logic != nullptr &&
        object.logic->GetHitPoints() <= 0 && !object.logic->IsObjectStowed()) {
      if (IsWithin(WorldPixelToTile(object.position), centre, radius)) object.logic->Stow();
    } else if (corpses && object.kind == MapObjectKind::kEffect && IsCorpse(object.code) &&
               IsWithin(object.tile, centre, radius)) {
      object.RemoveFromWorld();
    }
  });
}

void ClearWrecksInRadius(Cell centre, int radius) {
  ForEachInRows(centre, radius, [&](MapObjectBase& object) {
    if (object.kind == MapObjectKind::kEffect && IsWreck(object.code) &&
        IsWithin(object.tile, centre, radius))
      object.RemoveFromWorld();
  });
}

}  // namespace kv
