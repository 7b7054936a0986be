/*
 * Keeps the display objects in doubly linked lists, one for each map row, and a second list of
 * those to be updated wherever they are. The links live in the objects themselves, so an object
 * can be in one row at a time, and listedRow_ and inActiveList_ record whether it is listed. An
 * object must be unlinked, and references to it dropped, before its memory goes back to a pool.
 * Floating texts are held apart, as plain pointers that the grid does not own.
 */
#include "sprites/object_grid.h"

#include <algorithm>
#include <utility>

#include "audio/world_sounds.h"
#include "battleview/map_view.h"
#include "scenario/scenario_header.h"
#include "sprites/missiles/missile_map_object.h"
#include "sprites/picture_turns.h"
#include "world/objects/display_pools.h"
#include "world/objects/floating_text.h"
#include "world/objects/object_manager.h"

namespace kv {

ObjectGrid::ObjectGrid(int rows) : rows_(std::clamp(rows, 1, kMaxMapSize)) {
  drawList_.reserve(kMaxDrawnObjects);
  drawKeys_.reserve(kMaxDrawnObjects);
  ResetDisplayObjectIds();
  ThePictureTurns() = {};
  ResetWorldSounds();
  ResetFloatingTextStacking();
}

ObjectGrid::~ObjectGrid() = default;

void ObjectGrid::ShutdownObjectGrid() {
  StopWorldSounds();
  ClearObjectGrid();
}

void ObjectGrid::ClearObjectGrid() {
  // Releasing one object may take others with it, as a building takes its fires.
  for (const Row& row : rows_) {
    while (MapObjectBase* object = row.head) {
      UnlinkObjectFromGridRow(*object);
      ReleaseDisplayObject(*object);
    }
  }
  while (activeHead_ != nullptr) RemoveObjectFromActiveList(*activeHead_);
  drawList_.clear();
}

// Bounded by the row count as well as by the map's height, so the result can index rows_ directly.
Cell ObjectGrid::ClampToMap(Cell tile) const {
  const CellRect map =
      HasMapView() ? TheMapView().GetMapTiles() : CellRect{0, 0, kMaxMapSize, kMaxMapSize};
  return {std::clamp(tile.x, 0, map.width - 1),
          std::clamp(tile.y, 0, std::min(map.height, GetObjectGridRowCount()) - 1)};
}

void ObjectGrid::InsertObjectInGridRow(MapObjectBase& object) {
  UnlinkObjectFromGridRow(object);
  object.tile = ClampToMap(object.tile);
  object.listedRow_ = object.tile.y;

  Row& row = rows_[object.tile.y];
  // The walk stops at the first object that is not further west. Among columns 2, 5, 5 and 9, a
  // new 5 goes before the first 5; with nothing to stop at, it becomes the tail.
  MapObjectBase* next = row.head;
  while (next != nullptr && next->tile.x < object.tile.x) next = next->rowLinks_.next;
  MapObjectBase* previous = std::exchange(next ? next->rowLinks_.previous : row.tail, &object);
  (previous ? previous->rowLinks_.next : row.head) = &object;
  object.rowLinks_ = {next, previous};

  if (object.logic == nullptr || !HasObjectManager()) return;
  object.logic->AddToOwnerList();
  if (!object.logic->IsDying()) object.logic->MarkFootprint();
}

// Goes by the remembered row and not by the tile, which may have changed since the object was
// inserted.
void ObjectGrid::UnlinkObjectFromGridRow(MapObjectBase& object) {
  if (!object.listedRow_) return;
  Row& row = rows_[*std::exchange(object.listedRow_, std::nullopt)];
  const auto [next, previous] = std::exchange(object.rowLinks_, {});
  (next ? next->rowLinks_.previous : row.tail) = previous;
  (previous ? previous->rowLinks_.next : row.head) = next;
}

// New objects go to the head, so one added during UpdateActiveList waits for the next walk, unless
// a removal restarts this one.
void ObjectGrid::AddObjectToActiveList(MapObjectBase& object) {
  if (std::exchange(object.inActiveList_, true)) return;
  if (activeHead_ != nullptr) activeHead_->activeLinks_.previous = &object;
  object.activeLinks_ = {.next = std::exchange(activeHead_, &object)};
}

void ObjectGrid::RemoveObjectFromActiveList(MapObjectBase& object) {
  if (!std::exchange(object.inActiveList_, false)) return;
  const auto [next, previous] = std::exchange(object.activeLinks_, {});
  if (next != nullptr) next->activeLinks_.previous = previous;
  (previous ? previous->activeLinks_.next : activeHead_) = next;
}

// Searches the row lists, so a missile or carrier that is not in a row is not reached. Kinds other
// than effects, units and buildings lose just their sounds.
void ObjectGrid::DetachObjectReferences(MapObjectBase& departing) {
  if (departing.kind == MapObjectKind::kEffect) {
    ForEachObject([&](MapObjectBase& carrier) { carrier.DetachEffectFromObject(departing); });
  } else if (departing.kind == MapObjectKind::kUnit || departing.kind == MapObjectKind::kBuilding) {
    ForEachObject([&](MapObjectBase& other) {
      auto* missile = MapObjectAs<MissileMapObject>(&other);
      if (missile && missile->GetMissileShooter() == &departing) missile->ForgetMissileShooter();
    });
  }
  DetachObjectSounds(departing);
}

void ObjectGrid::AddFloatingTextToGrid(FloatingText& text) {
  if (std::ranges::find(floatingTexts_, &text) != floatingTexts_.end()) return;
  floatingTexts_.insert(floatingTexts_.begin(), &text);
}

void ObjectGrid::RemoveFloatingTextFromGrid(FloatingText& text) {
  std::erase(floatingTexts_, &text);
}

}  // namespace kv
