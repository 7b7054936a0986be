// The main menu, and the screens that other parts of the game lead back to.
#pragma once

namespace kv {

// Forgets the game mode and the set-up.
void ShowMainMenu();

void OpenMultiplayerConnectionScreen();

// The figures of the battle that has just ended, over its results.
void ShowStatisticsScreen(bool won);

// Saves the options and applies their volumes. A restart plays a newly chosen soundtrack.
void ApplySoundtrackChoice(bool restart);

}  // namespace kv
