/*
 * Fills in the draw fields that map objects share, turning the world position into a view position
 * by subtracting the view's origin.
 */
#include "sprites/objects/shown_cell.h"

#include "battleview/map_view.h"
#include "sprites/objects/map_object.h"

namespace kv {

SpriteDraw ShownCell(const MapObjectBase& object, const Rect& clip) {
  return {.sprite = object.spriteIndex,
          .action = object.action,
          .row = object.row,
          .frame = object.frame,
          .position = object.position - TheMapView().GetViewOriginPixels(),
          .clip = clip};
}

}  // namespace kv
