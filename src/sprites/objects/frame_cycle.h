// The endless loop of frames of something that stands still.
#pragma once

#include <cstdint>

#include "core/stored_record.h"

namespace kv {

struct FrameCycle {
  bool running = false;  // There is more than one frame.
  int frameCount = 1;
  int nextFrameTime = 0;  // Game time.

  static constexpr FrameCycle Start(int frames, int firstChange) {
    return frames > 1 ? FrameCycle{true, frames, firstChange} : FrameCycle{};
  }
  constexpr bool IsDue(int now) const { return running && now > nextFrameTime; }
  constexpr void Fields(auto& io) {
    io(running, Padding<1>(), As<std::int16_t>(frameCount), nextFrameTime);
  }
};

}  // namespace kv
