// The whole game on the headless platform, in a home of its own, for the benchmarks that play a
// battle. Its clock is manual: a wait of the game advances it and costs no real time, so whatever a
// benchmark times with the real clock leaves the game's fixed waits out by itself.
#pragma once

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/application.h"
#include "app/main_loop.h"
#include "audio/video_player.h"
#include "core/system/log_file.h"
#include "core/system/process_state.h"
#include "platform/headless/headless_platform.h"
#include "platform/timers.h"

namespace kv {

class HeadlessGame {
 public:
  HeadlessGame() {
    std::string name = std::filesystem::temp_directory_path() / "vorundale-bench-XXXXXX";
    if (mkdtemp(name.data()) != nullptr) root_ = name;
    setenv("HOME", (root_ / "home").c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
    unsetenv("XDG_DOCUMENTS_DIR");
  }
  HeadlessGame(const HeadlessGame&) = delete;
  ~HeadlessGame() {
    Stop();
    InstallPlatform(nullptr);
    if (!root_.empty()) std::filesystem::remove_all(root_);
  }

  // A fresh start in the same home, as a new process would make, past the logo.
  [[nodiscard]] bool Start(std::string_view commandLine = "vorundale") {
    Stop();
    TheStartupLog() = {};
    ResetProcessState();
    auto platform =
        std::make_unique<HeadlessPlatform>(ExecutablePath().parent_path().parent_path() / "game");
    machine_ = platform.get();
    InstallPlatform(std::move(platform));
    running_ = StartApplication(commandLine);
    if (running_ && IsAnyVideoPlaying()) {
      Send({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kEscape});
      Send({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kEscape});
    }
    return running_;
  }

  void Stop() {
    if (running_) ShutdownApplication();
    running_ = false;
  }

  HeadlessPlatform& Machine() { return *machine_; }

  // Runs the main loop, drawing included, for that much of the game's time.
  void Pass(int milliseconds) {
    const std::uint32_t end = ThePlatform().Milliseconds() + milliseconds;
    while (running_ && !HasReached(ThePlatform().Milliseconds(), end)) Step();
  }

 private:
  void Step() {
    running_ = StepMainLoop();
    if (!running_) ShutdownApplication();
  }
  void Send(const WindowEvent& event) {
    machine_->Inject(event);
    while (running_ && ThePlatform().HasEvents()) Step();
  }

  std::filesystem::path root_;
  HeadlessPlatform* machine_ = nullptr;
  bool running_ = false;
};

}  // namespace kv
