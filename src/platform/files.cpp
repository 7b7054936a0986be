/*
 * Turns game paths into real ones and reads, lists, writes and removes files through them. The
 * functions that take a game path go through ResolvePath, which falls back to matching names
 * without regard to case. Reading and writing of content runs through FileHandle, which keeps one
 * descriptor and accepts regular files only. A replacement is written to a sibling whose name
 * carries the writer's process id, and a successful Close renames it over the target. The order
 * open, write, Close therefore matters: a replacement destroyed before Close leaves the target
 * untouched.
 */
#include "platform/files.h"

#include <fcntl.h>
#include <fnmatch.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string_view>
#include <utility>

#include "platform/case_blind.h"
#include "platform/platform.h"

namespace kv {
namespace {

namespace fs = std::filesystem;

bool Exists(const fs::path& path) {
  std::error_code error;
  return fs::exists(path, error);
}

std::vector<std::string> SortedNamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (fs::directory_iterator entry(folder, error), end; !error && entry != end;
       entry.increment(error)) {
    names.push_back(entry->path().filename().string());
  }
  // The plain sort settles names that differ only in case: "A.txt" comes before "a.txt", and the
  // stable sort keeps them so. Without it their order would be that of the directory, which can
  // differ between machines.
  std::ranges::sort(names);
  std::ranges::stable_sort(names, LessNoCase());
  return names;
}

fs::path ResolvePart(const fs::path& folder, const fs::path& part) {
  // The exact spelling wins over other spellings. Failing that, the first match in sorted order is
  // taken, and a part without a match stays as given, so that a new file can be created under that
  // name.
  if (Exists(folder / part)) return folder / part;
  for (const std::string& name : SortedNamesIn(folder)) {
    if (EqualsNoCase(name, part.native())) return folder / name;
  }
  return folder / part;
}

// Only '*' and '?' are wild; a bracket in a player's file name is just a bracket.
bool MatchesPattern(const std::string& name, std::string_view pattern) {
  std::string escaped;
  for (const char letter : pattern) {
    // fnmatch would read a bracket as the start of a character set. The pattern needs no other
    // escape, since ListFolder cuts it after the last slash or backslash.
    if (letter == '[') escaped += '\\';
    escaped += letter;
  }
  return fnmatch(escaped.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

// Repeats a system call until all bytes have moved, the file ends or it fails.
template <class Byte>
std::size_t TransferAll(auto call, int descriptor, std::span<Byte> bytes) {
  // The count of bytes moved is the whole result: a caller sees an end of file or a failure as a
  // count below the size it asked for.
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t count = call(descriptor, bytes.data() + done, bytes.size() - done);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    done += static_cast<std::size_t>(count);
  }
  return done;
}

int OpenFlags(FileMode mode) {
  switch (mode) {
    case FileMode::kRead: return O_RDONLY;
    case FileMode::kReplace: return O_WRONLY | O_CREAT | O_TRUNC;
    case FileMode::kUpdate:
    case FileMode::kAppend: return O_RDWR | O_CREAT;
  }
  return -1;
}

constexpr std::string_view kSiblingMark = ".new-";

fs::path SiblingOf(const fs::path& target, pid_t writer) {
  return target.string() + std::string(kSiblingMark) + std::to_string(writer);
}

// The writer named by a replacement's file name, when the name is the target's and a pid.
std::optional<pid_t> WriterOf(std::string_view name, std::string_view target) {
  // For the target "save.dat", "save.dat.new-123" gives 123, while "save.dat.new-12x" gives
  // nothing because the parse stops before the end. Zero and negative numbers are refused because
  // kill would take them for process groups.
  if (!name.starts_with(target) || !name.substr(target.size()).starts_with(kSiblingMark)) {
    return std::nullopt;
  }
  const std::string_view digits = name.substr(target.size() + kSiblingMark.size());
  pid_t writer = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), writer);
  if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size() ||
      writer <= 0) {
    return std::nullopt;
  }
  return writer;
}

// A process killed while it wrote leaves its replacement behind for good. Only those of processes
// that are gone are removed: another copy of the game may be writing the same file right now, and
// a process of another user that we may not signal is still alive.
void RemoveAbandonedSiblings(const fs::path& target) {
  const std::string name = target.filename().string();
  std::error_code error;
  for (fs::directory_iterator entry(target.parent_path(), error), end; !error && entry != end;
       entry.increment(error)) {
    const std::optional<pid_t> writer = WriterOf(entry->path().filename().native(), name);
    if (!writer || *writer == getpid()) continue;
    // Signal 0 delivers nothing and only asks whether the process exists.
    if (kill(*writer, 0) != 0 && errno == ESRCH) unlink(entry->path().c_str());
  }
}

}  // namespace

fs::path ResolvePath(std::string_view path) {
  std::string text(path);
  std::ranges::replace(text, '\\', '/');
  const fs::path given(text);
  // An absolute path starts at its own root, and joining it to that root yields the path itself,
  // so the same code serves both kinds.
  const fs::path start = given.is_absolute() ? given.root_path() : ThePlatform().Folders().game;
  if (Exists(start / given)) return start / given;

  fs::path resolved = start;
  // Each part is looked up in the folder already resolved, so a wrong case in an early part
  // doesn't hide the later ones.
  for (const fs::path& part : given.relative_path()) resolved = ResolvePart(resolved, part);
  return resolved;
}

std::vector<std::string> ListFolder(std::string_view pattern) {
  // Without a separator find_last_of gives npos, and adding 1 wraps to 0: the whole text is then
  // the pattern and the empty folder part resolves to the game folder. For "Maps\*.txt" the name
  // starts at 5.
  const std::size_t nameStart = pattern.find_last_of("\\/") + 1;
  std::vector<std::string> names = SortedNamesIn(ResolvePath(pattern.substr(0, nameStart)));
  std::erase_if(names, [&](const std::string& name) {
    return !MatchesPattern(name, pattern.substr(nameStart));
  });
  return names;
}

bool MakeFolder(std::string_view path) {
  std::error_code error;
  fs::create_directories(ResolvePath(path), error);
  return !error;
}

bool CanListFolder(std::string_view path) {
  std::error_code error;
  const fs::directory_iterator names(ResolvePath(path), error);
  return !error;
}

// A folder gives false here, as does a file that may not be read, because the handle must open a
// regular file.
bool FileExists(std::string_view path) { return FileHandle(path, FileMode::kRead).IsOpen(); }

bool DeleteFileByName(std::string_view path) { return unlink(ResolvePath(path).c_str()) == 0; }

bool CopyFileOver(std::string_view existingPath, std::string_view newPath) {
  const auto content = ReadWholeFile(existingPath);
  return content && ReplaceFile(newPath, *content);
}

std::optional<std::vector<std::uint8_t>> ReadWholeFile(std::string_view path) {
  FileHandle file(path, FileMode::kRead);
  if (!file.IsOpen()) return std::nullopt;
  std::vector<std::uint8_t> content(static_cast<std::size_t>(file.Length()));
  // A file that shrank after its length was taken, or a failed read, gives nothing rather than
  // part of the content. An empty file gives an empty vector.
  if (file.Read(content) != content.size()) return std::nullopt;
  return content;
}

std::optional<std::string> ReadTextFile(std::string_view path) {
  const auto content = ReadWholeFile(path);
  if (!content) return std::nullopt;
  return std::string(content->begin(), content->end());
}

bool ReplaceFile(std::string_view path, std::span<const std::uint8_t> content) {
  FileHandle file(path, FileMode::kReplace);
  // Close is reached only after a full write. On a short one the destructor removes the sibling.
  return file.IsOpen() && file.Write(content) == content.size() && file.Close();
}

bool ReplaceFile(std::string_view path, std::string_view text) {
  return ReplaceFile(path, BytesOf(text));
}

FileHandle::FileHandle(std::string_view path, FileMode mode) : target_(ResolvePath(path)) {
  const int flags = OpenFlags(mode);
  // An empty path would otherwise resolve to the game folder.
  if (path.empty() || flags < 0) return;
  if (mode == FileMode::kReplace) {
    RemoveAbandonedSiblings(target_);
    sibling_ = SiblingOf(target_, getpid());
  }

  // Without O_NONBLOCK a pipe that stands where a file should be would hang the game.
  constexpr mode_t kPermissions = 0666;
  const fs::path& opened = sibling_.empty() ? target_ : sibling_;
  descriptor_ = open(opened.c_str(), flags | O_CLOEXEC | O_NONBLOCK, kPermissions);
  if (!IsOpen()) return;

  struct stat status {};
  // The check asks the open descriptor, not the path, so it describes the very file that was
  // opened.
  if (fstat(descriptor_, &status) != 0 || !S_ISREG(status.st_mode)) {
    close(std::exchange(descriptor_, -1));
  } else if (mode == FileMode::kAppend) {
    // The position is set once, at opening; a later Seek can move it, and writes then go there.
    Seek(status.st_size);
  }
}

FileHandle::~FileHandle() {
  if (!IsOpen()) return;
  close(descriptor_);
  if (!sibling_.empty()) unlink(sibling_.c_str());
}

// The moved-from handle receives the new one's closed state. In an assignment the parameter
// receives the old file and its destructor closes it.
void FileHandle::Swap(FileHandle& other) noexcept {
  std::swap(descriptor_, other.descriptor_);
  std::swap(writeFailed_, other.writeFailed_);
  target_.swap(other.target_);
  sibling_.swap(other.sibling_);
}

std::size_t FileHandle::Read(std::span<std::uint8_t> into) {
  return TransferAll(read, descriptor_, into);
}

std::size_t FileHandle::Write(std::span<const std::uint8_t> bytes) {
  const std::size_t written = TransferAll(write, descriptor_, bytes);
  // The mark stays set even if later writes succeed, so that Close can't put content with a gap in
  // place.
  if (written != bytes.size()) writeFailed_ = true;
  return written;
}

bool FileHandle::Seek(std::int64_t position) { return lseek(descriptor_, position, SEEK_SET) >= 0; }

std::int64_t FileHandle::Position() const { return lseek(descriptor_, 0, SEEK_CUR); }

std::int64_t FileHandle::Length() const {
  struct stat status {};
  return fstat(descriptor_, &status) == 0 ? status.st_size : 0;
}

bool FileHandle::Close() {
  if (!IsOpen()) return true;
  const bool replaces = !sibling_.empty();
  // The data must reach the disk before the rename, or a crash could leave the target's name on
  // incomplete content.
  bool whole = !writeFailed_ && (!replaces || fsync(descriptor_) == 0);
  // The close stands first in the condition so that it runs even when an earlier step has failed.
  whole = close(std::exchange(descriptor_, -1)) == 0 && whole;
  if (!replaces) return whole;

  if (whole && rename(sibling_.c_str(), target_.c_str()) == 0) return true;
  unlink(sibling_.c_str());
  return false;
}

}  // namespace kv
