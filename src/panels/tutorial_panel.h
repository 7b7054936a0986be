// A page of the tutorial, and the keyed text files that such pages come from.
#pragma once

#include <optional>
#include <string>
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

// What follows the key and one separator, on the first line of the text that begins with it.
std::optional<std::string> FindCfgKeyText(std::string_view fileText, std::string_view key);

}  // namespace kv
