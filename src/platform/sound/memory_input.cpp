#include "platform/sound/memory_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
}

#include <algorithm>
#include <cstdio>
#include <string_view>

namespace kv {

MemoryInput::MemoryInput(std::span<const std::uint8_t> bytes) : bytes_(bytes) {
  constexpr int kBufferSize = 4096;
  io_ = avio_alloc_context(static_cast<std::uint8_t*>(av_malloc(kBufferSize)), kBufferSize, 0, this,
                           Read, nullptr, Seek);
}

MemoryInput::~MemoryInput() {
  av_freep(&io_->buffer);
  avio_context_free(&io_);
}

// Every sound of the game is a wave file. Guessing the container tries each that FFmpeg knows on
// the first bytes, which costs more than decoding a short sound, so a wave is named at once; any
// other file is still guessed, within the list.
const AVInputFormat* MemoryInput::RecogniseContainer(const char* containers) const {
  constexpr std::string_view kRiff = "RIFF";
  constexpr std::string_view kWave = "WAVE";
  constexpr std::size_t kWaveTagAt = 8;
  const auto has = [this](std::size_t at, std::string_view tag) {
    return bytes_.size() >= at + tag.size() &&
           std::equal(tag.begin(), tag.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  };
  if (!has(0, kRiff) || !has(kWaveTagAt, kWave)) return nullptr;
  if (av_match_list("wav", containers, ',') <= 0) return nullptr;
  return av_find_input_format("wav");
}

AVFormatContext* MemoryInput::OpenContainer(const char* containers) {
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* container = avformat_alloc_context();
  container->pb = io_;
  container->format_whitelist = av_strdup(containers);
  if (avformat_open_input(&container, "", RecogniseContainer(containers), nullptr) < 0) {
    return nullptr;
  }
  return container;
}

int MemoryInput::Read(void* self, std::uint8_t* into, int wanted) {
  MemoryInput& file = *static_cast<MemoryInput*>(self);
  const auto count = std::min<std::int64_t>(wanted, std::ssize(file.bytes_) - file.position_);
  if (count <= 0) return AVERROR_EOF;
  std::ranges::copy(file.bytes_.subspan(file.position_, count), into);
  file.position_ += count;
  return static_cast<int>(count);
}

// FFmpeg turns every other kind of seek into one of these two.
std::int64_t MemoryInput::Seek(void* self, std::int64_t offset, int kind) {
  MemoryInput& file = *static_cast<MemoryInput*>(self);
  if (kind == AVSEEK_SIZE) return std::ssize(file.bytes_);
  if (kind != SEEK_SET || offset < 0) return AVERROR(EINVAL);
  return file.position_ = offset;
}

}  // namespace kv
