// Turns a video file in memory into pictures of 16-bit pixels, one frame at a time. The content
// decides the format, whatever the file is called; nothing in a file can make it open another
// file or an address. The sound of a video is played from the same bytes by a Playback.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/platform.h"
#include "platform/sound/sound_decoder.h"

namespace kv {

class VideoDecoder {
 public:
  explicit VideoDecoder(SoundImage file);
  VideoDecoder(const VideoDecoder&) = delete;
  ~VideoDecoder();

  // False for a file without one picture that can be shown.
  bool HasPicture() const { return stream_ != nullptr; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int FramePeriodMs() const { return framePeriodMs_; }

  // The next picture, row after row; false at the end, which in a damaged file comes early.
  bool NextFrame(PixelFormat format, std::vector<std::uint16_t>& pixels);
  // Back to the first frame.
  void Rewind();

 private:
  class Stream;

  SoundImage file_;
  std::unique_ptr<Stream> stream_;
  int width_ = 0;
  int height_ = 0;
  int framePeriodMs_ = 40;
};

}  // namespace kv
