// The screen of a battle: the map view, with the command panel below it.
#pragma once

#include "core/geometry.h"

namespace kv {

inline constexpr Size kMenuScreenSize{800, 600};
inline constexpr int kCommandPanelHeight = 144;

// One of 800, 1024, 1280 and 1600. Any other width is taken as 800.
int GetScreenWidthSetting();
void SetScreenWidthSetting(int width);

Size GetBattleScreenSize();
Size GetBattleViewSize();

// Covers the screen while a battle is built or left.
void ShowBlankBattleScreen();

// Switches to the battle's screen size, where the battle frame composes the picture; and back.
void EnterBattleDisplay();
void LeaveBattleDisplay();

}  // namespace kv
