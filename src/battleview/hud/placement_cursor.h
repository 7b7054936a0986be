// The ghost of what is about to be placed, under the mouse, with the outline of its footprint.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "data/types/type_fields.h"
#include "sprites/graphics/sprite_index.h"

namespace kv {

class DirtyRegion;
class LogicObjectBase;
class MapCamera;

struct PlacementGhost {
  FourCc code;
  int frame = 0;
  int row = 0;
  const LogicObjectBase* ignored = nullptr;  // It may stand in the way, as a builder does.
};

class PlacementCursor {
 public:
  PlacementCursor(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  // Both lift the limit on the range.
  void BeginBuildingPlacement(const PlacementGhost& ghost);
  void EndBuildingPlacement();
  bool IsPlacementCursorActive() const { return ghost_.has_value(); }

  void SetPlacementRange(int radius, Cell centre) { range_ = Range{radius, centre}; }
  bool IsInPlacementRange(Point viewPixel) const;

  void DrawPlacementCursor();
  void InvalidatePlacementCursor();  // Where it was last drawn.

  // The point is the centre of the tile under the mouse, in view pixels. A unit's footprint ends
  // at its tile, so one two or three tiles wide is drawn a tile higher.
  void DrawFootprintOutline(const TypeFootprint& footprint, Point at, bool army) const;

 private:
  struct Range {
    int radius = 0;
    Cell centre;
  };

  const MapCamera& camera_;
  DirtyRegion& dirty_;
  std::optional<PlacementGhost> ghost_;
  SpriteIndex sprite_ = kNoSprite;
  Rect spriteFrame_;  // Around the hotspot.
  std::optional<TypeFootprint> footprint_;
  std::optional<Range> range_;
  Rect lastDrawn_;
};

}  // namespace kv
