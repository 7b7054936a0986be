// A page of the tutorial.
#pragma once

#include <optional>
#include <string_view>

#include "panels/game_panel.h"

namespace kv {

// The action of a trigger that goes on once the page has been read.
struct WaitingTriggerAction {
  int trigger = 0;
  int action = 0;
};

GamePanelPtr CreateTutorialPanel(std::string_view name,
                                 std::optional<WaitingTriggerAction> waiting = std::nullopt);

}  // namespace kv
