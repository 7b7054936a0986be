// A key goes to the focused edit field, or else to sliders, or else to hotkeys, or else to all.

#include <algorithm>
#include <array>
#include <utility>

#include "display/interface/interface_input.h"

namespace kv {
namespace {

using enum InterfaceKeyCode;

constexpr auto kPlainKeys = std::to_array<std::pair<Key, InterfaceKeyCode>>({
    {Key::kBackspace, kBackspace},
    {Key::kEscape, kEscape},
    {Key::kShift, kShift},
    {Key::kCtrl, kCtrl},
    {Key::kAlt, kAlt},
    {Key::kPause, kPause},
    {Key::kCapsLock, kCapsLock},
    {Key::kUp, kUp},
    {Key::kDown, kDown},
    {Key::kLeft, kLeft},
    {Key::kRight, kRight},
    {Key::kPageUp, kPageUp},
    {Key::kPageDown, kPageDown},
    {Key::kInsert, kInsert},
    {Key::kDelete, kDelete},
    {Key::kHome, kHome},
    {Key::kEnd, kEnd},
});

// Without Ctrl or Alt, a letter or a digit arrives as a character.
InterfaceKeyCode Chord(int offset, char firstCharacter, InterfaceKeyCode firstWithCtrl,
                       RawModifierState modifiers) {
  if (!modifiers.ctrl && !modifiers.alt) return kNone;
  const InterfaceKeyCode first = modifiers.ctrl ? firstWithCtrl : CharacterKey(firstCharacter);
  return first + offset + (modifiers.alt ? kAltKeyOffset : 0);
}

// Page Up moves a vertical slider up and a horizontal one to the right.
std::optional<std::int64_t> SliderTarget(const XciControlItem& slider, InterfaceKeyCode key) {
  const SliderDefinition& range = slider.definition->slider;
  const bool vertical = slider.Is(ControlStyle::kVerticalSlider);
  const std::int64_t value = slider.value;
  const std::int64_t pageDown = vertical ? range.pageStep : -std::int64_t{range.pageStep};
  if (key == (vertical ? kUp : kLeft)) return value - 1;
  if (key == (vertical ? kDown : kRight)) return value + 1;
  if (key == kPageUp) return value - pageDown;
  if (key == kPageDown) return value + pageDown;
  if (key == kHome) return range.minimum;
  if (key == kEnd) return range.maximum;
  return std::nullopt;
}

XciControlItem* FindFirst(XciScreen& screen, auto matches) {
  const auto found = std::ranges::find_if(screen.items, matches);
  return found != screen.items.end() ? &*found : nullptr;
}

}  // namespace

InterfaceKeyCode ToInterfaceKeyCode(Key key, RawModifierState modifiers) {
  if (key >= Key::kA) return Chord(key - Key::kA, 'A', kCtrlA, modifiers);
  if (key >= Key::kKeypad0) return kKeypad0 + (key - Key::kKeypad0);
  if (key >= Key::kDigit0) return Chord(key - Key::kDigit0, '0', kCtrl0, modifiers);
  if (key >= Key::kF1) return kF1 + (key - Key::kF1);
  if (key == Key::kEnter)
    return modifiers.ctrl ? kCtrlEnter : modifiers.shift ? kShiftEnter : kEnter;
  if (key == Key::kTab && modifiers.ctrl) return modifiers.shift ? kCtrlShiftTab : kCtrlTab;
  if (key == Key::kTab) return modifiers.shift ? kShiftTab : kTab;
  for (const auto& [plain, code] : kPlainKeys) {
    if (plain == key) return code;
  }
  return kNone;
}

// With Alt or Ctrl alone the key was a chord. With more held, it is how a layout types the letter.
void InterfaceInput::HandleCharacter(unsigned char character) {
  const bool isChord = modifiers_.alt != modifiers_.ctrl && !modifiers_.shift;
  if (character == ' ' || (character > ' ' && !isChord)) {
    HandleInterfaceKey(InterfaceKeyCode{character});
  }
}

void InterfaceInput::HandleInterfaceKey(InterfaceKeyCode key) {
  if (XciControlItem* const field = focus_.focusedEditField) {
    const EditResult result = HandleEditFieldKey(*field, key, focus_);
    if (result == EditResult::kRefused) return;
    InterfaceEvent event = AbsoluteEvent(Kind::kEventEditKey, *field);
    event.flags = EventFlags::FromBits(result == EditResult::kCommitted);
    event.value = ToIndex(key);
    return Send(*field->screen, event);
  }
  if (HandleSliderKey(key) || (key != kSpace && HandleButtonHotkey(key))) return;

  InterfaceEvent event = Event(Kind::kEventKey);
  event.control = ControlId{ToIndex(key)};
  Broadcast(&EventInterests::keys, event);
}

// Only the first slider of each screen listens to keys.
bool InterfaceInput::HandleSliderKey(InterfaceKeyCode key) {
  bool moved = false;
  for (XciScreen* const screen : stack_) {
    XciControlItem* const slider =
        FindFirst(*screen, [](const auto& item) { return item.Is(ControlKind::kSlider); });
    if (slider == nullptr || !slider->definition->slider.takesKeys) continue;
    const auto target = SliderTarget(*slider, key);
    if (!target || slider->state == ControlState::kDisabled) continue;

    MoveSlider(*slider, SliderGeometry(*slider->definition).Limited(*target));
    ApplySliderState(*slider, ControlState::kNormal);
    moved = true;
  }
  return moved;
}

// On purpose, a hotkey fires on every open screen, and whatever its button's state.
bool InterfaceInput::HandleButtonHotkey(InterfaceKeyCode key) {
  bool found = false;
  for (XciScreen* const screen : std::vector(stack_)) {
    const XciControlItem* const button = FindFirst(*screen, [&](const auto& item) {
      return item.Is(ControlKind::kButton) && item.definition->button.hotkey == ToIndex(key);
    });
    if (button == nullptr) continue;
    InterfaceEvent click = AbsoluteEvent(Kind::kEventClick, *button);
    click.flags = EventFlag::kLeftButton;
    Send(*screen, AsButtonEvent(click, *button));
    found = true;
  }
  return found;
}

}  // namespace kv
