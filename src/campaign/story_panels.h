// The panels in which a scenario tells its story.
#pragma once

#include <string_view>

#include "panels/game_panel.h"

namespace kv {

// The scenario's title, its mission and the battle's rules.
GamePanelPtr CreateMissionPanel();

// As a battle begins: opens the mission panel, unless it would be empty or this is the tutorial.
void ShowMissionAtBattleStart();

// Replaces the open panel by a conversation, which may set a trigger flag when it ends.
void StartConversationScript(std::string_view script);

}  // namespace kv
