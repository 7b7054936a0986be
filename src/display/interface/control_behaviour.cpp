/*
 * Turns keys and state changes into what edit fields, buttons and sliders hold and show.
 * HandleEditFieldKey edits the text of the focused field, and InputFocus keeps the text from
 * before, so that the edit can be undone. An edit field and a slider can be linked:
 * MirrorNumberOnSlider carries a number from field to slider, and UpdateSliderLinkedControl
 * carries it back. Neither calls the other, so a change does not go round in circles.
 */
#include "display/interface/control_behaviour.h"

#include "core/text/scanning.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr std::size_t kMaxSavedEditLength = 79;

void TypeIntoNumber(XciControlItem& field, char letter) {
  const EditFieldDefinition& limits = field.definition->editField;
  int number = LeadingInt(field.text);
  if (letter == '-') {
    // A minus replaces the whole text. The slider keeps the number from before until a digit
    // follows.
    field.text = '-';
  } else if (letter >= '0' && letter <= '9') {
    // Every number on the way must be in range, so a minimum of 10 cannot be typed at all.
    const int longer = LeadingInt(field.text + letter);
    // With a maximum of 100, a 5 typed after "12" would make 125, so the text stays "12".
    if (longer >= limits.minimum && longer <= limits.maximum) {
      field.text += letter;
      number = longer;
    }
  } else {
    // Other characters change neither the text nor the slider.
    return;
  }
  MirrorNumberOnSlider(field, number);
}

// A one-line field keeps room for its caret, which is as wide as a space.
void TypeIntoText(XciControlItem& field, char letter) {
  constexpr int kMargins = 5;
  const FontId font = field.definition->editField.font;
  const int needed = TheDisplay().MeasureTextWidth(font, field.text + letter) +
                     TheDisplay().MeasureTextWidth(font, " ") + kMargins;
  // A letter that does not fit is dropped. In a field 100 wide, text of 90 with a space of 4 needs
  // 99 and is accepted. A wrapped field has no such limit.
  if (field.Is(ControlStyle::kWrappedField) || needed <= field.definition->size.width) {
    field.text += letter;
  }
}

// The text must be final before this call, as its number goes to the slider.
void LeaveField(XciControlItem& field, InputFocus& focus) {
  field.state = ControlState::kNormal;
  focus.focusedEditField = nullptr;
  if (field.definition->editField.numeric) MirrorNumberOnSlider(field, LeadingInt(field.text));
}

}  // namespace

// Reads the screen of each held control, so it has to be called while those controls still exist.
void InputFocus::Forget(const XciScreen& screen) {
  for (XciControlItem** const held :
       {&pressedControl, &highlightedControl, &operatedSlider, &focusedEditField}) {
    if (*held != nullptr && (*held)->screen == &screen) *held = nullptr;
  }
}

void InputFocus::FocusOn(XciControlItem& field) {
  focusedEditField = &field;
  // Kept for HandleEditFieldKey, which puts it back on Escape, and on Enter when no number was
  // typed. Longer text is cut.
  savedEditText = field.text.substr(0, kMaxSavedEditLength);
  field.state = ControlState::kHighlighted;
  field.Redraw();
}

bool ApplyButtonState(XciControlItem& button, ControlState state, InputFocus& focus) {
  if (button.state == state) return true;
  button.state = state;
  const bool hasFrame = state >= ControlState::kNormal && state <= ControlState::kDisabled;
  // Only the states from kNormal to kDisabled decide whether the button is active; the others
  // leave that alone.
  if (hasFrame) button.active = state != ControlState::kDisabled;

  // A button that can no longer be used must not stay highlighted or pressed.
  if (button.IsDisabledOrInactive()) {
    if (focus.highlightedControl == &button) focus.highlightedControl = nullptr;
    if (focus.pressedControl == &button) focus.pressedControl = nullptr;
  }

  if (button.Is(ControlStyle::kHotArea)) return true;
  if (button.Is(ControlStyle::kPlainButton) && hasFrame) {
    ScreenObjectContent content = TheDisplay().GetScreenObjectContent(button.object);
    if (auto* const picture = std::get_if<PictureContent>(&content.body)) {
      // The pictures of the states lie one below the other: with a height of 20, the state with
      // index 2 starts at 40. `content` is a copy, so it has to be set again.
      picture->source.y = button.definition->size.height * ToIndex(state);
      TheDisplay().SetScreenObjectContent(button.object, content);
    }
  }
  return button.Redraw();
}

void ApplySliderState(XciControlItem& slider, ControlState state) {
  using enum ControlState;
  const bool atMinimum = slider.value <= slider.definition->slider.minimum;
  const bool atMaximum = slider.value >= slider.definition->slider.maximum;
  // First an end state that the value contradicts becomes kNormal, then kNormal at an end becomes
  // that end's state, so the order matters. In a range of 0 to 10 with the value 10, kAtMinimum
  // turns into kNormal and then kAtMaximum. If both ends are equal, the minimum wins.
  if ((state == kAtMinimum && !atMinimum) || (state == kAtMaximum && !atMaximum)) state = kNormal;
  if (state == kNormal && (atMinimum || atMaximum)) state = atMinimum ? kAtMinimum : kAtMaximum;

  if (state == kNormal || state >= kDisabled) slider.active = state != kDisabled;
  slider.ChangeState(state);
}

void UpdateSliderLinkedControl(const XciControlItem& slider) {
  XciControlItem* const linked = slider.linked;
  if (linked == nullptr) return;
  if (linked->Is(ControlKind::kEditField)) {
    const EditFieldDefinition& limits = linked->definition->editField;
    // A value outside the field's own limits leaves its text as it was.
    if (slider.value >= limits.minimum && slider.value <= limits.maximum) {
      linked->text = std::to_string(slider.value);
    }
    linked->Redraw();
  } else if (linked->Is(ControlKind::kList) && linked->scrollOffset != slider.value) {
    linked->scrollOffset = slider.value;
    linked->Redraw();
  }
}

void MirrorNumberOnSlider(const XciControlItem& field, int number) {
  if (field.linked == nullptr) return;
  XciControlItem& slider = *field.linked;
  SliderDefinition& range = slider.definition->slider;
  // The slider takes over the field's range. This and the value must be set before
  // ApplySliderState, which compares them to find the end states.
  range.minimum = field.definition->editField.minimum;
  range.maximum = field.definition->editField.maximum;
  range.pageStep = 1;
  slider.value = number;
  ApplySliderState(slider, ControlState::kNormal);
  slider.Redraw();
}

EditResult HandleEditFieldKey(XciControlItem& field, InterfaceKeyCode key, InputFocus& focus) {
  using enum InterfaceKeyCode;
  const EditFieldDefinition& limits = field.definition->editField;
  if (limits.readOnly) {
    field.active = false;
    return EditResult::kRefused;
  }

  if (key >= kSpace && key < CharacterKey('\xFF')) {
    // A full field refuses the key. A character that is dropped later, for its range or width,
    // still counts as taken.
    if (std::ssize(field.text) >= limits.LongestText()) {
      return EditResult::kRefused;
    }
    (limits.numeric ? TypeIntoNumber : TypeIntoText)(field, static_cast<char>(key));
  } else if (key == kBackspace && !field.text.empty()) {
    field.text.pop_back();
  } else if (key == kHome) {
    // Home empties the field.
    field.text.clear();
  } else if (key == kEscape) {
    field.text = focus.savedEditText;
    LeaveField(field, focus);
  } else if (key == kEnter) {
    // An empty text or a lone minus is no number, so the earlier text returns, before LeaveField
    // reads it for the slider.
    if (limits.numeric && (field.text.empty() || field.text == "-"))
      field.text = focus.savedEditText;
    LeaveField(field, focus);
  }
  field.Redraw();
  return key == kEnter ? EditResult::kCommitted : EditResult::kTaken;
}

}  // namespace kv
