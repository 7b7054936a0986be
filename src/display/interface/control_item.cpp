/*
 * Works out where a control stands, redraws it and finds it on its screen.
 */
#include "display/interface/control_item.h"

#include <utility>

#include "display/display_system.h"

namespace kv {

Rect XciControlItem::Area() const {
  return Rect::At(screen->position + place.offset, definition->size);
}

bool XciControlItem::Redraw() const {
  TheDisplay().RedrawScreenObject(object);
  return object != ScreenObjectId::kNone;
}

void XciControlItem::ChangeState(ControlState newState) {
  if (std::exchange(state, newState) != newState) Redraw();
}

// Null when nothing matches. The result points into items, so it is lost if that vector
// reallocates.
XciControlItem* XciScreen::Find(ControlId control, int index) {
  for (XciControlItem& item : items) {
    if (item.place.control == control && item.place.index == index) return &item;
  }
  return nullptr;
}

}  // namespace kv
