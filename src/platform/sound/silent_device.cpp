/*
 * Plays nothing, but lets each line's queue run down at the pace at which real sound would play.
 * Code that waits for a queue to empty therefore keeps its timing. The lines have no thread or
 * timer: the queue is brought up to date from the platform's clock when a line is used.
 */
#include <algorithm>
#include <utility>

#include "platform/platform.h"
#include "platform/sound/sound_device.h"

namespace kv {
namespace {

class SilentLine final : public SoundLine {
 public:
  explicit SilentLine(SoundFormat format) : format_(format) {}

  void Queue(std::span<const std::int16_t> samples) override {
    Drain();
    queued_ += std::ssize(samples) / format_.channels * kPartsOfFrame;
  }
  std::int64_t FramesQueued() override {
    Drain();
    // Rounded up, so that zero means truly empty: a single thousandth left still counts as a
    // frame.
    return (queued_ + kPartsOfFrame - 1) / kPartsOfFrame;
  }
  void Clear() override { queued_ = 0; }
  void SetRunning(bool running) override {
    // The time up to now must be settled under the old state, before the flag changes.
    Drain();
    running_ = running;
  }
  void SetGain(float) override {}
  void SetBalance(float) override {}

 private:
  // The queue is counted in thousandths of a frame, of which a millisecond holds a whole number.
  static constexpr std::int64_t kPartsOfFrame = 1000;

  void Drain() {
    const std::uint32_t now = ThePlatform().Milliseconds();
    // The unsigned difference survives a wrap of the clock: from 0xFFFFFFFE to 3 is 5. The time is
    // also moved on while paused, so a pause is never drained afterwards.
    const std::int64_t elapsed = now - std::exchange(drainedAt_, now);
    // Milliseconds times frames per second are thousandths of a frame: 10 at 44100 give 441000, or
    // 441 frames.
    if (running_) queued_ -= std::min(queued_, elapsed * format_.framesPerSecond);
  }

  SoundFormat format_;
  std::int64_t queued_ = 0;
  std::uint32_t drainedAt_ = 0;
  bool running_ = false;
};

class SilentDevice final : public SoundDevice {
 public:
  std::unique_ptr<SoundLine> OpenLine(SoundFormat format, SoundPlacement) override {
    return std::make_unique<SilentLine>(format);
  }
  bool IsConnected() const override { return true; }
  std::vector<SoundProvider> Providers() const override { return {}; }
  void SetReverb(EaxRoom) override {}
};

}  // namespace

std::unique_ptr<SoundDevice> OpenSilentDevice() { return std::make_unique<SilentDevice>(); }

}  // namespace kv
