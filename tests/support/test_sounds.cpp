/*
 * Writes sine tones as 16-bit wave files, and measures what the game mixes. A Listener lends the
 * machine a loopback device, so it must exist before the output opens. Record then takes turns
 * between rendering a short step and letting the same time pass.
 */
#include "support/test_sounds.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "core/four_cc.h"

namespace kv {
namespace {

constexpr float kFullScale = 32768;

struct WaveHeader {
  SoundFormat format;
  int dataBytes = 0;

  void Write(ByteWriter& file) const {
    // The bytes between the RIFF size field and the samples: 4 for WAVE, 8 + 16 for the format
    // chunk and 8 for the data chunk's head.
    constexpr int kRestOfHeader = 36;
    constexpr int kFormatBytes = 16;
    constexpr std::int16_t kPcm = 1;
    constexpr std::int16_t kBits = 16;
    const auto frameBytes = static_cast<std::int16_t>(format.channels * kBits / 8);
    // Each field is written at the width of its own type, so the casts below are part of the
    // layout.
    const auto write = [&](const auto&... fields) { (file.Write(fields), ...); };
    write("RIFF"_cc, kRestOfHeader + dataBytes, "WAVE"_cc, "fmt "_cc, kFormatBytes, kPcm,
          static_cast<std::int16_t>(format.channels), format.framesPerSecond,
          format.framesPerSecond * frameBytes, frameBytes, kBits, "data"_cc, dataBytes);
  }
};

}  // namespace

Bytes MakeTone(int milliseconds, SoundFormat format) {
  // In 10 ms this makes four whole turns, so the end meets the start.
  constexpr double kPitch = 400;
  const int frames = format.framesPerSecond * milliseconds / 1000;
  ByteWriter file;
  WaveHeader{format, frames * format.channels * 2}.Write(file);
  for (int frame = 0; frame < frames; ++frame) {
    const double wave = std::sin(2 * std::numbers::pi * kPitch * frame / format.framesPerSecond);
    for (int side = 0; side < format.channels; ++side) {
      // Half scale peaks at 16384; full scale would reach 32768, one more than the type holds.
      file.Write(static_cast<std::int16_t>(wave * kFullScale / 2));
    }
  }
  return file.Written();
}

Listener::Listener(HeadlessPlatform& machine) : machine_(machine) {
  std::unique_ptr<LoopbackDevice> device = OpenLoopbackDevice();
  device_ = device.get();
  machine.Pretend().soundDevice = std::move(device);
}

std::vector<std::int16_t> Listener::Record(int milliseconds,
                                           const std::function<void(int milliseconds)>& pass) {
  constexpr int kStepMs = 10;
  constexpr std::size_t kStepSamples =
      kMixFormat.channels * kMixFormat.framesPerSecond * kStepMs / 1000;
  // Whole steps only: 25 ms records 20.
  std::vector<std::int16_t> mix(milliseconds / kStepMs * kStepSamples);
  for (std::size_t done = 0; done < mix.size(); done += kStepSamples) {
    device_->Render(std::span(mix).subspan(done, kStepSamples));
    pass ? pass(kStepMs) : machine_.Wait(kStepMs);
  }
  return mix;
}

Heard Listener::Listen(int milliseconds) {
  constexpr int kSettlingMs = 30;
  Record(kSettlingMs);
  // Settling counts towards the time asked for: 100 ms measures the last 70, and less than 40
  // measures nothing.
  const std::vector<std::int16_t> mix = Record(milliseconds - kSettlingMs);
  Heard heard;
  for (std::size_t i = 0; i < mix.size(); i += 2) {
    heard.left = std::max(heard.left, std::abs(mix[i]) / kFullScale);
    heard.right = std::max(heard.right, std::abs(mix[i + 1]) / kFullScale);
  }
  return heard;
}

}  // namespace kv
