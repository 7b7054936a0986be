/*
 * Writes and reads the eight-byte header in front of each chunk's payload and leaves the file at
 * that payload, which the caller must consume or skip before it reads the next header.
 */
#include "scenario/chunk.h"

#include "core/files/binary_file.h"

namespace kv {

bool WriteChunkHeader(BinaryFile& file, FourCc tag, std::size_t payloadSize) {
  return file.WriteRecord(ChunkHeader::ForPayload(tag, payloadSize));
}

bool WriteChunkBytes(BinaryFile& file, FourCc tag, ByteSpan payload) {
  return WriteChunkHeader(file, tag, payload.size()) &&
         file.WriteBinaryFile(payload) == payload.size();
}

std::optional<ChunkHeader> ReadChunkHeader(BinaryFile& file) {
  ChunkHeader header;
  if (!file.ReadRecord(header)) return std::nullopt;
  return header;
}

bool EnterChunk(BinaryFile& file, FourCc tag) {
  const std::int64_t start = file.Position();
  const std::optional<ChunkHeader> header = ReadChunkHeader(file);
  if (header && header->tag == tag) return true;
  std::ignore = file.Seek(start);
  return false;
}

bool SkipChunk(BinaryFile& file, const ChunkHeader& header) {
  // A length below 8 would mean a negative payload and move the file backwards.
  if (header.length < ChunkHeader::kStoredSize) return false;
  // A stored length of 20 passes over 12 bytes, as the header is already behind.
  const std::int64_t end =
      file.Position() + (header.length - std::int64_t{ChunkHeader::kStoredSize});
  return end <= file.GetBinaryFileSize() && file.Seek(end);
}

}  // namespace kv
