// The one code space of key events: characters as themselves, other keys and chords around them.
#pragma once

#include <cstdint>

namespace kv {

enum class InterfaceKeyCode : std::int32_t {
  kCtrlEnter = -2,
  kShiftEnter = -1,
  kNone = 0,
  kCtrlA = 1,  // To Ctrl+Z, 26. Several of the named keys below share these numbers.
  kBackspace = 8,
  kTab = 9,
  kShiftTab = 11,
  kEnter = 13,
  kShift = 16,
  kCtrl = 17,
  kAlt = 18,
  kPause = 19,
  kCapsLock = 20,
  kEscape = 27,
  kSpace = 32,  // The first character; the last is 255.
  kUp = 256,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kHome,
  kEnd,
  kF1,  // To F12, 277.
  kCtrl0 = 300,
  kCtrlTab = 310,
  kCtrlShiftTab = 311,
  kKeypad0 = 500,
};

// Added to the code of a letter or digit key while Alt is held.
inline constexpr int kAltKeyOffset = 400;

constexpr InterfaceKeyCode operator+(InterfaceKeyCode first, int offset) {
  return InterfaceKeyCode{static_cast<std::int32_t>(first) + offset};
}

constexpr InterfaceKeyCode CharacterKey(char character) {
  return InterfaceKeyCode{static_cast<unsigned char>(character)};
}

constexpr InterfaceKeyCode FunctionKey(int number) { return InterfaceKeyCode::kF1 + (number - 1); }

}  // namespace kv
