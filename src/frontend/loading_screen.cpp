// The screen in front of a battle while its world is built and its map read.
#include "frontend/loading_screen.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "core/text/format.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/setup_protocol.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "scenario/scenario_list.h"

namespace kv {
namespace {

constexpr ControlId kMeter{21570};
constexpr ControlId kScenarioName{21571};
constexpr ControlId kPlayerRow{5431};  // One for each side that a person plays.

constexpr int kDepth = 30000;

constexpr ControlRef kMeterRef{screen::kLoading, kMeter};

bool IsNetworkGame() { return !TheNetSession().IsLocalOnlyPeer(); }

// In a network game each player's row tells how far that machine has got.
void ShowPlayerRows() {
  if (!IsLoadingScreenOpen()) return;
  InterfaceSystem& interface = TheInterface();
  int row = 0;
  for (PlayerId side = 0; side < kSideCount && IsNetworkGame(); ++side) {
    if (!IsSidePresent(side) || IsComputerPlayer(side)) continue;
    const LoadingProgress& progress = GetPlayerLoadingProgress(side);
    interface.SetLabelText({screen::kLoading, kPlayerRow, row++},
                           Format("%s: %d %%", GetPlayerName(side), progress.percent));
  }
  for (; row < kSideCount; ++row) interface.SetLabelText({screen::kLoading, kPlayerRow, row}, "");
}

}  // namespace

// The rules also report their progress where no screen is shown at all.
bool IsLoadingScreenOpen() {
  return Component<InterfaceSystem>::Exists() &&
         TheInterface().IsInterfaceScreenOpen(screen::kLoading);
}

void OpenLoadingScreen() {
  if (!Component<InterfaceSystem>::Exists() || IsLoadingScreenOpen()) return;
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(screen::kLoading, {}, kDepth, {})) return;
  const GameSetupState& setup = TheGameSetup();
  interface.SetLabelText({screen::kLoading, kScenarioName},
                         setup.IsRandomMap() ? std::string(kRandomScenarioName)
                                             : GetScenarioDisplayNameFor(setup.scenarioName));
  interface.SetControlValue(kMeterRef, 0);
  interface.SetButtonState(kMeterRef, ControlState::kNormal);
  ShowPlayerRows();
  TheDisplay().PresentDisplayFrame();
}

void CloseLoadingScreen() {
  if (IsLoadingScreenOpen()) TheInterface().CloseInterfaceScreen(screen::kLoading);
}

int GetLoadingScreenPercent() {
  return IsLoadingScreenOpen() ? TheInterface().GetControlValue(kMeterRef) : 0;
}

// The load blocks the main loop, so each step shows itself at once.
void UpdateLoadingProgress(int percent) {
  if (!IsLoadingScreenOpen()) return;
  percent = std::clamp(percent, 0, 100);
  TheInterface().SetControlValue(kMeterRef, percent);
  if (IsNetworkGame() && IsSide(GetLocalPlayer())) {
    SendGameMessage(LoadProgressMessage{.percent = percent, .player = GetLocalPlayer()});
    if (percent == 100) SendGameMessage(LoadDoneMessage{.player = GetLocalPlayer()});
  }
  ShowPlayerRows();
  TheDisplay().PresentDisplayFrame();
}

void HandleLoadProgressMessage(const LoadProgressMessage& message) {
  SetPlayerLoadingPercent(message.player, message.percent);
  ShowPlayerRows();
}

void HandleLoadDoneMessage(const LoadDoneMessage& message) {
  MarkPlayerRemoved(message.player);
  ShowPlayerRows();
}

}  // namespace kv
