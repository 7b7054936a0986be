/*
 * Keeps the line of each playback filled with decoded samples. A Playback enters itself in the
 * output's list for as long as it lives. Serve first replaces a lost device with the silent one,
 * then lets each listed playback decode until its line is two seconds ahead or no plays are left.
 */
#include "platform/sound/sound_output.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"

namespace kv {
namespace {

constexpr int kSecondsAhead = 2;
constexpr int kPiecesPerSecond = 4;

}  // namespace

SoundOutput::SoundOutput() : device_(ThePlatform().OpenSoundDevice()) {
  if (!device_) device_ = OpenSilentDevice();
}

void SoundOutput::Serve() {
  if (!device_->IsConnected()) FallSilent();
  for (Playback* const playback : playbacks_) playback->DecodeAhead();
}

// What was queued on the lost device is skipped.
void SoundOutput::FallSilent() {
  std::unique_ptr<SoundDevice> silent = OpenSilentDevice();
  for (Playback* const playback : playbacks_) {
    playback->line_ = silent->OpenLine(playback->decoder_.Format(), SoundPlacement::kFlat);
    playback->line_->SetRunning(!playback->paused_);
  }
  // The old device goes only after its lines have been replaced, because a line must not outlive
  // its device.
  device_ = std::move(silent);
}

Playback::Playback(std::shared_ptr<SoundOutput> output, SoundImage image, SoundPlacement placement)
    : output_(std::move(output)),
      decoder_(std::move(image)),
      line_(output_->device_->OpenLine(decoder_.Format(), placement)) {
  output_->playbacks_.push_back(this);
}

Playback::~Playback() { std::erase(output_->playbacks_, this); }

void Playback::Start() {
  End();
  // A soundless file that loops for ever would otherwise keep DecodeAhead rewinding without end.
  if (!HasSound()) return;
  decoder_.Rewind();
  playsLeft_ = loopCount_;
  SetPaused(false);
  DecodeAhead();
}

void Playback::SetPaused(bool paused) {
  paused_ = paused;
  line_->SetRunning(!paused);
}

void Playback::End() {
  playsLeft_ = 0;
  line_->Clear();
}

void Playback::SetVolume(int volume) {
  volume_ = std::clamp(volume, 0, kLoudest);
  line_->SetGain(static_cast<float>(volume_) / kLoudest);
}

void Playback::SetBalance(float balance) { line_->SetBalance(std::clamp(balance, -1.0F, 1.0F)); }

// A loop's next round is joined on before the line sees it, so that there is no gap.
void Playback::DecodeAhead() {
  const SoundFormat format = decoder_.Format();
  // A quarter of a second: stereo at 44100 gives 2 * 44100 / 4 = 22050 samples.
  const int pieceSamples = format.channels * format.framesPerSecond / kPiecesPerSecond;
  while (playsLeft_ != 0 && line_->FramesQueued() < kSecondsAhead * format.framesPerSecond) {
    std::vector<std::int16_t> piece;
    while (playsLeft_ != 0 && std::ssize(piece) < pieceSamples) {
      if (decoder_.Read(piece)) continue;
      // Only a positive count goes down, so kForEver stays at -1 and the loop never meets zero.
      if (playsLeft_ > 0) --playsLeft_;
      if (playsLeft_ != 0) decoder_.Rewind();
    }
    if (!piece.empty()) line_->Queue(piece);
  }
}

}  // namespace kv
