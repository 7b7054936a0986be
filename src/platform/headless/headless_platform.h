// A platform without window or real time. Input is injected, and a wait just advances the clock,
// so that any run can be repeated exactly.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/sound_device.h"

namespace kv {

class HeadlessPlatform final : public Platform {
 public:
  // The machine that is pretended, for a test to arrange before the game starts.
  struct Pretence {
    MachineFacts machine{.processorMhz = 3000, .totalMemory = 1 << 30, .systemName = "Headless"};
    std::optional<Desktop> desktop = Desktop{1920, 1200, 32, 60, "Headless", "none"};
    PixelFormat format = PixelFormat::k565;
    std::unique_ptr<SoundDevice> soundDevice;  // Goes to the first who opens one.
  };

  // What a player would have seen.
  struct Window {
    bool open = false;
    bool pointerConfined = false;
    int width = 0;
    int height = 0;
    int framesPresented = 0;
    std::vector<std::uint16_t> pixels;
    GammaRamp gamma{};
    std::vector<std::string> messages;
  };

  explicit HeadlessPlatform(const std::filesystem::path& gameFolder) : Platform(gameFolder) {}

  Pretence& Pretend() { return pretence_; }
  const Window& Shown() const { return window_; }
  void AdvanceClock(std::uint32_t milliseconds) { now_ += milliseconds; }

  // Queues the event as the window would, with the keys now held and the pointer's position.
  void Inject(WindowEvent event);

  const MachineFacts& Machine() override { return pretence_.machine; }
  std::uint32_t Milliseconds() const override { return now_; }
  std::int64_t CalendarMilliseconds() const override { return kCalendarStart + now_; }
  PointerPosition Pointer() const override { return pointer_; }
  RawModifierState Modifiers() const override;
  bool IsKeyDown(Key key) const override { return keysDown_[static_cast<std::size_t>(key)]; }
  bool IsButtonDown(MouseButton button) const override {
    return buttonsDown_[static_cast<std::size_t>(button)];
  }

  std::optional<Desktop> DescribeDesktop() const override { return pretence_.desktop; }
  PixelFormat ScreenFormat() const override { return pretence_.format; }
  bool OpenWindow(std::string_view title, int width, int height, bool windowed) override;
  void CloseWindow() override { window_.open = false; }
  bool SetPictureSize(int width, int height) override;
  void MoveWindow(int, int) override {}
  void MinimiseWindow() override {}
  void Present(const Frame& frame) override;
  void SetGamma(const GammaRamp& ramp) override { window_.gamma = ramp; }
  void MovePointer(PointerPosition position) override { pointer_ = position; }
  void ConfinePointer(bool confined) override { window_.pointerConfined = confined; }
  void AllowScreenSaver(bool) override {}

  std::unique_ptr<SoundDevice> OpenSoundDevice() override {
    return std::move(pretence_.soundDevice);
  }

 private:
  static constexpr std::int64_t kCalendarStart = 1'700'000'000'000;

  void CollectEvents() override {}
  void Sleep(int milliseconds, bool) override { AdvanceClock(milliseconds); }
  void ShowDialog(std::string_view, std::string_view message) override {
    window_.messages.emplace_back(message);
  }

  Pretence pretence_;
  Window window_;
  std::uint32_t now_ = 0;
  PointerPosition pointer_;
  std::bitset<static_cast<std::size_t>(Key::kCount)> keysDown_;
  std::bitset<2> buttonsDown_;
};

}  // namespace kv
