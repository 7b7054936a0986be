// What the game needs of the machine: a window, input, a clock, sound, folders and settings.
// There are two back ends: SDL, and a headless one with a manual clock for tests.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/machine.h"
#include "platform/settings_store.h"
#include "platform/timers.h"
#include "platform/window_event.h"

namespace kv {

class SoundDevice;

inline constexpr std::string_view kProductTitle = "Kestrava Vorundale III";

enum class PixelFormat { k565, k555 };

// For red, green and blue: the 16-bit brightness at which each 8-bit value is shown.
using GammaRamp = std::array<std::array<std::uint16_t, 256>, 3>;

struct Frame {
  std::span<const std::uint16_t> pixels;  // Row after row, without gaps.
  int width = 0;
  int height = 0;
};

struct Desktop {
  int width = 0;
  int height = 0;
  int bitsPerPixel = 0;
  int refreshRate = 0;
  std::string adapter;
  std::string driver;
  std::array<int, 4> driverVersion{};
};

struct PlatformFolders {
  std::filesystem::path game;
  std::filesystem::path documents;
  std::filesystem::path settings;
  std::filesystem::path scratch;  // Private to this process, and removed when it ends.
};

class Platform {
 public:
  Platform(const Platform&) = delete;
  virtual ~Platform();

  const PlatformFolders& Folders() const { return folders_; }
  SettingsStore& Settings() { return settings_; }
  virtual const MachineFacts& Machine() = 0;

  // False while another copy of the game holds this folder. The claim ends with the process.
  [[nodiscard]] bool ClaimFolder(std::string_view folder);

  // Time. The millisecond clock wraps, so compare its readings with HasReached.
  virtual std::uint32_t Milliseconds() const = 0;
  virtual std::int64_t CalendarMilliseconds() const = 0;
  TimerId StartTimer(int periodMs, TimerScope scope, std::function<void()> work);
  void StopTimer(TimerId id) { timers_.Stop(id); }
  void RunDueTimers() { timers_.RunDue(Milliseconds(), TimerScope::kMainLoop); }
  // Sleeps until the next timer is due or an event comes.
  void Idle();
  // Blocks the game while the picture and the music go on. A loading step waits 0 ms.
  void Wait(int milliseconds);

  // Events.
  std::optional<WindowEvent> PollEvent();
  bool HasEvents() const { return !events_.empty(); }
  // A timer event is not queued while one is waiting.
  void PostEvent(const WindowEvent& event);
  virtual PointerPosition Pointer() const = 0;
  // False from the moment the pointer leaves a windowed game's window until it moves in again.
  bool IsPointerInWindow() const { return pointerInWindow_; }
  virtual RawModifierState Modifiers() const = 0;
  virtual bool IsKeyDown(Key key) const = 0;
  virtual bool IsButtonDown(MouseButton button) const = 0;

  // The window. It is granted as a desktop window when the settings have the value "Windowed".
  virtual std::optional<Desktop> DescribeDesktop() const = 0;
  virtual PixelFormat ScreenFormat() const = 0;
  [[nodiscard]] virtual bool OpenWindow(std::string_view title, int width, int height,
                                        bool windowed) = 0;
  virtual void CloseWindow() = 0;
  [[nodiscard]] virtual bool SetPictureSize(int width, int height) = 0;
  virtual void MoveWindow(int x, int y) = 0;
  virtual void MinimiseWindow() = 0;
  virtual void Present(const Frame& frame) = 0;
  virtual void SetGamma(const GammaRamp& ramp) = 0;  // Takes effect at the next Present.
  virtual void MovePointer(PointerPosition position) = 0;
  virtual void ConfinePointer(bool confined) = 0;  // Lifted while the window has no focus.
  virtual void AllowScreenSaver(bool allowed) = 0;

  // Null where there is none. The game plays through a SoundOutput, which makes do without.
  virtual std::unique_ptr<SoundDevice> OpenSoundDevice() = 0;

  // Also written to standard error. It never blocks where there is no display.
  void ShowMessageBox(std::string_view caption, std::string_view message);

 protected:
  explicit Platform(const std::filesystem::path& gameFolder);

  // Posts what the system has reported since the last call.
  virtual void CollectEvents() = 0;
  virtual void Sleep(int milliseconds, bool wakeOnEvent) = 0;
  virtual void ShowDialog(std::string_view caption, std::string_view message) = 0;

 private:
  PlatformFolders folders_;
  SettingsStore settings_;
  Timers timers_;
  std::deque<WindowEvent> events_;
  bool pointerInWindow_ = true;
  int claimDescriptor_ = -1;
};

Platform& ThePlatform();
// False only in tests that need no platform.
bool IsPlatformInstalled();
void InstallPlatform(std::unique_ptr<Platform> platform);

std::filesystem::path ExecutablePath();

// The arguments behind the bare program name, so that a folder's name cannot act as a switch.
std::string JoinCommandLine(std::span<char* const> arguments);

}  // namespace kv
