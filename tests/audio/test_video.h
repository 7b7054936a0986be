// A short video for a test, written with FFmpeg's own muxer: plain pictures of one colour each,
// and a steady tone beside them when it has sound.
#pragma once

#include <cstdint>
#include <functional>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "display/rgb.h"

namespace kv {

struct TestVideo {
  Size size{32, 24};
  int frames = 10;
  int framesPerSecond = 25;
  std::function<Rgb(int frame)> colourOf = [](int) { return Rgb{255, 255, 255}; };
  bool withSound = false;
};

Bytes MakeTestVideo(const TestVideo& video);

}  // namespace kv
