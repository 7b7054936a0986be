#include "app/main_loop.h"

#include <utility>

#include "app/application.h"
#include "app/main_window.h"
#include "audio/music.h"
#include "audio/sample_bank.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "battle/battle_screen.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/safe_point.h"
#include "core/system/process_state.h"
#include "core/system/switches.h"
#include "display/interface/interface_system.h"
#include "net/session/net_session.h"
#include "net/session/ping_service.h"
#include "net/session/start_barrier.h"
#include "scenario/victory.h"

namespace kv {
namespace {

constexpr int kTickPeriodMs = 25;
constexpr int kTimerCallsPerBankTick = 18;

struct MainLoop {
  TimerId tickTimer = TimerId::kNone;
  bool tickFlag = false;  // Ticks that come while one is waiting are merged with it.
  int timerCalls = 0;
  bool pointerConfined = false;
  MainWindow window;
};

MainLoop loop;

void OnMultimediaTimer() {
  if (!IsPlaySuspended()) loop.tickFlag = true;
}

// The map scrolls when the pointer touches the edge, so it must not slip out of the window. The
// screens that come before the battle's start, such as the choice of the army or the wait for the
// other players, let it go.
void ConfinePointerToBattle() {
  const bool confined = IsBattleScreenOpen() && TheProcess().battleDrawEnabled;
  if (std::exchange(loop.pointerConfined, confined) != confined)
    ThePlatform().ConfinePointer(confined);
}

// The pointer of a window in the background rests wherever it left, perhaps on an edge.
void DrawBattleFrame() {
  if (loop.window.IsInForeground()) ScrollViewAtScreenEdge();
  if (HasCommandPanel()) UpdateCommandPanelTick();
  TheMapView().ApplyMapViewScroll();
  TheMapView().DrawMapViewFrame();
}

void RunMainTick() {
  if (IsPlaySuspended()) return;
  AdvanceGameClock();
  ConfinePointerToBattle();
  if (TheProcess().battleDrawEnabled && HasMapView()) DrawBattleFrame();
  if (loop.window.IsInForeground()) TickMusic();
  TickPendingEndScenario();
  TickVideoPlayers();
}

void RunIdleStep() {
  if (IsPlaySuspended()) return;
  AdvanceGameClock();
  TickVideoPlayers();
  PollPingResults(ThePlatform().Milliseconds());
}

}  // namespace

void StartMainLoop() {
  loop = {ThePlatform().StartTimer(kTickPeriodMs, TimerScope::kMainLoop, OnMultimediaTimer)};
}

void StopMainLoop() { ThePlatform().StopTimer(std::exchange(loop.tickTimer, TimerId::kNone)); }

bool StepMainLoop() {
  Platform& platform = ThePlatform();
  platform.RunDueTimers();
  if (const std::optional<WindowEvent> event = platform.PollEvent()) {
    loop.window.MainWindowProc(*event);
  } else if (std::exchange(loop.tickFlag, false)) {
    RunMainTick();
  } else {
    RunIdleStep();
    platform.Idle();
  }
  ReachSafePoint();
  return !loop.window.IsClosed();
}

void OnInterfaceTimer() {
  AdvanceGameClock();
  TickVideoPlayers();
  TheNetSession().PumpNetSession();
  RepeatStartStagesIfDue();
  if (!TheSwitches().soundEnabled) return;

  TheSoundSystem().ServiceSoundChannels();
  loop.timerCalls = (loop.timerCalls + 1) % kTimerCallsPerBankTick;
  if (loop.timerCalls == 0) TickBankSlots();
}

}  // namespace kv
