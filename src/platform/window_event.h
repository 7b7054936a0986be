// What the window reports: keys, the pointer, focus and the wish to close.
#pragma once

#include <cstdint>

namespace kv {

enum class Key : std::uint8_t {
  kOther,
  kBackspace,
  kTab,
  kEnter,
  kEscape,
  kSpace,
  kShift,
  kCtrl,
  kAlt,
  kPause,
  kCapsLock,
  kUp,
  kDown,
  kLeft,
  kRight,
  kPageUp,
  kPageDown,
  kInsert,
  kDelete,
  kHome,
  kEnd,
  // Runs of keys, each followed by the rest of its row.
  kF1,
  kDigit0 = kF1 + 12,
  kKeypad0 = kDigit0 + 10,
  kA = kKeypad0 + 10,
  kCount = kA + 26,
};

constexpr Key operator+(Key first, int offset) {
  return static_cast<Key>(static_cast<int>(first) + offset);
}
constexpr int operator-(Key key, Key first) {
  return static_cast<int>(key) - static_cast<int>(first);
}

enum class MouseButton : std::uint8_t { kLeft, kRight };

// The modifier keys that were held when an event happened.
struct RawModifierState {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
};

// In the pixels of the game's picture, whatever size the window shows it at.
struct PointerPosition {
  int x = 0;
  int y = 0;
};

struct WindowEvent {
  enum class Kind : std::uint8_t {
    kKeyDown,
    kKeyUp,
    kCharacter,
    kPointerMove,
    kButtonDown,
    kButtonUp,
    kDoubleClick,  // In place of the second kButtonDown.
    kWheel,
    kTimer,
    kActivated,
    kDeactivated,
    kExposed,
    kCloseRequested,
    kPointerLeft,  // The pointer has left a windowed game's window.
  };

  Kind kind{};
  RawModifierState modifiers;
  PointerPosition pointer;
  Key key = Key::kOther;
  unsigned char character = 0;  // Latin-1, as all of the game's text is.
  MouseButton button = MouseButton::kLeft;
  int wheel = 0;  // Positive when turned away from the player.
};

}  // namespace kv
