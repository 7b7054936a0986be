// A small list of rows that opens at a point, for the player to pick one. There is one at a time.
#pragma once

#include <functional>
#include <string_view>

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kPopupMenu{304};
}
namespace control {
inline constexpr ControlId kPopupHighlight{21014};
}

// Every row ends with a newline, the last one too. A click outside the rows picks nothing.
void ShowPopupMenu(std::string_view rows, Point position, std::function<void(int row)> onPick);
void DrawPopupMenuHighlight();

// The popup as the drop list of a control: under it, or over it where the menu has no room below.
void ShowDropList(std::string_view rows, const Rect& control, std::function<void(int row)> onPick);

// Pulls a popup in, so that it stays on a menu screen.
Point FitPopup(Point wanted, Size size);

}  // namespace kv
