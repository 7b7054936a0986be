// Sorting the window's events, the timer, and sending events on.

#include "display/interface/interface_input.h"

#include "display/display_system.h"

namespace kv {

using enum InterfaceEventKind;

// Pointer and modifiers are stored before the event is sorted, because Event() stamps every
// outgoing event from these two members and not from the window's event.
void InterfaceInput::HandleInput(const WindowEvent& event) {
  pointer_ = {event.pointer.x, event.pointer.y};
  modifiers_ = event.modifiers;
  const bool left = event.button == MouseButton::kLeft;
  switch (event.kind) {
    case WindowEvent::Kind::kKeyDown:
      if (const auto key = ToInterfaceKeyCode(event.key, modifiers_);
          key != InterfaceKeyCode::kNone) {
        HandleInterfaceKey(key);
      }
      return;
    case WindowEvent::Kind::kCharacter: return HandleCharacter(event.character);
    case WindowEvent::Kind::kPointerMove: return HandlePointerMove();
    case WindowEvent::Kind::kPointerLeft: return HandlePointerLeft();
    case WindowEvent::Kind::kButtonDown:
      return left ? HandleLeftButtonDown() : HandleRightButtonDown();
    case WindowEvent::Kind::kButtonUp: return left ? HandleLeftButtonUp() : HandleRightButtonUp();
    case WindowEvent::Kind::kDoubleClick:
      // The second press of a right double click counts as one more ordinary press. A left one is
      // first handled as a press and then as a double click, so that quick clicking loses no
      // press.
      if (!left) return HandleRightButtonDown();
      HandleLeftButtonDown();
      return HandleLeftDoubleClick();
    case WindowEvent::Kind::kWheel: return HandleMouseWheel(event.wheel);
    default: return;
  }
}

void InterfaceInput::HandleInterfaceTimer() {
  constexpr int kTicksPerBlink = 5;
  // A tick carries no position of its own, so the cursor is asked for it; the modifiers stay those
  // of the last input event.
  pointer_ = TheDisplay().GetCursorClientPos();

  if (XciControlItem* const field = focus_.focusedEditField) {
    // The counter runs 0 to 4, so the field's value flips between 0 and 1 on every fifth tick,
    // which is 250 ms with the 50 ms timer.
    caretBlinkCounter_ = (caretBlinkCounter_ + 1) % kTicksPerBlink;
    if (caretBlinkCounter_ == 0) {
      field->value = field->value == 0;
      field->Redraw();
    }
  }
  if (pointerPressFlag_) SendToLayer(Event(kEventRepeat));
  // Read only after the layer's callback has run, since that may close the screen, and
  // TakeOffStack then makes the focus forget it.
  if (const XciControlItem* const held = focus_.pressedControl;
      held && held->Is(ControlStyle::kHotArea)) {
    Send(*held->screen, Event(kEventRepeat, *held));
  }
  if (focus_.operatedSlider != nullptr) RepeatSliderStep(*focus_.operatedSlider);
  Broadcast(&EventInterests::timer, Event(kEventTimer));
}

InterfaceEvent InterfaceInput::Event(Kind kind, EventFlags mouseButton) const {
  InterfaceEvent event{.kind = kind,
                       .position = pointer_,
                       .relative = pointer_,
                       .flags = mouseButton,
                       .time = ThePlatform().Milliseconds()};
  event.flags.Set(EventFlag::kCtrl, modifiers_.ctrl);
  event.flags.Set(EventFlag::kShift, modifiers_.shift);
  event.flags.Set(EventFlag::kAlt, modifiers_.alt);
  return event;
}

// Here the relative position stays equal to the pointer's, as Event() without an item sets it.
InterfaceEvent InterfaceInput::AbsoluteEvent(Kind kind, const XciControlItem& item,
                                             EventFlags mouseButton) const {
  InterfaceEvent event = Event(kind, mouseButton);
  event.control = item.place.control;
  event.index = item.place.index;
  return event;
}

InterfaceEvent InterfaceInput::Event(Kind kind, const XciControlItem& item,
                                     EventFlags mouseButton) const {
  InterfaceEvent event = AbsoluteEvent(kind, item, mouseButton);
  // With the pointer at (130, 75) and a control whose corner is at (100, 50), relative becomes
  // (30, 25).
  event.relative -= item.Area().TopLeft();
  return event;
}

InterfaceEvent InterfaceInput::HighlightEndEvent() const {
  InterfaceEvent event = Event(kEventHover);
  event.control = kNoControl;
  event.index = -1;
  return event;
}

// Check boxes and radio buttons report a click in their own terms.
InterfaceEvent InterfaceInput::AsButtonEvent(InterfaceEvent click, const XciControlItem& button) {
  if (button.Is(ControlStyle::kCheckBox)) {
    click.kind = kEventToggled;
    click.value = button.value;
  } else if (button.Is(ControlStyle::kRadioButton)) {
    click.kind = kEventRadioSelected;
    // The group travels in the control field, where RadioGroup() reads it, and the chosen button's
    // index in value. Other buttons pass through unchanged.
    click.control = ControlId{button.definition->button.groupOrColumn};
    click.value = button.place.index;
  }
  return click;
}

// Callbacks are copied, because one may replace itself while it runs.
void InterfaceInput::Send(const XciScreen& screen, const InterfaceEvent& event) {
  if (const InterfaceCallback callback = screen.callback; screen.isOpen && callback)
    callback(event);
}

void InterfaceInput::SendToLayer(const InterfaceEvent& event) const {
  if (const InterfaceCallback callback = layer_.callback) callback(event);
}

void InterfaceInput::Broadcast(bool EventInterests::*interest, const InterfaceEvent& event) {
  // The stack is copied because callbacks may open or close screens during the loop. One closed
  // meanwhile is skipped by the isOpen test in Send, and one newly opened waits for the next
  // broadcast.
  const std::vector<XciScreen*> screens = stack_;
  if (layer_.interests.*interest) SendToLayer(event);
  for (const XciScreen* const screen : screens) {
    if (screen->interests.*interest) Send(*screen, event);
  }
}

}  // namespace kv
