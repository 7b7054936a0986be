// The figures of every side after a battle.
#pragma once

#include "core/content_ids.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kBattleStatistics{362};
}

}  // namespace kv
