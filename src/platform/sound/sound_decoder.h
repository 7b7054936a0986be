// Turns a sound file in memory into samples, a piece at a time. The content decides the format
// (wave, MP3, Ogg or FLAC); nothing in a file can make it open another file or an address.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/sound/sound_device.h"

namespace kv {

// A whole file, kept alive by whoever still plays it.
using SoundImage = std::shared_ptr<const std::vector<std::uint8_t>>;

class SoundDecoder {
 public:
  explicit SoundDecoder(SoundImage image);
  ~SoundDecoder();

  // False for a file from which not one sample can be had.
  bool HasSound() const { return !opening_.empty(); }
  SoundFormat Format() const { return format_; }

  // Appends the next piece; false at the end, which in a damaged file comes early.
  bool Read(std::vector<std::int16_t>& samples);
  void Rewind();

 private:
  class Stream;

  void DecodeOpening();

  SoundImage image_;
  SoundFormat format_;
  // The first piece. Most effects fit in it, and are then never decoded again.
  std::vector<std::int16_t> opening_;
  bool pastOpening_ = false;
  std::unique_ptr<Stream> rest_;
};

}  // namespace kv
