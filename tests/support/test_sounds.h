// Sound files for a test, and an ear on what the game plays.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "core/stored_record.h"
#include "platform/headless/headless_platform.h"
#include "platform/sound/openal_device.h"

namespace kv {

// A wave file of a steady tone at half of full scale. Any multiple of 10 ms loops without a step.
Bytes MakeTone(int milliseconds, SoundFormat format = {});

// The loudest sample on each side, from 0 to 1.
struct Heard {
  float left = 0;
  float right = 0;

  bool IsSilent() const { return left < 0.001F && right < 0.001F; }
};

// Stands in for the sound card of the next output that opens, which must outlast its use.
class Listener {
 public:
  explicit Listener(HeadlessPlatform& machine);

  // Both advance the clock, with the timers that run during a wait, or by the given steps, which
  // may run the whole game.
  std::vector<std::int16_t> Record(int milliseconds,
                                   const std::function<void(int milliseconds)>& pass = {});
  // Ignores the first moment, in which a change of volume or place is still fading in.
  Heard Listen(int milliseconds = 100);

  void PullThePlug() { device_->Disconnect(); }

 private:
  HeadlessPlatform& machine_;
  LoopbackDevice* device_;
};

}  // namespace kv
