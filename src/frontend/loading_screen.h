// The screen that shows how far every machine has got with loading a battle.
#pragma once

#include "data/players.h"

namespace kv {

void OpenLoadingScreen();
void CloseLoadingScreen();

// Also tells the other machines. Does nothing while the screen is closed.
void UpdateLoadingProgress(int percent);

// The screen no longer waits for a side whose player has left.
void CompletePlayerLoading(PlayerId side);
void ClearPlayerLoadingPercents();

}  // namespace kv
