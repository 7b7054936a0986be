/*
 * Translates SDL's keys, modifiers and text into the game's own, and Latin-1 text back into UTF-8
 * for SDL. A key is tried against the ranges that run in step in both enumerations, then against a
 * table, and ends as kOther. Nothing here keeps state.
 */
#include "platform/sdl/sdl_keys.h"

#include <array>
#include <utility>

namespace kv {
namespace {

// Several SDL keys may share one game key, as both Shift keys do. Keypad 0 is listed here because
// SDL numbers it after keypad 9, outside the range used below.
constexpr auto kNamedKeys = std::to_array<std::pair<SDL_Keycode, Key>>({
    {SDLK_BACKSPACE, Key::kBackspace}, {SDLK_TAB, Key::kTab},           {SDLK_RETURN, Key::kEnter},
    {SDLK_KP_ENTER, Key::kEnter},      {SDLK_ESCAPE, Key::kEscape},     {SDLK_SPACE, Key::kSpace},
    {SDLK_LSHIFT, Key::kShift},        {SDLK_RSHIFT, Key::kShift},      {SDLK_LCTRL, Key::kCtrl},
    {SDLK_RCTRL, Key::kCtrl},          {SDLK_LALT, Key::kAlt},          {SDLK_RALT, Key::kAlt},
    {SDLK_PAUSE, Key::kPause},         {SDLK_CAPSLOCK, Key::kCapsLock}, {SDLK_UP, Key::kUp},
    {SDLK_DOWN, Key::kDown},           {SDLK_LEFT, Key::kLeft},         {SDLK_RIGHT, Key::kRight},
    {SDLK_PAGEUP, Key::kPageUp},       {SDLK_PAGEDOWN, Key::kPageDown}, {SDLK_INSERT, Key::kInsert},
    {SDLK_DELETE, Key::kDelete},       {SDLK_HOME, Key::kHome},         {SDLK_END, Key::kEnd},
    {SDLK_KP_0, Key::kKeypad0},
});

}  // namespace

Key KeyFromSdl(const SDL_Keysym& key) {
  // The digit row goes by position, because some layouts need Shift for its digits.
  if (key.scancode == SDL_SCANCODE_0) return Key::kDigit0;
  // SDL puts 0 after 9, so 1 to 9 form the range: SDL_SCANCODE_3 gives kDigit0 + 3.
  if (key.scancode >= SDL_SCANCODE_1 && key.scancode <= SDL_SCANCODE_9) {
    return Key::kDigit0 + (key.scancode - SDL_SCANCODE_1 + 1);
  }
  if (key.sym >= SDLK_a && key.sym <= SDLK_z) return Key::kA + (key.sym - SDLK_a);
  if (key.sym >= SDLK_F1 && key.sym <= SDLK_F12) return Key::kF1 + (key.sym - SDLK_F1);
  if (key.sym >= SDLK_KP_1 && key.sym <= SDLK_KP_9)
    return Key::kKeypad0 + (key.sym - SDLK_KP_1 + 1);
  for (const auto& [code, named] : kNamedKeys) {
    if (code == key.sym) return named;
  }
  return Key::kOther;
}

// The right Alt key is left out: on many layouts it only chooses another character.
RawModifierState ModifiersFromSdl(unsigned modifiers) {
  return {(modifiers & KMOD_SHIFT) != 0, (modifiers & KMOD_CTRL) != 0,
          (modifiers & KMOD_LALT) != 0};
}

std::string Latin1FromUtf8(std::string_view text) {
  std::string latin1;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Bytes of longer sequences match neither branch, so such a character vanishes whole.
    if (byte < 0x80) {
      latin1 += text[i];
    } else if ((byte == 0xC2 || byte == 0xC3) && i + 1 < text.size()) {
      // For C3 A9 the shift gives 30C0, the low six bits add 29, and the cast keeps E9.
      latin1 += static_cast<char>((byte << 6) | (text[++i] & 0x3F));
    }
  }
  return latin1;
}

std::string Utf8FromLatin1(std::string_view text) {
  std::string utf8;
  for (const unsigned char byte : text) {
    // The reverse: E9 becomes C3, from its top two bits, and A9, from its low six.
    if (byte >= 0x80) utf8 += static_cast<char>(0xC0 | (byte >> 6));
    utf8 += static_cast<char>(byte >= 0x80 ? 0x80 | (byte & 0x3F) : byte);
  }
  return utf8;
}

}  // namespace kv
