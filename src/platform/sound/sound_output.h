// Sound files playing on the machine's sound device. Without one, or when it goes away, they play
// on in silence and end when they would have. All of this belongs to the main thread.
#pragma once

#include <memory>
#include <vector>

#include "platform/sound/sound_decoder.h"
#include "platform/sound/sound_device.h"

namespace kv {

class Playback;

class SoundOutput {
 public:
  SoundOutput();
  SoundOutput(const SoundOutput&) = delete;

  // Decodes ahead for all that is playing. Sound breaks off after two seconds without a call.
  void Serve();

  std::vector<SoundProvider> Providers() const { return device_->Providers(); }
  void SetReverb(EaxRoom room) { device_->SetReverb(room); }

 private:
  friend class Playback;

  void FallSilent();

  std::unique_ptr<SoundDevice> device_;
  std::vector<Playback*> playbacks_;
};

// One file, ready to be played any number of times. A file without sound ends as it starts.
class Playback {
 public:
  static constexpr int kLoudest = 127;
  static constexpr int kForEver = -1;

  Playback(std::shared_ptr<SoundOutput> output, SoundImage image,
           SoundPlacement placement = SoundPlacement::kFlat);
  Playback(const Playback&) = delete;
  ~Playback();

  bool HasSound() const { return decoder_.HasSound(); }

  // How often each start plays it; once unless set.
  void SetLoopCount(int count) { loopCount_ = count; }
  // From the beginning, even when it is playing.
  void Start();
  // Resuming what has ended plays nothing.
  void SetPaused(bool paused);
  void End();
  // Also before the first start, but not during a pause.
  bool IsFinished() const { return playsLeft_ == 0 && line_->FramesQueued() == 0; }

  // Cut to 0..kLoudest.
  void SetVolume(int volume);
  int Volume() const { return volume_; }
  // From -1, left, to 1.
  void SetBalance(float balance);

 private:
  friend class SoundOutput;

  void DecodeAhead();

  std::shared_ptr<SoundOutput> output_;
  SoundDecoder decoder_;
  std::unique_ptr<SoundLine> line_;
  int loopCount_ = 1;
  int playsLeft_ = 0;  // That are not yet wholly decoded.
  int volume_ = kLoudest;
  bool paused_ = false;
};

}  // namespace kv
