// The main menu, and the screens that other parts of the game lead back to.
#pragma once

#include "core/content_ids.h"

namespace kv {

namespace screen {
inline constexpr ScreenId kMainMenu{309};
}

// Forgets the game mode and the set-up.
void ShowMainMenu();

void OpenMultiplayerConnectionScreen();

struct HeroRecord;
// The name and identity of the hero now played, for those that must tell it from a namesake.
void RememberLoadedHero(const HeroRecord& hero);

// The figures of the battle that has just ended, over its results.
void ShowStatisticsScreen(bool won);

// Saves the options and applies their volumes. A restart plays a newly chosen soundtrack.
void ApplySoundtrackChoice(bool restart);

}  // namespace kv
