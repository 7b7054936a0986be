// The game menu of a battle, and the panels that lie behind it.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "display/rgb.h"
#include "panels/game_panel.h"

namespace kv {

GamePanelPtr CreateGameMenuPanel();
GamePanelPtr CreateLoadGamePanel();
GamePanelPtr CreateGameOptionsPanel();
GamePanelPtr CreateNetworkStatsPanel();
// The length and colour of the quality bar in that panel, from the delivery and the round trip.
int QualityBarLength(int percent, int roundTripMs);
Rgb QualityBarColour(int length);

// At start-up, once the display is open.
void InitOptionsPanelStrings();

// Asks before it acts, in the words that belong to the mode.
enum class MessageBoxMode { kResign = 4, kQuit = 5 };
GamePanelPtr CreateMessageBoxPanel(MessageBoxMode mode);

// Up to three lines.
GamePanelPtr CreateWidePromptPanel(std::string_view title, std::span<const std::string> lines);

}  // namespace kv
