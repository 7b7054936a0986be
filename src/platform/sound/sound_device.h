// Where sound goes: a device mixes any number of lines, each fed with samples ahead of time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/sound/eax_room.h"

namespace kv {

// Samples have 16 bits; a frame is one sample of each channel, left first.
struct SoundFormat {
  int channels = 1;  // 1 or 2.
  int framesPerSecond = 44100;
};

// Only sounds that stand in the room get its reverb.
enum class SoundPlacement { kFlat, kInRoom };

// A way of placing sounds in a room.
struct SoundProvider {
  std::string name;
  bool hasReverb = false;
};

// It starts out halted, and must not outlive its device.
class SoundLine {
 public:
  virtual ~SoundLine() = default;

  virtual void Queue(std::span<const std::int16_t> samples) = 0;
  virtual std::int64_t FramesQueued() = 0;
  // Drops what is queued.
  virtual void Clear() = 0;
  // A running line that runs dry goes on as soon as more is queued.
  virtual void SetRunning(bool running) = 0;

  virtual void SetGain(float gain) = 0;        // From 0 to 1.
  virtual void SetBalance(float balance) = 0;  // From -1, left, to 1.
};

class SoundDevice {
 public:
  virtual ~SoundDevice() = default;

  virtual std::unique_ptr<SoundLine> OpenLine(SoundFormat format, SoundPlacement placement) = 0;
  virtual bool IsConnected() const = 0;
  virtual std::vector<SoundProvider> Providers() const = 0;
  virtual void SetReverb(EaxRoom room) = 0;
};

// Nothing is heard, but its lines drain by the platform's clock, so sounds still take their time.
std::unique_ptr<SoundDevice> OpenSilentDevice();

}  // namespace kv
