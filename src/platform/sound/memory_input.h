// Shows FFmpeg a block of memory as a file, and names the containers that the game opens: none
// of them can refer to a further file or an address.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct AVFormatContext;
struct AVInputFormat;
struct AVIOContext;

namespace kv {

// Sound files, and the containers in which videos may come, whatever they are called.
inline constexpr const char* kSoundContainers = "wav,mp3,ogg,flac,matroska,webm,mov,avi,nut";
inline constexpr const char* kVideoContainers = "matroska,webm,mov,avi,nut,ogg,yuv4mpegpipe";

class MemoryInput {
 public:
  explicit MemoryInput(std::span<const std::uint8_t> bytes);
  MemoryInput(const MemoryInput&) = delete;
  ~MemoryInput();

  // Opens the container of the bytes, if it is one of `containers`; null when it is not.
  AVFormatContext* OpenContainer(const char* containers);

 private:
  // Null when the bytes must be guessed.
  const AVInputFormat* RecogniseContainer(const char* containers) const;
  std::optional<std::size_t> AfterId3Tag() const;  // Where the audio starts, after the tag.
  static int Read(void* self, std::uint8_t* into, int wanted);
  static std::int64_t Seek(void* self, std::int64_t offset, int kind);

  std::span<const std::uint8_t> bytes_;
  std::int64_t position_ = 0;
  AVIOContext* io_ = nullptr;
};

}  // namespace kv
