// The passes that keep the objects' flags in step with the fog and the path grid, the thinning
// of thickets, and the writing of every object's records.

#include <algorithm>

#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "core/dice.h"
#include "data/types/building_type.h"
#include "data/types/type_tables.h"
#include "sprites/object_grid.h"
#include "sprites/objects/scenery_map_object.h"
#include "world/buildings/building.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// The last loop below passes the result of a tile lookup, so the null test also covers an empty
// tile. Positions 0..22 and 29..38 of the scenery table qualify and 23..28 do not, so reordering
// that table changes what gets thinned.
bool IsThinnableScenery(const MapObjectBase* object) {
  const auto* scenery = MapObjectAs<SceneryMapObject>(object);
  if (scenery == nullptr) return false;
  const std::optional<int> type = FindSceneryTypeIndex(scenery->code);
  return type && ((*type >= 0 && *type <= 22) || (*type >= 29 && *type <= 38));
}

}  // namespace

// Stops at the first object whose IdleAction returns true, so one call starts one action at most.
// The upper rows of the view are asked first.
bool ObjectGrid::StartIdleActionsInView() {
  if (!HasMapView()) return false;
  const CellRect window = ViewWindow();
  for (int row = window.y; row < window.Bottom(); ++row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x < window.x || object->tile.x >= window.Right()) continue;
      if (object->IdleAction()) return true;
    }
  }
  return false;
}

void ObjectGrid::MarkAllGridObjectsVisible() {
  ForEachObject([](MapObjectBase& object) {
    object.visible = true;
    // Scenery only needs the flag set above; its other two flags keep their values.
    if (object.kind == MapObjectKind::kScenery) return;
    object.shownRegardlessOfFog = true;
    object.revealedAtPlace = false;
  });
}

void ObjectGrid::RefreshObjectFogFlags(const CellRect& area) {
  // The phase runs 0..3 and the work is done only when it becomes 1, which is one call in four. It
  // moves on before the fog test, so calls made without fog count too.
  fogFlagPhase_ = (fogFlagPhase_ + 1) % 4;
  if (fogFlagPhase_ != 1 || !HasFogOfWar()) return;
  const FogOfWar& fog = TheFogOfWar();
  const int firstRow = std::max(area.y, 0);
  const int lastRow = std::min(area.Bottom(), GetObjectGridRowCount()) - 1;
  for (int row = firstRow; row <= lastRow; ++row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      if (object->tile.x < std::max(area.x, 0) || object->tile.x >= area.Right()) continue;
      if (object->kind == MapObjectKind::kScenery) {
        object->visible = true;
        continue;
      }
      bool revealed = fog.IsFogTileRevealed(object->tile);
      const auto* building = ObjectAs<BuildingLogicObject>(object->logic);
      if (!revealed && building != nullptr) {
        // A building is seen as soon as any of its lower or middle tiles is.
        const TypeFootprint& footprint = building->GetType().footprint;
        // For a footprint 4 wide and 3 high at (10, 20) the probes are (10, 22), (12, 21) and (8,
        // 21).
        const Cell at = object->tile;
        const int halfWidth = footprint.width / 2;
        const int halfHeight = footprint.height / 2;
        revealed = fog.IsFogTileRevealed({at.x, at.y + footprint.height - 1}) ||
                   fog.IsFogTileRevealed({at.x + halfWidth, at.y + halfHeight}) ||
                   fog.IsFogTileRevealed({at.x - halfWidth, at.y + halfHeight});
      }
      if (revealed != object->visible) {
        object->visible = revealed;
        object->InvalidateRect();
      }
      // This pass sets the flag and does not clear it: a building that falls back under fog loses
      // visible, yet its Draw goes on painting it.
      if (revealed) object->shownRegardlessOfFog = true;
    }
  }
}

void ObjectGrid::RefreshTileOccupants() const {
  if (!HasPathGrid()) return;
  PathGrid& grid = ThePathGrid();
  const int lastRow = std::min(grid.GetPathGridHeight() - 1, GetObjectGridRowCount());
  for (int row = 0; row < lastRow; ++row) {
    for (MapObjectBase* object = rows_[row].head; object; object = object->rowLinks_.next) {
      UnitLogicObject* unit =
          object->kind == MapObjectKind::kUnit ? AsUnit(object->logic) : nullptr;
      if (unit == nullptr || object->action == SpriteAction::kWalk) continue;
      // Walking, stowed and dead units are passed over, so only a living unit that stands on the
      // map claims its cell.
      if (unit->IsObjectStowed() || !unit->IsObjectAlive()) continue;
      // Each layer has its own occupant, so a flyer and a ground unit can hold the same tile.
      const Layer layer = unit->IsFlying() ? Layer::kAir : Layer::kGround;
      if (grid.GetPathCell(object->tile, layer).occupant != unit) {
        grid.Occupy(object->tile, *unit, layer);
      }
    }
  }
}

void ObjectGrid::ThinDenseScenery() {
  static constexpr std::array<Cell, 7> kNeighbours{
      {{-1, 0}, {-2, 1}, {-1, 1}, {-1, 2}, {0, 1}, {0, 2}, {1, 1}}};
  ForEachObject([&](MapObjectBase& object) {
    if (!IsThinnableScenery(&object)) return;
    int dense = 0;
    for (const Cell offset : kNeighbours) {
      // The lookup gives the first object listed on the tile, so scenery listed behind another
      // object is not counted. A neighbour thinned earlier in this walk no longer counts either,
      // which makes the outcome depend on the order of the walk.
      const MapObjectBase* neighbour = FindObjectAtTile(object.tile + offset);
      if (IsThinnableScenery(neighbour) && !MapObjectAs<SceneryMapObject>(neighbour)->thinned) {
        ++dense;
      }
    }
    // Up to one dense neighbour never thins, and four or more always do. Two need a roll below 50
    // and three a roll below 75.
    bool thin = dense >= 4;
    if (dense == 2) thin = RollDice(1, 100) < 50;
    if (dense == 3) thin = RollDice(1, 100) < 75;
    // The test at the top has already proved the type, so the cast needs no check.
    if (thin) static_cast<SceneryMapObject&>(object).thinned = true;
  });
}

// Row by row and west to east. The first record that cannot be written ends the file.
bool ObjectGrid::WriteGridScenarioRecords(BinaryFile& file) const {
  return AllObjects(
      [&file](const MapObjectBase& object) { return object.WriteScenarioRecord(file); });
}

bool ObjectGrid::WriteGridSaveRecords(BinaryFile& file) const {
  return AllObjects([&file](const MapObjectBase& object) { return object.WriteSaveRecord(file); });
}

}  // namespace kv
