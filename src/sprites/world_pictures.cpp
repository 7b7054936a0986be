// How the picture of a battle hears what the rules tell it.

#include "sprites/objects/map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/events/pictures.h"
#include "world/objects/logic_object.h"
#include "world/units/unit.h"

namespace kv {

void RedrawObject(const LogicObjectBase& object) {
  if (object.HasDisplayObject()) object.GetDisplayObject().InvalidateRect();
}

void ShowTextOverUnit(const UnitLogicObject& unit, std::string_view text, FloatingTextKind kind,
                      int extraTime) {
  if (!unit.HasDisplayObject()) return;
  unit.GetUnitMapObject().ShowObjectFloatingText(text, kind, extraTime);
}

}  // namespace kv
