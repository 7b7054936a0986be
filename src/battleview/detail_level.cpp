/*
 * Averages the rates of ten frames at a time, and in every frame moves the detail level by the
 * latest average. The level rises as detail is dropped.
 */
#include "battleview/detail_level.h"

#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/platform.h"

namespace kv {
namespace {

constexpr int kSamplesPerRate = 10;
constexpr int kFirstFrameMs = 10;
constexpr int kSmoothFrameRate = 12;  // Above it detail comes back, at or below it goes.
constexpr int kDesperateFrameRate = 6;

struct FrameRate {
  std::optional<std::uint32_t> lastFrameTime;
  int samples = 0;
  int sum = 0;
  int rate = 60;
  int detailLevel = detail_level::kFull;
};

FrameRate frames;

}  // namespace

int GetDetailLevel() { return frames.detailLevel; }
int GetFrameRate() { return frames.rate; }

void UpdateDetailLevel() {
  const std::uint32_t now = ThePlatform().Milliseconds();
  // At least 1 ms, since two frames within one millisecond would otherwise divide by zero. The
  // unsigned difference survives the clock's wrap.
  const int ms = frames.lastFrameTime
                     ? std::max<int>(static_cast<int>(now - *frames.lastFrameTime), 1)
                     : kFirstFrameMs;
  frames.lastFrameTime = now;
  frames.sum += 1000 / ms;
  if (++frames.samples == kSamplesPerRate) {
    frames.rate = frames.sum / kSamplesPerRate;
    frames.sum = frames.samples = 0;
  }

  int& level = frames.detailLevel;
  if (frames.rate > kSmoothFrameRate) {
    level = std::max(level - 1, detail_level::kFull);
  } else {
    level = std::min(level + 1, detail_level::kLeast);
    // At 6 or less the level jumps straight to 20; the way back takes twenty frames with the rate
    // above 12.
    if (frames.rate <= kDesperateFrameRate) level = detail_level::kLeast;
  }
}

}  // namespace kv
