/*
 * Puts up a modal screen with a lamp, a headline and a countdown. Its handler answers timer events
 * alone: it rewrites the countdown, then has the ready count checked. Showing the screen again
 * while it is open refreshes what it says.
 */
#include "frontend/game_ready_screen.h"

#include <algorithm>
#include <string>

#include "core/text/game_text.h"
#include "display/interface/interface_system.h"
#include "frontend/setup_protocol.h"

namespace kv {
namespace {

constexpr ControlId kLamp{5511};
constexpr ControlId kHeadline{5512};
constexpr ControlId kCountdown{5513};
constexpr TextId kEveryoneReadyText{3506};
constexpr TextId kCountdownText{3507};
constexpr TextId kLastSecondText{3508};
constexpr int kLampWidth = 64;  // The lamp's picture holds its three states side by side.
constexpr int kLampStates = 3;
constexpr int kEveryoneLit = 1;
constexpr int kDepth = 30200;

constexpr ControlRef On(ControlId control) { return {screen::kGameReady, control}; }

void ShowCountdown() {
  InterfaceSystem& interface = TheInterface();
  const int seconds = GetGameReadySecondsLeft();
  // From one second downwards, zero included, the fixed text without a number is shown.
  interface.SetLabelText(On(kCountdown), seconds > 1 ? FormatGameString(kCountdownText, seconds)
                                                     : GetGameString(kLastSecondText));
  interface.SetLabelAlignment(On(kCountdown), TextAlignment::kCentre);
}

void OnGameReadyEvent(const InterfaceEvent& event) {
  if (event.kind != InterfaceEventKind::kEventTimer) return;
  ShowCountdown();
  CheckGameReadyCount();
}

}  // namespace

void ShowGameReadyScreen(int lamp) {
  if (!Component<InterfaceSystem>::Exists()) return;
  InterfaceSystem& interface = TheInterface();
  // An open screen is kept and updated below; only a failed opening ends here.
  if (!interface.IsInterfaceScreenOpen(screen::kGameReady) &&
      !interface.OpenInterfaceScreen(screen::kGameReady, {}, kDepth, OnGameReadyEvent)) {
    return;
  }
  interface.SetTopScreenModal();
  // The clamp keeps the offset inside the picture: lamp 2 gives 128, and so would 5, while -1
  // gives 0.
  interface.SetControlImageOffset(On(kLamp),
                                  {std::clamp(lamp, 0, kLampStates - 1) * kLampWidth, 0});
  // Any other lamp blanks the headline, so that one from an earlier call does not linger.
  interface.SetLabelText(On(kHeadline),
                         lamp == kEveryoneLit ? GetGameString(kEveryoneReadyText) : std::string());
  interface.SetLabelAlignment(On(kHeadline), TextAlignment::kCentre);
  ShowCountdown();
}

void CloseGameReadyScreen() {
  if (Component<InterfaceSystem>::Exists()) TheInterface().CloseInterfaceScreen(screen::kGameReady);
}

}  // namespace kv
