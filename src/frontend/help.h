// What explains the game to the player: its screens, its objects and a battle's goal.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/content_ids.h"
#include "core/four_cc.h"
#include "core/settings/remembered_choices.h"
#include "scenario/game_options_block.h"

namespace kv {

class LogicObjectBase;

namespace screen {
inline constexpr ScreenId kScreenHelp{16};
}

// Each page is shown once, unless it is forced. True when it was. A page without words is never
// shown.
bool ShowScreenHelp(HelpPage page, bool force = false);
bool HasScreenHelp(HelpPage page);
bool IsScreenHelpOpen();

// With the game's data.
void LoadObjectHelpLines();
// The name that the help file gives a type; none when it does not describe it.
std::optional<std::string> GetObjectHelpName(FourCc code);
// The box over the map that describes an object's type. With none, it fades after a moment.
void ShowObjectHelp(const LogicObjectBase* object);

// Replaces the open panel.
void ShowBattleGoalPopup();
// What the box says of a game type: two or three lines.
std::vector<std::string> GetBattleGoalLines(GameType type);

}  // namespace kv
