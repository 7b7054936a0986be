#include "world/objects/feedback.h"

#include "battle/panel/command_panel.h"
#include "world/objects/logic_object.h"

namespace kv {

// Only units and buildings have a page of their own in the panel.
void NotifyPanelOfChange(const LogicObjectBase& object) {
  const ObjectKind kind = object.GetKind();
  if (kind != ObjectKind::kUnit && kind != ObjectKind::kBuilding) return;
  NotifyCommandPanelObjectEvent(kind == ObjectKind::kUnit ? PanelObjectEvent::kUnitChanged
                                                          : PanelObjectEvent::kBuildingChanged,
                                object.GetObjectOwner(), object.GetObjectId());
}

}  // namespace kv
