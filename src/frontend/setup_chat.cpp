// The set-up screen's chat: the last three lines said, a line to type, and a note on what the
// network game waits for.
#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "core/text/game_text.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup_screen_internal.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"

namespace kv::setup_screen {
namespace {

constexpr ControlId kChatLine{5432};  // Three rows, the newest last.
constexpr ControlId kChatField{5433};
constexpr ControlId kNetworkNote{5434};
constexpr TextId kWaitingText{2924};
constexpr TextId kJoiningText{2925};
constexpr TextId kChatHint{2921};
constexpr int kChatRows = 3;

ControlRef OnChat(ControlId control, int index = 0) { return {kChatScreen, control, index}; }

}  // namespace

void ShowChat() {
  InterfaceSystem& interface = TheInterface();
  const bool network = IsNetworkSetup();
  if (!interface.IsInterfaceScreenOpen(kChatScreen)) return;
  const std::vector<std::string>& lines = GetSetupChatLines();
  // Negative while fewer than three lines were said: with one line it is -2, so rows 0 and 1 stay
  // empty and row 2 shows the line.
  const int first = static_cast<int>(lines.size()) - kChatRows;
  for (int row = 0; row < kChatRows; ++row) {
    const int line = first + row;
    interface.SetLabelText(OnChat(kChatLine, row), line >= 0 ? lines[line] : "");
  }
  std::string note;
  // The first case that fits wins. Input is also blocked while the scenario is not ready, a
  // machine has asked the others to wait or a start is under way, so this text covers more than a
  // join.
  if (network && !IsSetupInputAllowed())
    note = GetGameString(kJoiningText);
  else if (network && !IsClient() && !AreAllPlayersReady())
    note = GetGameString(kWaitingText);
  else if (network && lines.empty())
    note = GetGameString(kChatHint);
  interface.SetLabelText(OnChat(kNetworkNote), note);
}

namespace {

// An empty line is dropped by SendSetupChatLine; the field is cleared and focused in either case,
// so that the player can go on typing.
void SendChat() {
  InterfaceSystem& interface = TheInterface();
  const std::string text = interface.GetEditFieldText(OnChat(kChatField)).value_or("");
  SendSetupChatLine(text);
  interface.SetEditFieldText(OnChat(kChatField), "");
  interface.FocusEditField(OnChat(kChatField), true);
}

void OnChatEvent(const InterfaceEvent& event) {
  if (event.kind == InterfaceEventKind::kEventEditKey && event.control == kChatField &&
      event.value == ToIndex(InterfaceKeyCode::kEnter)) {
    SendChat();
  }
}

}  // namespace

void OpenChat() {
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kChatScreen, {}, kSetupDepth + 1, OnChatEvent)) return;
  interface.SetEditFieldState(OnChat(kChatField), ControlState::kNormal);
  interface.SetEditFieldText(OnChat(kChatField), "");
}

}  // namespace kv::setup_screen
