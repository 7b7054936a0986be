#include "world/objects/scenery.h"

#include "battle/battle_world.h"
#include "data/types/scenery_type.h"
#include "data/types/type_tables.h"
#include "editor/editor_state.h"
#include "sprites/objects/map_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/paths/path_grid.h"
#include "world/paths/sector_graph.h"

namespace kv {

bool InertLogicObject::Select(Voice) {
  if (!HasObjectManager()) return false;
  DeselectAll();
  TheObjectManager().AddToSelection(*this);
  if (HasDisplayObject()) GetDisplayObject().InvalidateRect();
  return true;
}

void InertLogicObject::Deselect() {
  if (!IsObjectSelected()) return;
  if (HasDisplayObject()) GetDisplayObject().InvalidateRect();
  if (HasObjectManager()) TheObjectManager().RemoveFromSelection(*this);
}

// How far a feature rises above the ground it stands on when lines of sight are traced: tall
// trees and hills hide most, rocks less.
void SceneryLogicObject::SetScenerySightHeight() {
  const FourCc code = GetType().code;
  const char kind = code[1];
  const char variety = code[2];
  switch (kind) {
    case 'P':
      if (variety == 'B' || variety == 'W') {
        sightHeight_ = 6;
      } else {
        sightHeight_ = variety == 'M' || variety == 'P' ? 5 : 0;
      }
      break;
    case 'R': sightHeight_ = variety == 'B' ? 4 : 0; break;
    case 'S': sightHeight_ = variety == 'H' || variety == 'A' ? 5 : 0; break;
    default: sightHeight_ = 0;
  }
}

void SceneryLogicObject::InitFromRecord(PlayerId owner, MapObjectBase& displayObject) {
  Init(owner, displayObject, kNoObject);
  typeIndex_ = FindSceneryTypeIndex(displayObject.code).value_or(0);
  SetScenerySightHeight();
}

const SceneryType& SceneryLogicObject::GetType() const { return GetSceneryTypeAt(typeIndex_); }

bool SceneryLogicObject::TestFeatureTypeFlags() const {
  const SceneryType& type = GetType();
  return type.nonBlocking && type.flat;
}

// The footprint hangs below the object's tile, centred on its column. A masked tile stays open,
// and a tile that something already holds keeps its occupant.
void SceneryLogicObject::MarkFootprint() {
  const SceneryType& type = GetType();
  if (type.nonBlocking || !HasDisplayObject() || !HasPathGrid()) return;
  PathGrid& grid = ThePathGrid();
  const CellRect area = type.footprint.AreaAt(GetObjectCell());
  for (int row = 0; row < area.height; ++row) {
    const int y = area.y + row;
    if (y < 0) continue;
    if (y >= grid.GetPathGridHeight()) break;
    for (int column = 0; column < area.width; ++column) {
      const int x = area.x + column;
      if (x < 0) continue;
      if (x >= grid.GetPathGridWidth()) break;
      const Cell cell{x, y};
      if (type.footprint.IsMasked(column, row) || grid.GetPathCell(cell).occupant) continue;
      grid.Occupy(cell, *this);
    }
  }
  if (HasSectorGraph()) RebuildSectorsInRect(area);
}

bool PlacedItemLogicObject::InitFromRecord(const PlacedItemData& item, MapObjectBase& displayObject,
                                           ObjectId id) {
  if (id == kNoObject) {
    Init(kNeutralPlayer, displayObject, id);
  } else if (!InitRegistered(kNeutralPlayer, displayObject, id)) {
    return false;
  }
  data = item;
  return true;
}

// A pile of treasure always stands in the way. A chest only does so in the editor, where it must
// not be built over, unless the editor is placing it.
void PlacedItemLogicObject::MarkFootprint() {
  if (!HasPathGrid()) return;
  const bool blocks =
      data.isTreasure || (!IsBattleMode() && GetEditorToolState() != EditorToolState::kPlacingItem);
  if (blocks) ThePathGrid().Occupy(data.cell, *this);
}

}  // namespace kv
