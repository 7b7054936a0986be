/*
 * Takes an object out of the world in a fixed order: others drop their references to it, it
 * handles its own removal, the command panel hears of it, and both halves are released last. The
 * two shorter entry points find the missing half and pass the pair on. Callers must not use either
 * pointer afterwards.
 */
#include "data/object_removal.h"

#include "battle/panel/command_panel.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "world/objects/display_pools.h"
#include "world/objects/logic_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"

namespace kv {
namespace {

// Reads the kind, owner and id from the object, so it has to run before the release.
void TellCommandPanel(const LogicObjectBase& object) {
  const auto tell = [&](PanelObjectEvent event) {
    NotifyCommandPanelObjectEvent(event, object.GetObjectOwner(), object.GetObjectId());
  };
  if (object.GetKind() == ObjectKind::kUnit) tell(PanelObjectEvent::kUnitChanged);
  if (object.GetKind() == ObjectKind::kBuilding) tell(PanelObjectEvent::kBuildingChanged);
}

}  // namespace

// The grid and the manager are gone while the world is torn down.
void RemoveObjectPair(LogicObjectBase* logic, MapObjectBase* display) {
  if (display != nullptr && HasObjectGrid()) {
    TheObjectGrid().DetachObjectReferences(*display);
    display->RemoveFromWorld();
  }
  if (logic != nullptr) {
    if (HasObjectManager()) TheObjectManager().ForgetObjectEverywhere(*logic);
    logic->OnRemoved();
    TellCommandPanel(*logic);
  }
  if (display != nullptr) ReleaseDisplayObject(*display);
  if (logic != nullptr) ReleaseLogicObject(*logic);
}

void RemoveObjectAndMapObject(LogicObjectBase* logic) {
  if (logic != nullptr) RemoveObjectPair(logic, &logic->GetDisplayObject());
}

void RemoveMapObjectFromWorld(MapObjectBase* display) {
  // A display object without a logic half passes null on, and only the display half is removed.
  if (display != nullptr) RemoveObjectPair(display->logic, display);
}

}  // namespace kv
