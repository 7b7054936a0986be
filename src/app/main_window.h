// What the application itself does about the window: closing it, and resting while it is in the
// background. A network game goes on there, and keeps its picture. All input goes on to the
// interface.
#pragma once

#include <optional>

#include "platform/window_event.h"

namespace kv {

class MainWindow {
 public:
  void MainWindowProc(const WindowEvent& event);
  bool IsClosed() const { return closed_; }
  bool IsInForeground() const { return !inBackground_; }

 private:
  void Close();
  void Suspend();
  void Resume();
  void RunRedrawCountdowns();

  bool closed_ = false;
  bool inBackground_ = false;
  bool pausedByDeactivation_ = false;
  // In timer events.
  std::optional<int> displayRedrawCountdown_;
  std::optional<int> viewRedrawCountdown_;
};

}  // namespace kv
