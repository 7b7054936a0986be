// Music and video files, written with FFmpeg's encoders: MP3 for the soundtrack, and for videos
// VP8 pictures with Vorbis sound in WebM, which the game plays under whatever name it asks for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/sound/wave.h"
#include "core/stored_record.h"

namespace kv::content::sound {

// Empty, with the reason in `failure`, when the encoder is missing.
Bytes EncodeMp3(const Wave& stereo, int bitsPerSecond, std::string& failure);

struct VideoFrame {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;  // Row by row, three bytes a pixel.
};

struct VideoRecipe {
  int width = 640;
  int height = 480;
  int framesPerSecond = 25;
  int frames = 100;
  std::function<VideoFrame(int frame)> paint;
  Wave sound;  // Stereo, at 44100 frames a second.
};

Bytes EncodeVideo(const VideoRecipe& recipe, std::string& failure);

}  // namespace kv::content::sound
