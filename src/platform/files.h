// The one way to the file system. A game path may use backslashes and any letter case; a relative
// one starts in the installation folder.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The real path: each part that exists in some spelling takes that spelling.
std::filesystem::path ResolvePath(std::string_view path);

// The names in a folder that match a pattern such as "Assets\Terrain\*.xcr". They come sorted,
// because indexes follow this order and must agree between machines.
std::vector<std::string> ListFolder(std::string_view pattern);

bool MakeFolder(std::string_view path);
// Whether the folder is there and its names can be read, which a file in its place or a lack of
// rights forbids.
bool CanListFolder(std::string_view path);
bool FileExists(std::string_view path);
bool DeleteFileByName(std::string_view path);
bool CopyFileOver(std::string_view existingPath, std::string_view newPath);

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path);
std::optional<std::string> ReadTextFile(std::string_view path);

// Either the whole of the new content takes the file's place, or the old file stays as it was.
[[nodiscard]] bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> content);
[[nodiscard]] bool ReplaceFile(std::string_view path, std::string_view text);

enum class FileMode : std::int16_t {
  kUpdate,   // Read and write from the start; created when missing.
  kRead,     // Must exist.
  kReplace,  // Written beside the old file, whose place it takes when it is closed.
  kAppend,   // As kUpdate, from the end.
};

// An open regular file.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(std::string_view path, FileMode mode);
  FileHandle(FileHandle&& other) noexcept { Swap(other); }
  FileHandle& operator=(FileHandle other) noexcept {
    Swap(other);
    return *this;
  }
  // A replacement that was never closed is dropped.
  ~FileHandle();

  bool IsOpen() const { return descriptor_ >= 0; }
  std::size_t Read(std::span<std::uint8_t> into);
  std::size_t Write(std::span<const std::uint8_t> bytes);
  bool Seek(std::int64_t position);
  std::int64_t Position() const;
  std::int64_t Length() const;

  // False when any write has failed; a replacement is then dropped.
  [[nodiscard]] bool Close();

 private:
  void Swap(FileHandle& other) noexcept;

  int descriptor_ = -1;
  bool writeFailed_ = false;
  std::filesystem::path target_;
  std::filesystem::path sibling_;  // Empty unless the file is a replacement.
};

inline std::span<const std::uint8_t> BytesOf(std::string_view text) {
  return {static_cast<const std::uint8_t*>(static_cast<const void*>(text.data())), text.size()};
}

}  // namespace kv
