// The set-up of a skirmish or a network game, as the rest of the game meets it.
#pragma once

#include "data/players.h"

namespace kv {

// For the current hero, in the present game mode.
void OpenGameSetupScreen();

// Sets the line-up from the screen's choices, and starts the battle.
void StartGameFromSetup();

// Every machine starts the battle, or first asks for a new hero when the settings want one.
void HandleStartGameMessage();
// In a network game the screen does so on its next event, outside the session's pump.
void SetSetupStartPending();
// The host has closed the game.
void HandleLeaveSetupMessage();

// While the battle is still being set up; afterwards ask IsComputerPlayer.
bool IsSlotComputerPlayer(PlayerId side);

// Whether the set-up has chosen the sound of a random map itself.
bool IsRandomMapMusicChosen();

}  // namespace kv
