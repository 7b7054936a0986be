// The main menu, and the screens that other parts of the game lead back to.
#pragma once

#include "core/content_ids.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kMainMenu{309};
inline constexpr ScreenId kOptions{346};
}  // namespace screen

// Forgets the game mode and the set-up.
void ShowMainMenu();

void OpenMultiplayerConnectionScreen();
// After a lobby launch, which has begun to host or to join (or failed to).
void OpenLobbyConnectionScreen(bool hosting, bool started);

// The game's options, over the main menu. They are saved as it closes.
void ShowOptionsScreen();

// The figures of the battle that has just ended, over its results.
void ShowStatisticsScreen(bool won);

// Saves the options and applies their volumes. A restart plays a newly chosen soundtrack.
void ApplySoundtrackChoice(bool restart);

}  // namespace kv
