/*
 * Sets the cursor shape from the pointer events that the interface system passes to the installed
 * hook. FrontEndPointerHook notes which buttons are down and hands presses, releases, moves and
 * timer ticks to the handler, which looks up the control under the pointer and picks a shape. Both
 * share one state that lasts from event to event, so a press that began on a control still shows
 * while the pointer moves off it.
 */
#include "frontend/pointer_hook.h"

#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

using enum InterfaceEventKind;

struct FrontEndPointer {
  bool pointerHighlightEnabled = true;
  bool pressedOnControl = false;
  HeldButtons held;
};

FrontEndPointer pointer;

bool IsOverActiveControl(Point position) {
  const XciControlItem* const control = TheInterface().FindInterfaceControlAt(position);
  return control != nullptr && control->active && control->definition->kind <= ControlKind::kList;
}

void HandleFrontEndPointerEvent(const InterfaceEvent& event) {
  const bool isOver = IsOverActiveControl(event.position);
  CursorId shape = cursor::kMenu;
  if (event.kind == kEventTimer || event.kind == kEventPointerMove) {
    shape = pointer.pressedOnControl ? cursor::kPressing : isOver ? cursor::kOverControl : shape;
  } else if (event.kind == kEventLeftUp || event.kind == kEventRightUp) {
    pointer.pressedOnControl = false;
  } else if (isOver) {
    pointer.pressedOnControl = true;
    shape = cursor::kPressing;
  }
  // The press is tracked even while the highlight is off, so switching it on again finds the state
  // current.
  if (pointer.pointerHighlightEnabled) TheDisplay().SetDisplayCursor(shape);
}

void FrontEndPointerHook(const InterfaceEvent& event) {
  switch (event.kind) {
    case kEventLeftDown:
    case kEventLeftUp: pointer.held.left = event.kind == kEventLeftDown; break;
    case kEventRightDown:
    case kEventRightUp: pointer.held.right = event.kind == kEventRightDown; break;
    case kEventTimer:
    case kEventPointerMove: break;
    default: return;
  }
  HandleFrontEndPointerEvent(event);
}

}  // namespace

void InstallFrontEndPointer() {
  pointer = {pointer.pointerHighlightEnabled};
  TheInterface().SetInterfacePointer(PointerId::kFrontEnd, FrontEndPointerHook);
}

void SetPointerHighlightCursor(bool enabled) { pointer.pointerHighlightEnabled = enabled; }

HeldButtons GetFrontEndHeldButtons() { return pointer.held; }

}  // namespace kv
