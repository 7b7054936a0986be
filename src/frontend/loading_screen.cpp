// The screen in front of a battle while its world is built and its map read.
#include "frontend/loading_screen.h"

#include <algorithm>

#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "scenario/scenario_list.h"

namespace kv {
namespace {

constexpr ControlId kMeter{21570};
constexpr ControlId kScenarioName{21571};

constexpr int kDepth = 30000;

constexpr ControlRef kMeterRef{screen::kLoading, kMeter};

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
  TheInterface().SetControlValue(kMeterRef, std::clamp(percent, 0, 100));
  TheDisplay().PresentDisplayFrame();
}

}  // namespace kv
