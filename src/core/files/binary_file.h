// A file of stored records.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/stored_record.h"
#include "platform/files.h"

namespace kv {

// A file opened with FileMode::kReplace takes the old one's place only in CloseBinaryFile, so a
// writer that fails or returns early leaves the old file whole.
class BinaryFile {
 public:
  // False, too, while a file is open.
  [[nodiscard]] bool OpenBinaryFile(std::string_view path, FileMode mode);
  // False when any write has failed.
  [[nodiscard]] bool CloseBinaryFile() { return file_.Close(); }

  // Both return the number of bytes moved.
  std::size_t ReadBinaryFile(std::span<std::uint8_t> into) { return file_.Read(into); }
  std::size_t WriteBinaryFile(ByteSpan bytes) { return file_.Write(bytes); }

  // Also of the file that was open last.
  std::int64_t GetBinaryFileSize() const;

  std::int64_t Position() const { return file_.Position(); }
  [[nodiscard]] bool Seek(std::int64_t position) { return file_.Seek(position); }

  template <class T>
  [[nodiscard]] bool ReadRecord(T& record) {
    std::array<std::uint8_t, StoredSize<T>()> bytes{};
    return ReadBinaryFile(bytes) == bytes.size() && kv::ReadRecord(bytes, record);
  }

  template <class T>
  [[nodiscard]] bool WriteRecord(const T& record) {
    return WriteBinaryFile(kv::WriteRecord(record)) == StoredSize<T>();
  }

 private:
  std::string path_;
  FileHandle file_;
};

}  // namespace kv
