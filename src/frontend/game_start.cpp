// The one road from a finished set-up into a battle, whoever filled the set-up.
#include <algorithm>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/settings/options.h"
#include "frontend/game_setup.h"
#include "frontend/loading_screen.h"
#include "frontend/setup_protocol.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/session/net_session.h"
#include "net/session/start_barrier.h"
#include "scenario/random_maps/map_dice.h"

namespace kv {
namespace {

Race ResolveRace(Race race) {
  return IsRace(race) ? race : static_cast<Race>(RollDice(1, kRaceCount, -1));
}

// Which side this machine plays: the first human slot of its own position.
PlayerId FindLocalSide(const GameSetupState& state, int localPosition) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const GameSetupSlot& slot = state.slots[side];
    if (slot.IsPlaying() && slot.kind == SetupSlotKind::kHuman && slot.playerId == localPosition) {
      return side;
    }
  }
  return 0;
}

ScenarioSideSlot MakeSideSlot(const GameSetupSlot& slot) {
  const bool computer = slot.kind == SetupSlotKind::kComputer;
  return {.present = slot.IsPlaying(),
          .race = ResolveRace(slot.race),
          .colour = slot.colour,
          .team = slot.team,
          .resourceLevel = slot.resourceLevel,
          .computerLevel = computer ? slot.computerLevel : kNoComputerLevel,
          .raceLocked = slot.raceLocked,
          .teamLocked = slot.teamLocked,
          .resourceLevelLocked = slot.resourceLevelLocked,
          .computerLevelLocked = slot.computerLevelLocked};
}

BattleLineUp MakeLineUp(const GameSetupState& state, int localPosition) {
  BattleLineUp lineUp;
  lineUp.aiSettings = state.aiSettings;
  lineUp.playerCount = state.playerCount;
  lineUp.options = GetEffectiveSetupOptions();
  lineUp.localPlayer = FindLocalSide(state, localPosition);
  const int heroLevel = GetCurrentHero().level;
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const GameSetupSlot& slot = state.slots[side];
    if (!slot.IsPlaying()) continue;
    lineUp.sides[side] = MakeSideSlot(slot);
    lineUp.names[side] = slot.playerName.View();
    lineUp.computerLed[side] = slot.kind == SetupSlotKind::kComputer;
    const int ownLevel = state.aiSettings[side].heroLevel;
    lineUp.heroLevels[side] = lineUp.computerLed[side] && ownLevel > 0 ? ownLevel : heroLevel;
  }
  lineUp.sides[kNeutralPlayer].colour = kNeutralColour;
  return lineUp;
}

void CountBattleBegun(Race race) {
  HeroRecord& hero = EditCurrentHero();
  ++hero.achievements[Achievement::kBattlesFought];
  if (IsRace(race)) ++hero.battlesBegun[race];
  // The hero goes into the battle as it was stored; a failure has been told to the player.
  (void)SaveCurrentHero();
}

// Whatever the road, a new battle begins from the same state.
void PrepareNewBattle(const GameSetupState& state) {
  NetSession& session = TheNetSession();
  const int localPosition = session.GetLocalPlayerSlot().value_or(0);
  const BattleLineUp lineUp = MakeLineUp(state, localPosition);
  SetBattleLineUp(lineUp);
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const GameSetupSlot& slot = state.slots[side];
    if (slot.IsPlaying() && slot.kind == SetupSlotKind::kHuman) {
      session.SetSideAtPosition(slot.playerId, side);
    }
  }
  TheAdvancedOptions() = state.advanced;
  SetGameSpeed(static_cast<GameSpeed>(TheOptions().gameSpeed + 1));
  ResetStartBarrier();
  ResetPlayerLoadingProgress();
  // Every machine of a network game has been given the host's seed with the map's parameters.
  if (session.IsLocalOnlyPeer()) SeedDiceLcg(GetClockSeconds());
  session.MarkGameInProgress();
  CountBattleBegun(lineUp.sides[lineUp.localPlayer].race);
}

}  // namespace

void StartGameFromSetup() {
  const GameSetupState& state = TheGameSetup();
  if (GetGameMode() == GameMode::kNone) SetGameMode(GameMode::kSkirmish);
  FinishNetworkSetup();
  PrepareNewBattle(state);
  CloseGameSetupScreen();
  OpenLoadingScreen();
  // A failed start has put the player back in the main menu and told why. The battle's first
  // frame tells the player what wins it.
  if (state.IsRandomMap()) {
    RandomMapParameters choices = state.randomMap;
    choices.resourceLevel = std::clamp(choices.resourceLevel, 0, kResourceLevelCount - 1);
    (void)StartRandomMapBattle(choices);
  } else {
    (void)StartScenarioBattle(state.scenarioName);
  }
}

// The battle is built between two steps of the main loop, not inside the send or the click that
// asked for it: it replaces the very screens that are handling them.
void HandleStartGameMessage() { RunAtSafePoint(StartGameFromSetup); }

}  // namespace kv
