// The screen from which a network game is hosted or joined: the games that answer on the local
// network, an address to join, and what became of the last attempt.
#include <string>
#include <vector>

#include "audio/sound_sets.h"
#include "core/game_mode.h"
#include "core/settings/global_rankings.h"
#include "core/settings/remembered_choices.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "frontend/setup_protocol.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/session/net_peer.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

constexpr ScreenId kConnectionScreen{352};
constexpr ControlId kTitle{5402};
constexpr ControlId kGamesHeading{5403};
constexpr ControlId kGameList{5404};
constexpr ControlId kAddressHeading{5406};
constexpr ControlId kAddressField{5407};
constexpr ControlId kHost{5408};
constexpr ControlId kJoin{5409};
constexpr ControlId kBack{5410};
// Index 0 shows how the attempt goes, index 1 the machine's own address.
constexpr ControlId kStatus{5411};

constexpr TextId kHostFailedText{2910};
constexpr TextId kConnectFailedText{2909};
constexpr TextId kGameFullText{2902};
constexpr TextId kHostLeftText{2901};
constexpr TextId kSearchingText{2911};
constexpr TextId kTitleText{2912};
constexpr TextId kGamesText{2913};
constexpr TextId kAddressText{2914};
constexpr TextId kConnectingText{2917};
constexpr TextId kGameRowText{2918};
constexpr TextId kWaitingForHostText{2919};
constexpr TextId kReceivingText{2920};
constexpr TextId kNoAddressText{2926};
constexpr TextId kOwnAddressText{2927};

constexpr int kDepth = 1000;
constexpr int kSessionPlayers = 6;

// What Follow is waiting for. Hosting ends when the local player has a seat, an address search
// ends with the first answer, and connecting lasts through the setup handshake. At kNone, Follow
// ignores the end of a session.
enum class Attempt { kNone, kHosting, kSearchingAddress, kConnecting };

struct ConnectionState {
  Attempt attempt = Attempt::kNone;
  std::vector<HostListEntry> games;  // As the list shows them.
};

// Shared by the interface's events and the session's search callbacks, which carry no state of
// their own. Both ways of opening the screen clear it, and so does Back.
ConnectionState connection;

ControlRef On(ControlId control, int index = 0) { return {kConnectionScreen, control, index}; }

void SetStatus(std::string_view text) { TheInterface().SetLabelText(On(kStatus), text); }

void EnableButtons(bool enabled) {
  for (const ControlId button : {kHost, kJoin}) {
    TheInterface().SetButtonState(On(button),
                                  enabled ? ControlState::kNormal : ControlState::kDisabled);
  }
}

void ShowGames() {
  InterfaceSystem& interface = TheInterface();
  // Read before the list is cleared and set again afterwards, so that a new answer does not undo
  // the player's choice. During one search games are appended or replaced in place, so the row
  // still means the same game.
  const int selected = interface.GetListSelection(On(kGameList));
  interface.ClearInterfaceList(On(kGameList));
  for (const HostListEntry& game : connection.games) {
    interface.AddInterfaceListItem(
        On(kGameList),
        FormatGameString(kGameRowText, game.name, game.currentPlayers, game.maxPlayers));
  }
  interface.SetListSelection(On(kGameList), selected);
}

// A game not yet listed gets a new row. For a listed one the row with the same instance is
// overwritten, which keeps its player count current.
void NoteGame(const HostListEntry& game, bool listed) {
  if (!listed) {
    connection.games.push_back(game);
  } else {
    for (HostListEntry& shown : connection.games) {
      if (shown.instance == game.instance) shown = game;
    }
  }
  ShowGames();
}

// A fresh peer for every attempt, so that a failed one leaves nothing behind.
void ResetPeer() {
  NetSession& session = TheNetSession();
  // The hero's name is given to the session anew after each start, so it follows a change of hero.
  session.InitNetSession(CreateNetPeer());
  session.SetLocalPlayerName(GetCurrentHero().name.View());
}

void SearchLocalNetwork() {
  connection.games.clear();
  ShowGames();
  if (!TheNetSession().SearchHosts("", NoteGame)) return;
  SetStatus(GetGameString(kSearchingText));
}

// Brings the screen back to where a new attempt can start: no attempt, a fresh peer, a new search
// and enabled buttons. The reason is shown after the search has begun, because the search writes
// its own text to the same label.
void Fail(std::string_view why) {
  connection.attempt = Attempt::kNone;
  ResetPeer();
  SearchLocalNetwork();
  SetStatus(why);
  EnableButtons(true);
}

void CloseScreen() { TheInterface().CloseInterfaceScreen(kConnectionScreen); }

void Host() {
  PlayClickSound();
  NetSession& session = TheNetSession();
  session.CancelHostSearch();
  // Success here only means that hosting has begun. Follow opens the setup once the local player
  // has a slot.
  if (!session.HostNetSession(GetCurrentHero().name.View(), kSessionPlayers)) {
    return Fail(GetGameString(kHostFailedText));
  }
  connection.attempt = Attempt::kHosting;
  EnableButtons(false);
}

void ConnectTo(const HostListEntry& game) {
  NetSession& session = TheNetSession();
  session.CancelHostSearch();
  // Fail empties connection.games, where `game` may live, so the reference must not be used after
  // that call.
  if (!session.ConnectToHost(game.instance)) return Fail(GetGameString(kConnectFailedText));
  connection.attempt = Attempt::kConnecting;
  SetStatus(GetGameString(kConnectingText));
  EnableButtons(false);
}

// An address names a machine; the first game that answers there is joined.
void JoinAddress(std::string_view address) {
  NetSession& session = TheNetSession();
  session.CancelHostSearch();
  const bool asked = session.SearchHosts(address, [](const HostListEntry& game, bool) {
    // The first answer moves the attempt on to kConnecting, so later answers from the same machine
    // fail this test and start no second connection.
    if (connection.attempt == Attempt::kSearchingAddress) ConnectTo(game);
  });
  if (!asked) return Fail(GetGameString(kConnectFailedText));
  connection.attempt = Attempt::kSearchingAddress;
  SetStatus(GetGameString(kConnectingText));
  EnableButtons(false);
}

// The address typed last is offered again the next time the screen opens.
void RememberAddress(std::string_view address) {
  // The stored options are loaded first and only the address is changed, so the other choices
  // survive the save.
  MultiplayerOptions options = LoadMultiplayerOptions();
  options.address = address;
  SaveMultiplayerOptions(options);
}

void Join() {
  PlayClickSound();
  const std::string address = TheInterface().GetEditFieldText(On(kAddressField)).value_or("");
  // A typed address wins over a selected row. It is remembered before the attempt, so one that
  // fails is offered again as well.
  if (!address.empty()) {
    RememberAddress(address);
    return JoinAddress(address);
  }
  const int row = TheInterface().GetListSelection(On(kGameList));
  // Rows match the positions in connection.games. Without a valid selection the player is asked
  // for an address or a game and nothing starts.
  if (row < 0 || row >= std::ssize(connection.games))
    return SetStatus(GetGameString(kNoAddressText));
  ConnectTo(connection.games[row]);
}

void Back() {
  PlayClickSound();
  connection = {};
  CloseScreen();
  ShowMainMenu();
}

std::string DescribeEnd(SessionEnd why) {
  if (why == SessionEnd::kFull) return GetGameString(kGameFullText);
  if (why == SessionEnd::kConnectFailed) return GetGameString(kConnectFailedText);
  // Every end other than the two above is shown as the host having left.
  return GetGameString(kHostLeftText);
}

// Every 50 ms: how the attempt goes.
void Follow() {
  // Each tick takes the attempt as far as it can go. An ended session fails it first. A host then
  // waits only for a seat, while a joining player needs the seat, the handshake and the setup data
  // before the screen closes.
  NetSession& session = TheNetSession();
  if (const std::optional<SessionEnd> end = session.GetSessionEnd();
      end && connection.attempt != Attempt::kNone) {
    return Fail(DescribeEnd(*end));
  }
  const bool seated = session.GetLocalPlayerSlot().has_value();
  if (connection.attempt == Attempt::kHosting && seated) {
    // Cleared before the screen closes, so that a later tick cannot begin the setup a second time.
    connection.attempt = Attempt::kNone;
    CloseScreen();
    return BeginHostedSetup();
  }
  if (connection.attempt != Attempt::kConnecting) return;
  if (GetSetupStage() == SetupStage::kNone) {
    // Must come before the handshake is begun below. A refusal also leaves the stage at kNone, and
    // a player who is still seated would otherwise start over instead of seeing the reason.
    if (const std::optional<std::string> failure = TakeJoinFailure()) return Fail(*failure);
  }
  // The stage tells whether the handshake has begun. While it is kNone, each tick with a seat
  // would begin it again.
  if (seated && GetSetupStage() == SetupStage::kNone) {
    BeginJoinHandshake();
    SetStatus(GetGameString(kWaitingForHostText));
  }
  if (GetSetupStage() == SetupStage::kLoadingFile) SetStatus(GetGameString(kReceivingText));
  CheckJoinHandshake();
  // The stage is read anew, because the check just above may have moved it on to the setup.
  if (GetSetupStage() == SetupStage::kInSetup) {
    connection.attempt = Attempt::kNone;
    CloseScreen();
  }
}

void OnConnectionEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  if (event.kind == kEventTimer) return Follow();
  if (event.kind == kEventEditKey && event.control == kAddressField &&
      event.value == ToIndex(InterfaceKeyCode::kEnter)) {
    return Join();
  }
  // A game picked from the list is joined in place of the address that the field offers.
  if (event.kind == kEventRowSelected && event.control == kGameList) {
    TheInterface().SetEditFieldText(On(kAddressField), "");
    return;
  }
  if (event.kind == kEventRowActivated && event.control == kGameList) return Join();
  if (event.kind != kEventClick) return;
  // The attempt is tested as well as the button's state, so a click cannot start a second one.
  if (event.control == kHost && connection.attempt == Attempt::kNone) return Host();
  if (event.control == kJoin && connection.attempt == Attempt::kNone) return Join();
  if (event.control == kBack) return Back();
}

void ShowWords() {
  InterfaceSystem& interface = TheInterface();
  interface.SetLabelText(On(kTitle), GetGameString(kTitleText));
  interface.SetLabelAlignment(On(kTitle), TextAlignment::kCentre);
  interface.SetLabelText(On(kGamesHeading), GetGameString(kGamesText));
  interface.SetLabelText(On(kAddressHeading), GetGameString(kAddressText));
  interface.SetListState(On(kGameList), ControlState::kNormal);
  interface.SetEditFieldState(On(kAddressField), ControlState::kNormal);
  interface.SetEditFieldText(On(kAddressField), LoadMultiplayerOptions().address);
  interface.SetButtonState(On(kBack), ControlState::kNormal);
  EnableButtons(true);
}

}  // namespace

namespace {

bool OpenConnectionScreen() {
  SetGameMode(GameMode::kMultiplayer);
  // The host learns the player's ranking with the player's row, when the game is about to start.
  LoadGlobalRankings(GetCurrentHero().name.View());
  // A new hero comes here through a fade, which leaves the display blank.
  if (TheDisplay().IsDisplayBlanked()) TheDisplay().SetDisplayBlank(false);
  // Lives until the function returns, and so spans the closing of the menu, the opening of this
  // screen and its labelling.
  const ScreenChange change;
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  if (!TheInterface().OpenInterfaceScreen(kConnectionScreen, {}, kDepth, OnConnectionEvent)) {
    return false;
  }
  ShowWords();
  return true;
}

}  // namespace

// The lobby has already begun to host or to join; the screen follows how that goes.
void OpenLobbyConnectionScreen(bool hosting, bool started) {
  // The peer is not replaced here, unlike in the other way of opening the screen: the lobby's
  // session is already running and a fresh peer would discard it. Only a failed start gets one,
  // through Fail.
  connection = {};
  if (!OpenConnectionScreen()) return;
  if (!started) return Fail(GetGameString(hosting ? kHostFailedText : kConnectFailedText));
  // From here the timer treats the attempt like one begun with the buttons.
  connection.attempt = hosting ? Attempt::kHosting : Attempt::kConnecting;
  SetStatus(GetGameString(kConnectingText));
  EnableButtons(false);
}

void OpenMultiplayerConnectionScreen() {
  connection = {};
  ResetPeer();
  if (!OpenConnectionScreen()) return;
  // Needs the open screen, because the search clears the list and writes the status at once.
  SearchLocalNetwork();
  if (const std::optional<std::string> address = TheNetSession().GetLocalAddresses()) {
    TheInterface().SetLabelText(On(kStatus, 1), FormatGameString(kOwnAddressText, *address));
  }
}

}  // namespace kv
