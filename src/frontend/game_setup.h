// The set-up of a skirmish or a network game, as the rest of the game meets it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/content_ids.h"
#include "core/fixed_text.h"
#include "core/settings/options.h"
#include "core/stored_record.h"
#include "data/players.h"
#include "data/race.h"
#include "scenario/game_options_block.h"
#include "scenario/random_maps/random_map.h"
#include "scenario/side_slot.h"

namespace kv {

struct HeroRecord;

namespace screen {
inline constexpr ScreenId kGameSetup{342};
inline constexpr ScreenId kBattleRules{344};
}  // namespace screen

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

enum class SetupSlotKind : std::int16_t { kClosed, kHuman, kComputer };

inline constexpr int kSetupSlotCount = 7;
inline constexpr int kMinSetupComputerLevel = 1;
inline constexpr int kMaxSetupComputerLevel = 6;
// A newcomer's first opponent is the weakest; the player raises it, and the choice then stays.
inline constexpr int kDefaultSetupComputerLevel = kMinSetupComputerLevel;

// One row of the set-up: who plays the side, and how it starts.
struct GameSetupSlot {
  bool inUse = false;  // The scenario has a side here.
  FixedText<20> playerName;
  int colour = 0;
  int team = kNoTeam;
  Race race = Race::kKnight;
  int resourceLevel = 1;
  int playerId = 0;  // The session's position of the machine that plays it.
  SetupSlotKind kind = SetupSlotKind::kClosed;
  int computerLevel = kDefaultSetupComputerLevel;

  // What the scenario fixed and the player may not change.
  bool raceLocked = false;
  bool teamLocked = false;
  bool resourceLevelLocked = false;
  bool computerLevelLocked = false;

  bool IsPlaying() const { return inUse && kind != SetupSlotKind::kClosed; }
};

inline constexpr std::string_view kRandomScenarioName = "Random";

// What the set-up has chosen, and what a battle's start reads. The campaign and the tutorial fill
// it themselves.
struct GameSetupState {
  std::string scenarioName;  // Without extension; "Random" for a random map.
  int playerCount = 0;       // The slots that the scenario has room for.
  GameOptionsBlock options;
  AdvancedOptions advanced;
  std::array<GameSetupSlot, kSetupSlotCount> slots{};
  SideAiSettingsTable aiSettings{};
  RandomMapParameters randomMap;
  FixedText<20> heroName;
  bool host = true;
  bool localSession = true;
  int scenarioIndex = -1;  // In the scenario list; -1 when none is chosen.

  bool IsRandomMap() const { return scenarioName == kRandomScenarioName; }
};

const GameSetupState& TheGameSetup();
GameSetupState& EditGameSetup();
void ClearGameSetup();

// For the given hero. A reload brings back the menus' own sounds after a battle.
void OpenGameSetupScreen(const GameSetupRequest& request, const HeroRecord& hero,
                         bool reloadSounds);
void CloseGameSetupScreen();
bool IsGameSetupScreenOpen();

// The scenario to be played, by its file's name without extension. Whoever fills the set-up
// without its screen fills in the sides and rules too.
void SetSetupScenarioName(std::string_view name);
// The chosen scenario becomes the random map.
void SetRandomMapParameters(TerrainFamily terrain, int mapSize, int critters, int resourceLevel,
                            int temples, bool noWatchTowers);

// The tournament allows every building and no rule but one; the set-up's own options are kept.
GameOptionsBlock GetEffectiveSetupOptions();

// Sets the line-up from the set-up's choices, and starts the battle.
void StartGameFromSetup();

// Every machine starts the battle, or first asks for a new hero when the settings want one.
void HandleStartGameMessage();
// In a network game the screen does so on its next event, outside the session's pump.
void SetSetupStartPending();
// The host has closed the game.
void HandleLeaveSetupMessage();

int GetSetupPlayerCount();

// While the battle is still being set up; afterwards ask IsComputerPlayer.
bool IsSlotComputerPlayer(PlayerId side);

}  // namespace kv
