// The screen of a battle: the map view, with the command panel below it.
#pragma once

#include "core/geometry.h"

namespace kv {

inline constexpr Size kMenuScreenSize{800, 600};
inline constexpr int kCommandPanelHeight = 144;

// One of 800, 1024, 1280 and 1600; any other width is taken as 800. It follows the player's option
// unless it has been set, which lasts until the end of the next battle.
int GetScreenWidthSetting();
void SetScreenWidthSetting(int width);

// The place of that width among the four, as options and saved games store it.
int GetResolutionClass();
void SetResolutionClass(int resolutionClass);

Size GetBattleScreenSize();
Size GetBattleViewSize();

// Covers the screen while a battle is built or left.
void ShowBlankBattleScreen();

// Switches to the battle's screen size, where the battle frame composes the picture; and back.
void EnterBattleDisplay();
void LeaveBattleDisplay();

}  // namespace kv
