// A page of the tutorial, or of a scenario that tells its story as it goes.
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

// A loose file "Data\<name>.txt" wins over the line "[<name>_TEXT]" of the language's
// "Tutorial.cfg". At most 399 characters, without trailing blanks; empty for a name that is not a
// plain file name.
std::string ReadTutorialText(std::string_view name);

GamePanelPtr CreateTutorialPanel(std::string_view name,
                                 std::optional<WaitingTriggerAction> waiting = std::nullopt);

}  // namespace kv
