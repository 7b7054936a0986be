// A word of advice over the first main menu of a run.
#pragma once

#include "core/content_ids.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kTipOfTheDay{359};
}

// Does nothing when the player has switched tips off, or none can be read.
void ShowTipOfTheDay();

}  // namespace kv
