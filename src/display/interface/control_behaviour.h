// Changes to single controls that both the screens' code and the player's input bring about.
#pragma once

#include <optional>

#include "display/interface/control_item.h"

namespace kv {

// The controls that the player is dealing with. Closing a screen forgets its controls.
struct InputFocus {
  XciControlItem* pressedControl = nullptr;
  XciControlItem* highlightedControl = nullptr;
  XciControlItem* operatedSlider = nullptr;
  XciControlItem* focusedEditField = nullptr;
  std::string savedEditText;  // What Escape puts back.

  void Forget(const XciScreen& screen);
  void FocusOn(XciControlItem& field);
};

// False when the new look cannot be shown, because the item has no screen object.
bool ApplyButtonState(XciControlItem& button, ControlState state, InputFocus& focus);

// The normal state becomes kAtMinimum or kAtMaximum at the ends of the range.
void ApplySliderState(XciControlItem& slider, ControlState state);

// Passes a slider's value on to its list or its edit field.
void UpdateSliderLinkedControl(const XciControlItem& slider);

// Gives a numeric field's slider, if it has one, the field's range and this number.
void MirrorNumberOnSlider(const XciControlItem& field, int number);

enum class EditResult { kRefused, kTaken, kCommitted };

EditResult HandleEditFieldKey(XciControlItem& field, InterfaceKeyCode key, InputFocus& focus);

}  // namespace kv
