// What the rules tell the picture of a battle. The rules say what happened to an object; the
// picture (sprites/) shows it. An object without a picture, such as one in a garrison, hears
// nothing.
#pragma once

#include <string_view>

#include "core/geometry.h"
#include "data/resources.h"
#include "world/objects/floating_text.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

// Has its picture, marker and bars drawn again.
void RedrawObject(const LogicObjectBase& object);

// A text that rises over the unit and fades, shown for `extraTime` milliseconds beyond its rise.
void ShowTextOverUnit(const UnitLogicObject& unit, std::string_view text,
                      FloatingTextKind kind = FloatingTextKind::kPlain,
                      int extraTime = kFloatingTextExtraTime);

// The view of the battle, where it shows one.

// The counter of one of the local side's resources, over the view.
void RedrawResourceCounter(Resource resource);
// A part of the view, in view pixels, drawn again in the next frame.
void RedrawViewArea(const Rect& viewPixels);

}  // namespace kv
