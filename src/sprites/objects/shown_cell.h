// The drawing of an object's present cell where it stands in the view, to which each kind adds
// its own palette and modes.
#pragma once

#include "core/geometry.h"
#include "sprites/sprite_renderer.h"

namespace kv {

class MapObjectBase;

SpriteDraw ShownCell(const MapObjectBase& object, const Rect& clip);

}  // namespace kv
