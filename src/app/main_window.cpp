#include "app/main_window.h"

#include <utility>

#include "audio/music.h"
#include "audio/sound_system.h"
#include "audio/video_player.h"
#include "battle/battle_screen.h"
#include "battle/panel/command_panel.h"
#include "battle/pause.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/system/process_state.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

// After coming back the picture is drawn anew twice, half a second apart, once the desktop settles.
constexpr int kRedrawDelay = 9;

bool RunsOut(std::optional<int>& countdown) {
  if (!countdown || (*countdown)-- > 0) return false;
  countdown.reset();
  return true;
}

void InvalidateBattle() {
  if (HasMapView()) TheMapView().InvalidateMapView();
  if (HasCommandPanel()) InvalidateCommandPanel();
}

// Others are playing a multiplayer game, so it is never paused.
bool IsInOwnBattle() { return GetGameMode() != GameMode::kMultiplayer && IsBattleScreenOpen(); }

// The time up to the switch counts at the old speed.
void SwitchPause() {
  AdvanceGameClock();
  TogglePause(false);
  AdvanceGameClock();
}

}  // namespace

void MainWindow::MainWindowProc(const WindowEvent& event) {
  if (HandleVideoSkipInput(event)) return;
  switch (event.kind) {
    case WindowEvent::Kind::kCloseRequested: return Close();
    case WindowEvent::Kind::kActivated: return Resume();
    case WindowEvent::Kind::kDeactivated: return Suspend();
    case WindowEvent::Kind::kExposed:
      TheDisplay().InvalidateWholeDisplay();
      return InvalidateBattle();
    case WindowEvent::Kind::kTimer: RunRedrawCountdowns(); break;
    default: break;
  }
  TheInterface().HandleInterfaceMessage(event);
}

void MainWindow::Close() {
  SetClosingFlag();
  if (TheNetSession().IsConnecting()) TheNetSession().CancelHostSearch();
  closed_ = true;
}

void MainWindow::Suspend() {
  if (inBackground_ || TheProcess().closingFlag || TheProcess().startingUp) return;
  inBackground_ = true;
  if (IsInOwnBattle() && GetGameSpeed() != GameSpeed::kPaused) {
    pausedByDeactivation_ = true;
    SwitchPause();
  }
  // The others play on, and the player may watch from another window beside this one.
  if (GetGameMode() != GameMode::kMultiplayer) {
    TheDisplay().SetDisplayState({.suspended = true});
    displayRedrawCountdown_.reset();
    viewRedrawCountdown_.reset();
  }
  PauseMusic();
  TheSoundSystem().PauseAllSounds(true);
}

void MainWindow::Resume() {
  if (!std::exchange(inBackground_, false)) return;
  if (TheDisplay().IsDisplaySuspended()) {
    TheDisplay().SetDisplayState({.suspended = false});
    displayRedrawCountdown_ = kRedrawDelay;
  }
  if (GetGameMode() != GameMode::kEditor) ResumeMusic();
  TheSoundSystem().PauseAllSounds(false);
  if (std::exchange(pausedByDeactivation_, false) && IsInOwnBattle()) SwitchPause();
}

void MainWindow::RunRedrawCountdowns() {
  if (RunsOut(displayRedrawCountdown_)) {
    TheDisplay().InvalidateWholeDisplay();
    viewRedrawCountdown_ = kRedrawDelay;
  }
  if (RunsOut(viewRedrawCountdown_)) InvalidateBattle();
}

}  // namespace kv
