#include "world/objects/feedback.h"

#include "battle/panel/command_panel.h"
#include "sprites/objects/map_object.h"
#include "sprites/objects/unit_map_object.h"
#include "world/objects/logic_object.h"
#include "world/units/unit.h"

namespace kv {

// Only units and buildings have a page of their own in the panel.
void NotifyPanelOfChange(const LogicObjectBase& object) {
  const ObjectKind kind = object.GetKind();
  if (kind != ObjectKind::kUnit && kind != ObjectKind::kBuilding) return;
  NotifyCommandPanelObjectEvent(kind == ObjectKind::kUnit ? PanelObjectEvent::kUnitChanged
                                                          : PanelObjectEvent::kBuildingChanged,
                                object.GetObjectOwner(), object.GetObjectId());
}

void RedrawObject(const LogicObjectBase& object) {
  if (object.HasDisplayObject()) object.GetDisplayObject().InvalidateRect();
}

void ShowTextOverUnit(const UnitLogicObject& unit, std::string_view text, FloatingTextKind kind) {
  if (!unit.HasDisplayObject()) return;
  unit.GetUnitMapObject().ShowObjectFloatingText(text, kind, kFloatingTextExtraTime);
}

}  // namespace kv
