// Pressing, releasing and hovering.

#include <utility>

#include "display/interface/interface_input.h"

namespace kv {

using enum InterfaceEventKind;
using enum EventFlag;

// The layer hears of the press first, whatever lies under the pointer. The control is looked up
// after that, since a callback may have changed the screens, and the first branch that fits takes
// the press. An inactive button fits none, so the press ends there and does not count as one on
// empty space.
void InterfaceInput::HandleLeftButtonDown() {
  SendToLayer(Event(kEventLeftDown, kLeftButton));
  XciControlItem* const control = FindInterfaceControlAt(pointer_);
  if (control == nullptr) {
    PressEmptySpace(kLeftButton);
  } else if (control->Is(ControlKind::kButton) && control->active) {
    PressButton(*control);
  } else if (control->IsEnabled(ControlKind::kSlider)) {
    PressSlider(*control);
  } else if (control->IsEnabled(ControlKind::kEditField) && control != focus_.focusedEditField) {
    // FocusOn gets only the new field, so the old one is set to normal while focusedEditField
    // still points to it.
    if (focus_.focusedEditField) focus_.focusedEditField->ChangeState(ControlState::kNormal);
    focus_.FocusOn(*control);
  } else if (control->IsEnabled(ControlKind::kList) && SelectRowUnderPointer(*control)) {
    Send(*control->screen, Event(kEventRowSelected, *control, kLeftButton));
  }
}

void InterfaceInput::PressEmptySpace(EventFlag mouseButton) {
  SendToLayer(Event(kEventPress, mouseButton));
  // The flag lasts until a button is released. Meanwhile moves over empty space reach the layer as
  // kEventDrag, and the release sends it a click.
  if (layer_.callback) pointerPressFlag_ = true;
}

void InterfaceInput::PressButton(XciControlItem& button) {
  for (XciControlItem* const other : {focus_.highlightedControl, focus_.pressedControl}) {
    if (other != nullptr && other != &button && !other->IsDisabledOrInactive()) {
      ApplyButtonState(*other, ControlState::kNormal, focus_);
    }
  }
  ApplyButtonState(button, ControlState::kPressed, focus_);
  // Recorded before Send, so that the callback and whatever it calls find the press in place.
  focus_.pressedControl = focus_.highlightedControl = &button;
  Send(*button.screen, Event(kEventPress, button, kLeftButton));
}

void InterfaceInput::HandleLeftButtonUp() {
  XciControlItem* const control = FindInterfaceControlAt(pointer_);
  SendToLayer(Event(kEventLeftUp, kLeftButton));
  if (control != nullptr) Send(*control->screen, Event(kEventLeftUp, kLeftButton));
  if (const XciControlItem* const lit = std::exchange(focus_.highlightedControl, nullptr)) {
    Send(*lit->screen, HighlightEndEvent());
  }
  ReleaseSlider();
  if (std::exchange(pointerPressFlag_, false)) SendToLayer(Event(kEventClick, kLeftButton));

  // A hot area is clicked wherever it is released; any other button only over itself.
  XciControlItem* const pressed = focus_.pressedControl;
  if (pressed != nullptr && pressed->Is(ControlStyle::kHotArea)) {
    Send(*pressed->screen, AbsoluteEvent(kEventClick, *pressed, kLeftButton));
  } else if (pressed != nullptr && pressed == control) {
    ClickButton(*pressed);
  }
  // After ClickButton there is normally no press left to find, so the button keeps its light. This
  // ends the press of a hot area, or of a button let go elsewhere.
  ReleasePressedButton();
  // The highlight was dropped above, so whatever lies under the pointer is lit anew. The press
  // must be over by now, or the move would show the button as pressed.
  if (control != nullptr) HandlePointerMove();
}

void InterfaceInput::ClickButton(XciControlItem& button) {
  if (button.Is(ControlStyle::kCheckBox)) {
    button.value = button.value == 0;
  } else if (button.Is(ControlStyle::kRadioButton)) {
    // The group is dealt with first, so that this button ends at 1 whatever that call does to its
    // value.
    SelectRadioButton(button.screen->number, button.definition->button.groupOrColumn, -1);
    button.value = 1;
  }
  ApplyButtonState(button, ControlState::kHighlighted, focus_);
  button.Redraw();
  // Clearing the press here keeps ReleasePressedButton from setting the button back to normal
  // after the click.
  focus_.pressedControl = nullptr;

  Send(*button.screen, AsButtonEvent(Event(kEventClick, button, kLeftButton), button));

  // If the click has opened a screen over the button, nothing else would put its light out.
  if (button.state == ControlState::kHighlighted && FindInterfaceControlAt(pointer_) != &button) {
    ApplyButtonState(button, ControlState::kNormal, focus_);
  }
}

void InterfaceInput::ReleasePressedButton() {
  if (XciControlItem* const pressed = std::exchange(focus_.pressedControl, nullptr)) {
    ApplyButtonState(*pressed, ControlState::kNormal, focus_);
    focus_.highlightedControl = nullptr;
  }
}

void InterfaceInput::HandleLeftDoubleClick() {
  XciControlItem* const control = FindInterfaceControlAt(pointer_);
  if (control == nullptr) return SendToLayer(Event(kEventDoubleClick, kLeftButton));
  if (!control->IsEnabled(ControlKind::kList)) return;

  // The result is ignored: the first click has usually selected the row already, which makes this
  // false, and the row must be activated all the same.
  SelectRowUnderPointer(*control);
  if (control->state == ControlState::kNormal && RowUnderPointer(*control) != kNoRow) {
    Send(*control->screen, Event(kEventRowActivated, *control, kLeftButton));
  }
}

// With the pointer 45 pixels below the top, a scroll of 30 and rows of 20, 75 / 20 gives row 3.
// Division rounds toward zero, so the pointer must be inside the list: just above an unscrolled
// one it would also give row 0. Loading refuses a row height of 0.
int InterfaceInput::RowUnderPointer(const XciControlItem& list) const {
  const int row =
      (pointer_.y - list.Area().y + list.scrollOffset) / list.definition->list.rowHeight;
  return row >= 0 && row < std::ssize(list.rows) ? row : kNoRow;
}

// False when that changes nothing.
bool InterfaceInput::SelectRowUnderPointer(XciControlItem& list) {
  const int row = RowUnderPointer(list);
  if (row == kNoRow || row == list.value) return false;
  list.value = row;
  list.Redraw();
  return true;
}

void InterfaceInput::HandleRightButtonDown() {
  SendToLayer(Event(kEventRightDown, kRightButton));
  XciControlItem* const control = FindInterfaceControlAt(pointer_);
  if (control == nullptr) {
    CancelPress();
    PressEmptySpace(kRightButton);
  } else if (control->Is(ControlKind::kButton)) {
    CancelPress();
    if (control->state == ControlState::kDisabled || !control->screen->callback) return;
    Send(*control->screen, Event(kEventRightDown, *control, kRightButton));
    Send(*control->screen, Event(kEventPress, *control, kRightButton));
    // The two callbacks may have closed the screen or disabled the button, so this is asked after
    // them. HandleRightButtonUp clicks what is stored here.
    if (control->screen->isOpen && !control->IsDisabledOrInactive()) {
      focus_.pressedControl = focus_.highlightedControl = control;
    }
  } else if (control->IsEnabled(ControlKind::kList)) {
    CancelPress();
    if (pointerPressFlag_) SendToLayer(Event(kEventClick, kRightButton));
    Send(*control->screen, Event(kEventRowActivated, *control, kRightButton));
  }
}

void InterfaceInput::CancelPress() {
  // The end of the highlight has to be sent before ReleasePressedButton, which forgets the
  // highlighted control.
  if (focus_.pressedControl != nullptr && focus_.highlightedControl != nullptr) {
    Send(*focus_.highlightedControl->screen, HighlightEndEvent());
  }
  ReleasePressedButton();
}

// The right button clicks what it pressed, wherever it is released.
void InterfaceInput::HandleRightButtonUp() {
  // Taken and cleared first, so that the callbacks below already find the press over.
  const bool pressedEmptySpace = std::exchange(pointerPressFlag_, false);
  SendToLayer(Event(kEventRightUp, kRightButton));
  if (pressedEmptySpace) SendToLayer(Event(kEventClick, kRightButton));
  if (const XciControlItem* const pressed = focus_.pressedControl) {
    Send(*pressed->screen, AbsoluteEvent(kEventClick, *pressed, kRightButton));
  }
  ReleasePressedButton();
}

void InterfaceInput::HandlePointerMove() {
  if (XciControlItem* const slider = focus_.operatedSlider) {
    // Other parts of a slider ignore moves, and while one is operated nothing else hovers.
    if (sliderOperation_.part == SliderPart::kThumb) DragThumb(*slider);
    return;
  }

  XciControlItem* const control = FindInterfaceControlAt(pointer_);
  if (control == nullptr) {
    HoverElsewhere(nullptr);
    if (pointerPressFlag_) return SendToLayer(Event(kEventDrag));
    if (layer_.interests.moves) SendToLayer(Event(kEventPointerMove));
    return;
  }
  // While one button is held, moving over another control does nothing: no light and no event.
  if (focus_.pressedControl != nullptr && focus_.pressedControl != control) return;

  if (control->Is(ControlKind::kButton) && control->active) {
    HoverActiveButton(*control);
  } else {
    HoverElsewhere(control);
  }
  if (const XciControlItem* const held = focus_.pressedControl;
      held && held->Is(ControlStyle::kHotArea)) {
    Send(*held->screen, Event(kEventDrag, *control));
  } else if (pointerPressFlag_) {
    SendToLayer(Event(kEventDrag));
  }
  Broadcast(&EventInterests::moves, Event(kEventPointerMove));
}

// Once the pointer has left the window it is over nothing: the lit control goes out, and the
// screens that follow the pointer hear of it, so that no help stays up for what it last passed
// over. A press or a slider being dragged goes on until the button is let go.
void InterfaceInput::HandlePointerLeft() {
  if (focus_.operatedSlider != nullptr || pointerPressFlag_) return;
  HoverElsewhere(nullptr);
  Broadcast(&EventInterests::moves, Event(kEventPointerMove));
}

void InterfaceInput::HoverActiveButton(XciControlItem& button) {
  XciControlItem* const lit = focus_.highlightedControl;
  // HandlePointerMove lets only the held button itself come this far, so it looks pressed again
  // when the pointer returns to it.
  if (focus_.pressedControl != nullptr) {
    ApplyButtonState(button, ControlState::kPressed, focus_);
  } else if (lit != nullptr && lit->IsDisabledOrInactive()) {
    // The button itself lights up with the next move.
    InterfaceEvent end = HighlightEndEvent();
    // HighlightEndEvent is given no control, so the corner of the lit one is subtracted here.
    end.relative -= lit->Area().TopLeft();
    focus_.highlightedControl = nullptr;
    Send(*lit->screen, end);
  } else if (lit == &button) {
    // Already lit, so the state is applied again but no second kEventHover is sent.
    ApplyButtonState(button, ControlState::kHighlighted, focus_);
  } else if (lit != nullptr || !pointerPressFlag_) {
    if (lit != nullptr && lit->active) ApplyButtonState(*lit, ControlState::kNormal, focus_);
    ApplyButtonState(button, ControlState::kHighlighted, focus_);
    focus_.highlightedControl = &button;
    Send(*button.screen, Event(kEventHover, button));
  }
}

// Over empty space, a button that is not active, or another kind of control.
void InterfaceInput::HoverElsewhere(XciControlItem* control) {
  // Away from the held button only its look changes, from pressed to highlighted. It stays the
  // pressed control, so a hot area can still be clicked on release.
  if (focus_.pressedControl != nullptr) {
    ApplyButtonState(*focus_.pressedControl, ControlState::kHighlighted, focus_);
    return;
  }
  const bool isButton = control != nullptr && control->Is(ControlKind::kButton);
  if (isButton && focus_.highlightedControl == control) return;
  EndHighlight();
  // Asked after EndHighlight, whose callback may have closed the screen. The inactive button is
  // stored as highlighted without a change of look, so kEventHoverDisabled is sent on entering it
  // and not with each further move.
  if (isButton && control->screen->isOpen) {
    focus_.highlightedControl = control;
    Send(*control->screen, AbsoluteEvent(kEventHoverDisabled, *control));
  }
}

void InterfaceInput::EndHighlight() {
  XciControlItem* const lit = std::exchange(focus_.highlightedControl, nullptr);
  if (lit == nullptr) return;
  // An inactive control keeps its state and only the event is sent.
  if (lit->active) ApplyButtonState(*lit, ControlState::kNormal, focus_);
  Send(*lit->screen, HighlightEndEvent());
}

}  // namespace kv
