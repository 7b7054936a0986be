// Scenario files, map templates and saved games are runs of tagged chunks, back to back.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/four_cc.h"
#include "core/stored_record.h"

namespace kv {

class BinaryFile;

// A reader that knows the tag reads what its format defines; only unknown chunks go by the length.
struct ChunkHeader {
  static constexpr std::size_t kStoredSize = 8;

  FourCc tag;
  std::uint32_t length = kStoredSize;  // Counts this header too.

  static constexpr ChunkHeader ForPayload(FourCc tag, std::size_t payloadSize) {
    return {tag, static_cast<std::uint32_t>(kStoredSize + payloadSize)};
  }
  constexpr void Fields(auto& io) { io(tag, length); }
};
static_assert(HasStoredSize<ChunkHeader>());

// Opens a chunk whose payload the caller writes piece by piece.
[[nodiscard]] bool WriteChunkHeader(BinaryFile& file, FourCc tag, std::size_t payloadSize);
[[nodiscard]] bool WriteChunkBytes(BinaryFile& file, FourCc tag, ByteSpan payload);

// Writes a chunk whose payload is one record, or an array of them.
template <class Record>
[[nodiscard]] bool WriteChunk(BinaryFile& file, FourCc tag, const Record& payload) {
  return WriteChunkBytes(file, tag, WriteRecord(payload));
}

// Nothing at the end of the file.
[[nodiscard]] std::optional<ChunkHeader> ReadChunkHeader(BinaryFile& file);

// Moves on to the payload when the next chunk has this tag, and otherwise stays where it was.
[[nodiscard]] bool EnterChunk(BinaryFile& file, FourCc tag);

// Passes over the payload of the chunk whose header was just read. False for an impossible length.
[[nodiscard]] bool SkipChunk(BinaryFile& file, const ChunkHeader& header);

}  // namespace kv
