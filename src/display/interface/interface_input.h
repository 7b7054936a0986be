// Turns what the player does into changes of controls, and into events for screens and the pointer
// layer. A callback may open and close screens at any point; the rest of a handler then works on
// what is left.
#pragma once

#include "display/interface/interface_controls.h"
#include "display/interface/slider_geometry.h"
#include "platform/window_event.h"

namespace kv {

// kNone for a key that arrives as a character instead, or means nothing.
InterfaceKeyCode ToInterfaceKeyCode(Key key, RawModifierState modifiers);

class InterfaceInput : public InterfaceControls {
 protected:
  void HandleInput(const WindowEvent& event);
  void HandleInterfaceTimer();

 private:
  using Kind = InterfaceEventKind;

  // Where a slider was taken hold of. After a turn of the wheel the part is kNone.
  struct SliderOperation {
    SliderPart part = SliderPart::kNone;
    Point origin;
    int startValue = 0;
  };

  // Keys.
  void HandleCharacter(unsigned char character);
  void HandleInterfaceKey(InterfaceKeyCode key);
  bool HandleSliderKey(InterfaceKeyCode key);
  bool HandleButtonHotkey(InterfaceKeyCode key);

  // Mouse buttons.
  void HandleLeftButtonDown();
  void HandleLeftButtonUp();
  void HandleLeftDoubleClick();
  void HandleRightButtonDown();
  void HandleRightButtonUp();
  void PressEmptySpace(EventFlag mouseButton);
  void PressButton(XciControlItem& button);
  void ClickButton(XciControlItem& button);
  void ReleasePressedButton();
  void CancelPress();
  bool SelectRowUnderPointer(XciControlItem& list);
  int RowUnderPointer(const XciControlItem& list) const;

  // The moving pointer.
  void HandlePointerMove();
  void HandlePointerLeft();
  void HoverActiveButton(XciControlItem& button);
  void HoverElsewhere(XciControlItem* control);
  void EndHighlight();

  // Sliders.
  void PressSlider(XciControlItem& slider);
  void DragThumb(XciControlItem& slider);
  void RepeatSliderStep(XciControlItem& slider);
  void ReleaseSlider();
  void HandleMouseWheel(int delta);
  void MoveSlider(XciControlItem& slider, int value);

  // Events. One that concerns a control has its position relative to that control, too.
  InterfaceEvent Event(Kind kind, EventFlags mouseButton = {}) const;
  InterfaceEvent Event(Kind kind, const XciControlItem& item, EventFlags mouseButton = {}) const;
  InterfaceEvent AbsoluteEvent(Kind kind, const XciControlItem& item,
                               EventFlags mouseButton = {}) const;
  InterfaceEvent HighlightEndEvent() const;
  static InterfaceEvent AsButtonEvent(InterfaceEvent click, const XciControlItem& button);
  static void Send(const XciScreen& screen, const InterfaceEvent& event);
  void SendToLayer(const InterfaceEvent& event) const;
  void Broadcast(bool EventInterests::*interest, const InterfaceEvent& event);

  Point pointer_;
  RawModifierState modifiers_;
  SliderOperation sliderOperation_;
  bool pointerPressFlag_ = false;  // A press that was made on no control is being held.
  int caretBlinkCounter_ = 0;
};

}  // namespace kv
