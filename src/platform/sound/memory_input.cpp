#include "platform/sound/memory_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/avstring.h>
}

#include <algorithm>
#include <cstdio>
#include <optional>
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

// The game's sounds are wave files and its music is MP3 behind a tag. Guessing the container
// tries each that FFmpeg knows on the bytes, which costs more than decoding a short sound, so these
// two are named at once when their first bytes leave no doubt. Any other file is still guessed,
// within the list.
const AVInputFormat* MemoryInput::RecogniseContainer(const char* containers) const {
  const auto has = [this](std::size_t at, std::string_view tag) {
    return bytes_.size() >= at + tag.size() &&
           std::equal(tag.begin(), tag.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(at));
  };
  const char* name = nullptr;
  if (has(0, "RIFF") && has(8, "WAVE")) {
    name = "wav";
  } else if (std::optional<std::size_t> audio = AfterId3Tag()) {
    // An MPEG audio frame starts with eleven set bits.
    constexpr std::uint8_t kSyncHigh = 0xFF;
    constexpr std::uint8_t kSyncLow = 0xE0;
    if (*audio + 1 < bytes_.size() && bytes_[*audio] == kSyncHigh &&
        (bytes_[*audio + 1] & kSyncLow) == kSyncLow) {
      name = "mp3";
    }
  }
  if (name == nullptr || av_match_list(name, containers, ',') <= 0) return nullptr;
  return av_find_input_format(name);
}

// The tag's header is "ID3", two bytes of version and one of flags, and then its length in four
// bytes of seven bits each; a footer adds ten more.
std::optional<std::size_t> MemoryInput::AfterId3Tag() const {
  constexpr std::size_t kHeaderSize = 10;
  constexpr std::uint8_t kFooterFlag = 0x10;
  if (bytes_.size() < kHeaderSize || bytes_[0] != 'I' || bytes_[1] != 'D' || bytes_[2] != '3') {
    return std::nullopt;
  }
  std::size_t length = 0;
  for (std::size_t i = 6; i < kHeaderSize; ++i) {
    if ((bytes_[i] & 0x80) != 0) return std::nullopt;
    length = length << 7 | bytes_[i];
  }
  const std::size_t footer = (bytes_[5] & kFooterFlag) != 0 ? kHeaderSize : 0;
  return kHeaderSize + length + footer;
}

AVFormatContext* MemoryInput::OpenContainer(const char* containers) {
  av_log_set_level(AV_LOG_QUIET);
  AVFormatContext* container = avformat_alloc_context();
  container->pb = io_;
  container->format_whitelist = av_strdup(containers);
  const AVInputFormat* const known = RecogniseContainer(containers);
  // FFmpeg also looks at the first packets for some other codec in disguise, trying every
  // container on them as well; a container that was recognised needs no such second look.
  constexpr std::int64_t kLeastProbe = 32;
  if (known != nullptr) container->probesize = kLeastProbe;
  if (avformat_open_input(&container, "", known, nullptr) < 0) return nullptr;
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
