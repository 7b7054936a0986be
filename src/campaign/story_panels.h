// The panels in which a scenario tells its story.
#pragma once

#include <string_view>

#include "panels/game_panel.h"

namespace kv {

// Replaces the open panel by a conversation, which may set a trigger flag when it ends.
void StartConversationScript(std::string_view script);

}  // namespace kv
