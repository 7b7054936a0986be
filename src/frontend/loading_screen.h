// The screen that shows how far every machine has got with loading a battle.
#pragma once

#include "core/content_ids.h"
#include "data/players.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kLoading{345};
}

void OpenLoadingScreen();
void CloseLoadingScreen();
bool IsLoadingScreenOpen();
// What the screen's bar shows; 0 while it is closed.
int GetLoadingScreenPercent();

// Also tells the other machines. Does nothing while the screen is closed.
void UpdateLoadingProgress(int percent);

// How far each machine's player has got. The screen waits until every present side is finished.
struct LoadingProgress {
  bool finished = false;
  int percent = 0;
};
// A number that is no player has made no progress.
const LoadingProgress& GetPlayerLoadingProgress(PlayerId player);

// The screen no longer waits for the side: its player has left, or has finished loading. A number
// that is no player is ignored.
void MarkPlayerRemoved(PlayerId side);
void SetPlayerLoadingPercent(PlayerId side, int percent);
// Of sides 0 to 5, when the game set-up opens.
void ClearPlayerLoadingPercents();
// When a new battle starts: nobody has loaded anything yet.
void ResetPlayerLoadingProgress();

}  // namespace kv
