#include "net/session/start_barrier.h"

#include <array>

#include "audio/sound_sets.h"
#include "battle/battle_end.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "core/component.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/retinue/retinue.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/platform.h"

namespace kv {
namespace {

constexpr ScreenId kWaitScreen{279};
constexpr ScreenId kGameLeftScreen{168};
constexpr ControlId kWaitingLabel{12026};
constexpr ControlId kWaitingHint{12043};
constexpr ControlId kNameLabel{12007};
constexpr ControlId kColourSwatch{21029};
constexpr ControlId kReadyMark{21343};
constexpr ControlId kGameLeftButton{1};
constexpr ControlId kGameLeftNote{21902};
constexpr SurfaceId kWaitPicture{572};
constexpr SurfaceId kBlankPicture{486};
constexpr TextId kWaitingText{1138};
constexpr TextId kWaitingHintText{1139};
constexpr TextId kGameEndedText{2900};
constexpr TextId kHostLeftText{2901};
constexpr CursorId kMenuCursor{1};

constexpr int kWaitDepth = 20000;
constexpr int kGameLeftDepth = 20100;
constexpr Point kGameLeftPlace{100, 150};
constexpr int kSwatchWidth = 25;  // The swatch picture holds one column per colour.
constexpr Point kOutOfView{4000, 4000};
constexpr int kTransitionSteps = 6;
constexpr std::size_t kMaxWaitText = 79;
// While this machine waits, it says again every so often how far it has got. A stage message that
// came before the other machine had begun its own start, because the start was lost on the way
// and sent again, was refused or forgotten there; without another, everyone would wait for ever.
constexpr std::uint32_t kRepeatMs = 1000;

struct StagesReached {
  bool loaded = false;
  bool retinue = false;
  bool go = false;
};

struct StartBarrier {
  std::array<StagesReached, kSideCount> sides{};
  bool waitScreenOpen = false;
  bool abortRequested = false;
  // What this machine has said: each stage goes out once when it is reached, and again only with
  // the repeats.
  bool sentRetinue = false;
  bool sentGo = false;
  std::uint32_t lastSaid = 0;
};

StartBarrier barrier;

bool HasScreens() { return Component<InterfaceSystem>::Exists(); }

bool AllReached(bool StagesReached::*stage) { return std::ranges::all_of(barrier.sides, stage); }

void ShowReadyMark(PlayerId side, bool ready) {
  if (!barrier.waitScreenOpen || !HasScreens()) return;
  TheInterface().SetControlImageOffset({kWaitScreen, kReadyMark, side},
                                       ready ? Point{0, 0} : kOutOfView);
}

// A side that nobody plays on another machine waits for nobody.
bool IsAwaited(PlayerId side) { return IsSidePresent(side) && !IsComputerPlayer(side); }

void ShowSlot(PlayerId side) {
  if (!HasScreens()) return;
  InterfaceSystem& interface = TheInterface();
  const bool awaited = IsAwaited(side);
  interface.SetLabelText({kWaitScreen, kNameLabel, side},
                         awaited ? GetPlayerName(side) : std::string_view{});
  const Point swatch = awaited ? Point{GetSideSlot(side).colour * kSwatchWidth, 0} : kOutOfView;
  interface.SetControlImageOffset({kWaitScreen, kColourSwatch, side}, swatch);
  ShowReadyMark(side, awaited && barrier.sides[side].loaded);
}

void StartBattleAfterBarrier() {
  if (!AllReached(&StagesReached::go) || !barrier.waitScreenOpen) return;
  if (Component<DisplaySystem>::Exists()) {
    DisplaySystem& display = TheDisplay();
    display.SetDisplayCursor(kMenuCursor);
    display.RunScreenTransition(kTransitionSteps, true);
    display.SetDisplayBlank(true);
    display.ShowBlankScreenPicture(kBlankPicture);
  }
  CloseWaitScreen();
  InitBattle();
  // The battle's first frame, which would lift the blank, was shown while this machine waited;
  // left up, the blank would hold back the battle's play steps, the triggers among them.
  if (Component<DisplaySystem>::Exists()) TheDisplay().SetDisplayBlank(false);
}

void SendStartStage2() {
  StartStage2Message message{.side = GetLocalPlayer()};
  for (int i = 0; i < StartStage2Message::kRetinueChoices; ++i) {
    message.veterans[i] = GetRetinueVeteranFlag(i);
    const RetinueRecruits recruits = GetRetinueRecruitEntry(i);
    message.recruits[i] = {.armyTypeIndex = recruits.armyTypeIndex, .count = recruits.count};
  }
  SendGameMessage(message);
}

void TrySendStartStage3() {
  if (!AllReached(&StagesReached::retinue) || barrier.sentGo) return;
  barrier.sentGo = true;
  SendGameMessage(StartStage3Message{.side = GetLocalPlayer()});
}

void TrySendStartStage2() {
  if (!AllReached(&StagesReached::loaded) || barrier.sentRetinue) return;
  barrier.sentRetinue = true;
  SendStartStage2();
}

// Each handler takes a stage that it has had already as it took it the first time.
void RepeatStartStages() {
  barrier.lastSaid = ThePlatform().Milliseconds();
  const PlayerId side = GetLocalPlayer();
  SendGameMessage(StartStage1Message{.side = side});
  if (barrier.sentRetinue) SendStartStage2();
  if (barrier.sentGo) SendGameMessage(StartStage3Message{.side = side});
}

void BeginStartBarrier() {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    if (!IsAwaited(side)) barrier.sides[side] = {true, true, true};
    ShowSlot(side);
  }
  barrier.lastSaid = ThePlatform().Milliseconds();
  SendGameMessage(StartStage1Message{.side = GetLocalPlayer()});
}

void HandleGameLeftEvent(const InterfaceEvent& event) {
  if (event.kind != InterfaceEventKind::kEventClick || event.control != kGameLeftButton) return;
  PlayClickSound();
  TheInterface().CloseInterfaceScreen(kGameLeftScreen);
  if (Component<DisplaySystem>::Exists()) TheDisplay().RunScreenTransition(kTransitionSteps, true);
  CloseWaitScreen();
  ShowMainMenu();
}

}  // namespace

void ResetStartBarrier() {
  barrier.sides = {};
  barrier.sentRetinue = false;
  barrier.sentGo = false;
}

void RepeatStartStagesIfDue() {
  if (!barrier.waitScreenOpen) return;
  if (HasReached(ThePlatform().Milliseconds(), barrier.lastSaid + kRepeatMs)) RepeatStartStages();
}

bool IsWaitScreenOpen() { return barrier.waitScreenOpen; }

void ShowWaitForPlayers() {
  if (Component<DisplaySystem>::Exists()) (void)TheDisplay().EnsureSurfaceLoaded(kWaitPicture);
  if (barrier.abortRequested) return LeaveMultiplayerGame();

  barrier.waitScreenOpen = true;
  if (HasScreens()) {
    InterfaceSystem& interface = TheInterface();
    // The screen takes every event, so that nothing reaches the battle underneath.
    (void)interface.OpenInterfaceScreen(kWaitScreen, {0, 0}, kWaitDepth, [](const auto&) {});
    interface.SetLabelText({kWaitScreen, kWaitingLabel}, GetGameString(kWaitingText, kMaxWaitText));
    interface.SetLabelText({kWaitScreen, kWaitingHint},
                           GetGameString(kWaitingHintText, kMaxWaitText));
  }
  if (Component<DisplaySystem>::Exists()) TheDisplay().SetDisplayBlank(false);
  BeginStartBarrier();
}

void CloseWaitScreen() {
  if (HasScreens()) TheInterface().CloseInterfaceScreen(kWaitScreen);
  if (Component<DisplaySystem>::Exists()) TheDisplay().ReleaseDisplaySurface(kWaitPicture);
  barrier.waitScreenOpen = false;
}

void CompleteSlotHandshake(PlayerId side) {
  if (!IsSide(side)) return;
  StagesReached& stages = barrier.sides[side];
  if (!stages.loaded) {
    stages.loaded = true;
    TrySendStartStage2();
  }
  if (!stages.retinue) {
    stages.retinue = true;
    TrySendStartStage3();
  }
  if (!stages.go) {
    stages.go = true;
    StartBattleAfterBarrier();
  }
}

void RequestStartAbort(bool abort) {
  barrier.abortRequested = abort;
  if (abort && barrier.waitScreenOpen) LeaveMultiplayerGame();
}

void LeaveMultiplayerGame() {
  NetSession& session = TheNetSession();
  session.ScheduleNetPeerReset();
  session.CancelHostSearch();
  TearDownBattle();
  if (HasScreens()) {
    InterfaceSystem& interface = TheInterface();
    (void)interface.OpenInterfaceScreen(kGameLeftScreen, kGameLeftPlace, kGameLeftDepth,
                                        HandleGameLeftEvent);
    interface.SetButtonState({kGameLeftScreen, kGameLeftButton}, ControlState::kNormal);
    interface.SetLabelText({kGameLeftScreen, kGameLeftNote, 0}, GetGameString(kGameEndedText));
    interface.SetLabelText({kGameLeftScreen, kGameLeftNote, 1}, GetGameString(kHostLeftText));
  }
  if (Component<DisplaySystem>::Exists()) TheDisplay().SetDisplayBlank(false);
  barrier.abortRequested = false;
}

// A stage that arrives twice, or for a side that has already passed it, changes nothing: each
// machine sends the next stage only once, when the last side reaches this one.
void HandleStartStage1(const StartStage1Message& message) {
  StagesReached& stages = barrier.sides[message.side];
  if (stages.loaded) return;
  stages.loaded = true;
  ShowReadyMark(message.side, true);
  TrySendStartStage2();
}

void HandleStartStage2(const StartStage2Message& message) {
  StagesReached& stages = barrier.sides[message.side];
  if (stages.retinue) return;
  stages.retinue = true;
  PerRetinueSlot<bool> veterans{};
  PerRetinueSlot<RetinueRecruits> recruits{};
  for (int i = 0; i < StartStage2Message::kRetinueChoices; ++i) {
    veterans[i] = message.veterans[i];
    recruits[i] = {message.recruits[i].armyTypeIndex, message.recruits[i].count};
  }
  SetPlayerRetinueVeteranFlags(veterans, message.side);
  SetPlayerRetinueRecruits(recruits, message.side);
  TrySendStartStage3();
}

void HandleStartStage3(const StartStage3Message& message) {
  StagesReached& stages = barrier.sides[message.side];
  if (stages.go) return;
  stages.go = true;
  StartBattleAfterBarrier();
}

}  // namespace kv
