// The whole program on the headless platform, played as a person would: with pointer, keys and
// time.
#pragma once

#include <filesystem>
#include <string_view>

#include "display/interface/control_item.h"
#include "support/scratch_home.h"

namespace kv {

std::filesystem::path BuildFolder();
std::filesystem::path RepositoryFolder();

class GameDriver {
 public:
  explicit GameDriver(const std::filesystem::path& installation = BuildFolder() / "game");
  ~GameDriver();

  ScratchHome& Home() { return home_; }
  const HeadlessPlatform::Window& Shown() { return home_.Machine().Shown(); }

  // After a shutdown it starts again in the same home, as a new process would.
  [[nodiscard]] bool Start(std::string_view commandLine = "vorundale");
  bool IsRunning() const { return running_; }

  // Runs the main loop. If the window closes meanwhile, the program shuts down.
  void Pass(int milliseconds);
  // Each of the rest lets the game handle what it did, without time passing.
  void Send(const WindowEvent& event);

  void MoveTo(Point point);
  void MoveTo(ControlRef control);
  void Hold(MouseButton button = MouseButton::kLeft);
  void Release(MouseButton button = MouseButton::kLeft);
  void Click(auto where, MouseButton button = MouseButton::kLeft) {
    MoveTo(where);
    Hold(button);
    Release(button);
  }
  void Wheel(int turns);
  void Press(Key key);
  void Type(std::string_view text);

  // What the window shows, a frame from now.
  std::vector<std::uint16_t> Picture();
  bool SavePng(const std::filesystem::path& file);

 private:
  void Step();

  ScratchHome home_;
  bool running_ = false;
  bool hasRun_ = false;
};

}  // namespace kv
