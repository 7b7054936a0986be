/*
 * Ties the interface to the platform: it loads the definition file, runs the timer and sorts
 * window events into ticks and input. The timer only posts an event, so its work is done in
 * HandleInterfaceMessage, in turn with the input. The free functions deal with suspended play,
 * quitting, stale input and the hiding of half-built screens.
 */
#include "display/interface/interface_system.h"

#include <utility>
#include <vector>

#include "core/game_mode.h"
#include "core/system/process_state.h"
#include "display/display_system.h"

namespace kv {
namespace {

constexpr int kTimerPeriodMs = 50;

}  // namespace

InterfaceSystem::~InterfaceSystem() {
  ThePlatform().StopTimer(timer_);
  // Closing destroys screen objects, which needs a display that still exists.
  if (Component<DisplaySystem>::Exists()) CloseAllScreens();
}

bool InterfaceSystem::LoadInterfaceSystem(std::string_view path, OwnerDrawCallback ownerDraw) {
  if (!Component<DisplaySystem>::Exists()) return Fail(InterfaceError::kNoDisplay, 0);
  if (path.empty()) return Fail(InterfaceError::kNoPath, 0);
  // The stack points at screens of the loaded definitions, so it is emptied before they are read
  // anew. If reading fails, the screens stay closed, while the former timer and draw callback
  // remain.
  CloseAllScreens();
  if (!LoadInterfaceFile(path)) return false;

  ownerDraw_ = std::move(ownerDraw);
  // A second load would otherwise leave two timers running and double the tick rate.
  ThePlatform().StopTimer(timer_);
  timer_ = ThePlatform().StartTimer(kTimerPeriodMs, TimerScope::kMainLoop,
                                    [] { ThePlatform().PostEvent({WindowEvent::Kind::kTimer}); });
  return true;
}

void InterfaceSystem::SetInterfaceTimerCallback(std::function<void()> callback) {
  timerCallback_ = std::move(callback);
}

void InterfaceSystem::RunInterfaceTimerCallback() const {
  if (timerCallback_) timerCallback_();
}

void InterfaceSystem::RequestOwnerDraw(const OwnerDrawRequest& request) const {
  if (ownerDraw_) ownerDraw_(request);
}

void InterfaceSystem::HandleInterfaceMessage(const WindowEvent& event) {
  if (event.kind != WindowEvent::Kind::kTimer) return HandleInput(event);
  // Only ticks are dropped while play rests; input has already been passed on above.
  if (IsPlaySuspended()) return;
  RunInterfaceTimerCallback();
  HandleInterfaceTimer();
}

bool IsPlaySuspended() {
  return TheDisplay().IsDisplaySuspended() && GetGameMode() != GameMode::kMultiplayer;
}

void RequestProgramQuit() {
  // Set before posting, so the flag is already up when the close request is handled.
  SetClosingFlag();
  ThePlatform().PostEvent({WindowEvent::Kind::kCloseRequested});
}

void DrainMessageQueue() {
  using enum WindowEvent::Kind;
  // Kept events are posted back only once the queue is empty; posted inside the loop, they would
  // be polled again without end. From a move, a press, a release and a key, the move and the
  // release remain, in that order.
  std::vector<WindowEvent> kept;
  while (const std::optional<WindowEvent> event = ThePlatform().PollEvent()) {
    const bool strikes = event->kind == kButtonDown || event->kind == kDoubleClick ||
                         event->kind == kKeyDown || event->kind == kCharacter;
    if (!strikes) kept.push_back(*event);
  }
  for (const WindowEvent& event : kept) ThePlatform().PostEvent(event);
}

void BeginScreenChange() {
  TheDisplay().HideMouseCursor();
  // This frame is presented before the lock, while the old screen can still be shown without its
  // cursor.
  TheDisplay().PresentDisplayFrame();
  TheDisplay().LockDisplay(true);
}

void EndScreenChange() {
  constexpr int kSettlingFrames = 3;
  TheDisplay().LockDisplay(false);
  TheDisplay().ShowMouseCursor();
  for (int i = 0; i < kSettlingFrames; ++i) TheDisplay().PresentDisplayFrame();
}

}  // namespace kv
