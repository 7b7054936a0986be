// What the tooltips say of all that one race can make, from the language's "Help.cfg".
#pragma once

#include <array>
#include <optional>
#include <string>

#include "core/four_cc.h"
#include "data/race.h"

namespace kv {

// Needs the availability table. Returns the number of entries.
int LoadHelpTexts(Race race);
void FreeHelpTexts();

// Nothing for a code without an entry.
std::optional<std::string> GetHelpTitleLine(FourCc code);
std::optional<std::string> GetHelpDescription(FourCc code);
std::optional<std::string> GetHelpRequirement(FourCc code);
std::optional<char> GetHelpHotkey(FourCc code);  // 0 when the entry has none.

struct HelpTooltip {
  std::string title;
  std::array<std::string, 3> lines;
};

HelpTooltip GetHelpTooltipLines(FourCc code);

}  // namespace kv
