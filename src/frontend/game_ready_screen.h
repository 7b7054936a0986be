// The few seconds between the host's start and the loading of a network battle, in which every
// machine shows that all players are in their rows.
#pragma once

#include "core/content_ids.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kGameReady{301};
}

// The lamp: 0 nobody, 1 everyone, 2 some of the players ready.
void ShowGameReadyScreen(int lamp);
void CloseGameReadyScreen();

}  // namespace kv
