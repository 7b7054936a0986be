// Who made the game, from the language folder's "Credits.xml".
#pragma once

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kCredits{390};
}

void ShowCredits();

// All lines, centred in the area.
void DrawCreditsPage(const Rect& area);
// One line, with the middle of its top at this point.
void DrawCreditsText(Point at, int line);

}  // namespace kv
