// The set-up of a skirmish or a network game, as the rest of the game meets it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/fixed_text.h"
#include "core/stored_record.h"
#include "data/players.h"

namespace kv {

struct HeroRecord;

// How the set-up is reached: the kind of connection and the name of the session it hosts.
struct GameSetupRequest {
  static constexpr std::size_t kStoredSize = 52;
  static constexpr std::int16_t kLocalConnection = 5;

  std::int16_t connection = kLocalConnection;
  bool localOnly = true;
  FixedText<32> sessionName{"Single"};

  constexpr void Fields(auto& io) { io(connection, localOnly, sessionName, Padding<17>()); }
};
static_assert(HasStoredSize<GameSetupRequest>());

// For the current hero, in the present game mode.
void OpenGameSetupScreen();
// For the given hero. A reload brings back the menus' own sounds after a battle.
void OpenGameSetupScreen(const GameSetupRequest& request, const HeroRecord& hero,
                         bool reloadSounds);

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
