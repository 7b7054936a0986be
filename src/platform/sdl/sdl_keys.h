// SDL's keys and text in the game's terms.
#pragma once

#include <SDL.h>

#include <string>
#include <string_view>

#include "platform/window_event.h"

namespace kv {

Key KeyFromSdl(const SDL_Keysym& key);
RawModifierState ModifiersFromSdl(unsigned modifiers);

// Characters beyond Latin-1 are dropped, since the fonts have no glyph for them.
std::string Latin1FromUtf8(std::string_view text);
std::string Utf8FromLatin1(std::string_view text);

}  // namespace kv
