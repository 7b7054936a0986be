// The cursors that every part of the game uses.
#pragma once

#include "core/content_ids.h"

namespace kv::cursor {

inline constexpr CursorId kNormal{1};
inline constexpr CursorId kOverControl{2};
inline constexpr CursorId kPressing{3};
inline constexpr CursorId kMenu{4};
inline constexpr CursorId kBusy{5};

}  // namespace kv::cursor
