/*
 * Starts the program in a scratch home and turns a test's wishes into window events and main loop
 * steps. Input goes through Send, which steps only while events wait, whereas Pass steps until the
 * platform's clock reaches a set time. The step that ends the program also shuts it down, so both
 * loops stop there and the destructor has nothing left to shut down.
 */
#include "support/game_driver.h"

#include <gtest/gtest.h>
#include <png.h>

#include <utility>

#include "app/application.h"
#include "audio/video_player.h"
#include "display/interface/interface_system.h"
#include "display/pixel_format.h"

namespace kv {

using Kind = WindowEvent::Kind;

// With the tests at /src/out/debug/bin/tests this is /src/out/debug, and the repository is /src.
std::filesystem::path BuildFolder() { return ExecutablePath().parent_path().parent_path(); }

std::filesystem::path RepositoryFolder() { return BuildFolder().parent_path().parent_path(); }

GameDriver::GameDriver(const std::filesystem::path& installation) : home_(installation) {}

GameDriver::~GameDriver() {
  if (running_) ShutdownApplication();
}

bool GameDriver::Start(std::string_view commandLine) {
  if (std::exchange(hasRun_, true)) home_.Restart();
  running_ = StartApplication(commandLine);
  // The logo greets every fresh home; tests begin where it leads, so it is skipped as a player
  // would skip it.
  if (running_ && IsAnyVideoPlaying()) Press(Key::kEscape);
  return running_;
}

void GameDriver::Step() {
  running_ = StepMainLoop();
  if (!running_) ShutdownApplication();
}

void GameDriver::Pass(int milliseconds) {
  // The unsigned sum may wrap past the largest 32-bit count, where a plain less-than would stop at
  // once.
  const std::uint32_t end = ThePlatform().Milliseconds() + milliseconds;
  while (running_ && !HasReached(ThePlatform().Milliseconds(), end)) Step();
}

void GameDriver::Send(const WindowEvent& event) {
  home_.Machine().Inject(event);
  while (running_ && ThePlatform().HasEvents()) Step();
}

void GameDriver::MoveTo(Point point) {
  Send({.kind = Kind::kPointerMove, .pointer = {point.x, point.y}});
}

void GameDriver::MoveTo(ControlRef control) {
  const XciControlItem* const item = TheInterface().FindScreenControl(control);
  ASSERT_TRUE(item != nullptr && item->screen->isOpen) << "control " << ToIndex(control.control);
  MoveTo(item->Area().Centre());
}

void GameDriver::Hold(MouseButton button) { Send({.kind = Kind::kButtonDown, .button = button}); }

void GameDriver::Release(MouseButton button) { Send({.kind = Kind::kButtonUp, .button = button}); }

void GameDriver::Wheel(int turns) { Send({.kind = Kind::kWheel, .wheel = turns}); }

void GameDriver::Press(Key key) {
  Send({.kind = Kind::kKeyDown, .key = key});
  Send({.kind = Kind::kKeyUp, .key = key});
}

void GameDriver::Type(std::string_view text) {
  // As unsigned, a byte such as 0xE9 arrives as 233 and not as a negative number.
  for (const unsigned char letter : text) Send({.kind = Kind::kCharacter, .character = letter});
}

std::vector<std::uint16_t> GameDriver::Picture() {
  constexpr int kMoreThanAFrameMs = 50;
  Pass(kMoreThanAFrameMs);
  return Shown().pixels;
}

bool GameDriver::SavePng(const std::filesystem::path& file) {
  std::vector<Rgb> colours;
  // Picture runs once, before the first pixel, so the size read below belongs to the same frame.
  for (const Pixel pixel : Picture()) {
    colours.push_back(UnpackColour(ThePlatform().ScreenFormat(), pixel));
  }
  png_image image{.version = PNG_IMAGE_VERSION,
                  .width = static_cast<png_uint_32>(Shown().width),
                  .height = static_cast<png_uint_32>(Shown().height),
                  .format = PNG_FORMAT_RGB};
  // A row stride of 0 means tightly packed rows, so Rgb must be exactly three bytes: red, green,
  // blue.
  return png_image_write_to_file(&image, file.c_str(), 0, colours.data(), 0, nullptr) != 0;
}

}  // namespace kv
