/*
 * Holds the two pixel buffers and passes the primary one to the window. A frame is drawn in the
 * back buffer, PresentRect copies the changed areas over, and UpdateWindow presents the result if
 * windowIsStale_ is set. Gamma is applied as a ramp on the platform's side, so the stored pixels
 * keep their values.
 */
#include "display/screen_buffers.h"

#include <algorithm>

namespace kv {
namespace {

constexpr int kGammaStepMs = 40;
constexpr int kFullLevel = 0xFFFF;

// The last gamma option does not dim the picture like the others: it lifts black by a quarter.
constexpr std::uint16_t kLiftingLevel = GammaLevels::ForOption(4).red;

// Normally entry 255 gets the channel's level and entry 0 stays black. The lifted ramp ignores the
// levels and runs from 16383 to 65534.
GammaRamp MakeRamp(GammaLevels levels, bool lifted) {
  const std::array<int, 3> channelLevels{levels.red, levels.green, levels.blue};
  GammaRamp ramp{};
  for (std::size_t channel = 0; channel < ramp.size(); ++channel) {
    for (int i = 0; i <= 255; ++i) {
      ramp[channel][i] =
          static_cast<std::uint16_t>(lifted ? 3 * (i * kFullLevel / 255) / 4 + kFullLevel / 4
                                            : i * channelLevels[channel] / 255);
    }
  }
  return ramp;
}

GammaLevels LevelsBetween(GammaLevels start, GammaLevels end, int step, int steps) {
  const auto between = [&](int from, int to) {
    // The product is formed in 64 bits, since a long fade would exceed 32: 65535 times 32769 steps
    // is already too much.
    return static_cast<std::uint16_t>(from + std::int64_t{step} * (to - from) / steps);
  };
  return {between(start.red, end.red), between(start.green, end.green),
          between(start.blue, end.blue)};
}

bool ShowTheSame(ConstPixelView a, ConstPixelView b) {
  for (int y = 0; y < a.Height(); ++y) {
    if (!std::ranges::equal(a.Row(y), b.Row(y))) return false;
  }
  return true;
}

}  // namespace

void ScreenBuffers::CreateScreenBuffers(Size size, PixelFormat format) {
  back_ = PixelBuffer(size);
  primary_ = PixelBuffer(size);
  format_ = format;
  InvalidateWindow();
}

PixelView ScreenBuffers::GetDisplayPrimarySurface() {
  // Later writes through the view can't be noticed, so handing it out counts as a change.
  InvalidateWindow();
  return primary_.View();
}

PixelView ScreenBuffers::GetDrawSurface() {
  return drawSurface_ == DrawSurface::kPrimary ? GetDisplayPrimarySurface() : back_.View();
}

void ScreenBuffers::PresentRect(const Rect& area) {
  const PixelView source = back_.View().Part(area);
  // Both buffers have the same size, so both parts are cut alike and ShowTheSame can compare them
  // row by row.
  const PixelView target = primary_.View().Part(area);
  // Every frame presents the cursor's area; a still screen should cost the window nothing.
  if (!windowIsStale_ && ShowTheSame(source, target)) return;
  CopyPixels(source, target);
  InvalidateWindow();
}

void ScreenBuffers::UpdateWindow() {
  if (!windowIsStale_ || primary_.Pixels().empty()) return;
  windowIsStale_ = false;
  ThePlatform().Present({primary_.Pixels(), GetDisplayWidth(), GetDisplayHeight()});
}

void ScreenBuffers::SetDisplayGamma(GammaLevels levels, int durationMs) {
  const int steps = durationMs / kGammaStepMs;
  if (steps <= 1) {
    gamma_ = levels;
    ThePlatform().SetGamma(MakeRamp(levels, durationMs == 0 && levels.red == kLiftingLevel));
    InvalidateWindow();
    return;
  }

  // A copy, because each step below overwrites gamma_.
  const GammaLevels start = gamma_;
  for (int step = 1; step <= steps; ++step) {
    SetDisplayGamma(LevelsBetween(start, levels, step, steps));
    UpdateWindow();
    // No wait follows the last step: 400 ms makes 10 steps with 9 waits between them.
    if (step < steps) ThePlatform().Wait(kGammaStepMs);
  }
}

}  // namespace kv
