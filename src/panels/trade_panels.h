// Changing one resource for another, and giving some away.
#pragma once

#include <string_view>

#include "panels/game_panel.h"

namespace kv {

// The resource exchange. A spell allows one trade, a market any number.
GamePanelPtr CreateSpellTargetPanel(std::string_view title, int ratePercent, bool closeAfterTrade);
GamePanelPtr CreateTributePanel();

}  // namespace kv
