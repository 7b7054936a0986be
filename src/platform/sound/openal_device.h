// Sound devices on OpenAL Soft. Only one may be open at a time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/sound/sound_device.h"

namespace kv {

inline constexpr SoundFormat kMixFormat{2, 44100};

// Null on a machine without a sound card.
std::unique_ptr<SoundDevice> OpenSoundCard();

// Mixes into memory, and only when it is asked to: for listening to the game from a program.
class LoopbackDevice : public SoundDevice {
 public:
  // The next stretch of the mix, in kMixFormat.
  virtual void Render(std::span<std::int16_t> samples) = 0;
  // As if the plug were pulled.
  virtual void Disconnect() = 0;
};

std::unique_ptr<LoopbackDevice> OpenLoopbackDevice();

}  // namespace kv
