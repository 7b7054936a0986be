// The one object through which every screen is shown. It is built in layers:
//
//   InterfaceTables    what the definition file holds
//   InterfaceScreens   the stack of open screens, and the pointer layer beneath them
//   InterfaceControls  what a screen's code asks of its controls
//   InterfaceInput     what the player does to them
#pragma once

#include <functional>
#include <string_view>

#include "core/component.h"
#include "display/interface/interface_input.h"
#include "platform/timers.h"

namespace kv {

class InterfaceSystem : public InterfaceInput {
 public:
  InterfaceSystem() = default;
  ~InterfaceSystem();

  // Needs the display, and starts the 50 ms timer.
  [[nodiscard]] bool LoadInterfaceSystem(std::string_view path, OwnerDrawCallback ownerDraw);

  // Runs on every timer tick, before the screens get their timer events.
  void SetInterfaceTimerCallback(std::function<void()> callback);

  // The window procedure hands every event here.
  void HandleInterfaceMessage(const WindowEvent& event);

  void RequestOwnerDraw(const OwnerDrawRequest& request) const;

 private:
  void RunInterfaceTimerCallback() const;

  OwnerDrawCallback ownerDraw_;
  std::function<void()> timerCallback_;
  TimerId timer_ = TimerId::kNone;
};

inline InterfaceSystem& TheInterface() { return Component<InterfaceSystem>::Get(); }

// While the window is in the background everything rests, except a game that others are playing.
bool IsPlaySuspended();

void RequestProgramQuit();

// Drops the presses and keys that are waiting, so that what was meant for one screen does not
// strike the next.
void DrainMessageQueue();

// Code that builds a screen brackets its work with these, so that no half-built screen is shown.
void BeginScreenChange();
void EndScreenChange();

class ScreenChange {
 public:
  ScreenChange() { BeginScreenChange(); }
  ScreenChange(const ScreenChange&) = delete;
  ~ScreenChange() { EndScreenChange(); }
};

}  // namespace kv
