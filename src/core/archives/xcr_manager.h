// The mounted resource archives, through which every loader reads. An archive is named by the path
// it was mounted with or, where the mount allowed it, by its bare name; there is no search across
// archives. All names compare without regard to case.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/archives/archive_format.h"
#include "core/component.h"
#include "platform/files.h"

namespace kv {

enum class XcrError {
  kReadPastEnd = -2,
  kNone = 0,
  kCannotOpen = 3001,
  kNoFreeSlot = 3007,
  kDamagedDirectory = 3008,  // The detail is the record's number from 1, or 0 for the header.
  kWrongMagic = 3009,
  kBadSeekOrigin = 3012,
  kNoSuchEntry = 3013,
  kNotReady = 3014,
  kChecksumMismatch = 3015,
  kWriteFailed = 3016,
  kAlreadyMounted = 3017,
};

// Every operation takes kNone, and any other number that is not in use, and fails cleanly.
enum class ArchiveId : int { kNone = -1 };
enum class EntryId : int { kNone = -1 };

// From the end, a positive distance counts backwards.
enum class SeekOrigin { kStart, kCurrent, kEnd };

struct MountOptions {
  bool findableByBareName = false;
  bool mayUseLastSlot = false;  // Kept free, so that an archive can always be rewritten.
};

struct NewEntryOptions {
  std::int32_t kind = 0;
  bool verify = true;
  bool scrambled = true;
};

struct XcrEntryChange {
  std::string name;
  std::optional<Bytes> content;  // Nothing removes the entry, if there is one.
};

class XcrManager {
 public:
  static constexpr int kMaxArchives = 128;
  static constexpr int kMaxOpenEntries = 128;

  // What ReadXcrEntry gives in place of a count.
  static constexpr int kEntryNotOpen = -1;
  static constexpr int kReadPastEnd = -2;

  void InitXcrManager();
  void CloseAllXcrArchives();

  ArchiveId OpenXcrArchive(std::string_view path, MountOptions options = {});
  // Closing an archive closes its open entries.
  bool CloseXcrArchive(std::string_view archive);
  void CloseXcrArchiveByIndex(ArchiveId archive);

  // Accepts an entry's source path as well as its name.
  bool HasXcrEntry(std::string_view archive, std::string_view name);
  std::optional<int> GetXcrEntrySizeByName(std::string_view archive, std::string_view name);
  std::optional<int> GetXcrEntryCount(ArchiveId archive);
  std::optional<std::string> GetXcrEntryName(ArchiveId archive, int index);

  EntryId OpenXcrEntry(std::string_view archive, std::string_view name);
  EntryId OpenXcrEntryInArchive(ArchiveId archive, std::string_view name);
  void CloseXcrEntry(EntryId entry);
  std::optional<int> GetXcrEntrySize(EntryId entry);
  bool VerifyXcrEntry(EntryId entry);
  // Reads all that is asked or nothing, and then leaves zeros.
  int ReadXcrEntry(EntryId entry, std::span<std::uint8_t> into);
  // The new position, counted from the start of the archive file.
  std::optional<std::int64_t> SeekXcrEntry(EntryId entry, int distance, SeekOrigin origin);

  // An entry's whole content, if it matches its checksum.
  std::optional<Bytes> ReadWholeEntry(std::string_view archive, std::string_view name);
  std::optional<Bytes> ReadWholeEntry(ArchiveId archive, std::string_view name);

  // Both need an archive that exists and is not mounted, and leave it whole when they fail. Adding
  // replaces only an entry made from the same source path; a namesake from elsewhere stays.
  [[nodiscard]] bool AddXcrEntry(std::string_view archivePath, std::string_view sourcePath,
                                 NewEntryOptions options = {});
  [[nodiscard]] bool RemoveXcrEntry(std::string_view archivePath, std::string_view name);
  // Likewise, but by name, and either all of the changes are made or none is.
  [[nodiscard]] bool ChangeXcrEntries(std::string_view archivePath,
                                      const std::vector<XcrEntryChange>& changes);

  // Success does not clear them.
  XcrError GetXcrLastError() const { return lastError_; }
  int GetXcrErrorDetail() const { return errorDetail_; }

 private:
  struct XcrArchiveSlot {
    std::string path;
    std::string bareName;  // Empty unless it is findable by it.
    std::vector<XcrDirectoryEntry> directory;

    const XcrDirectoryEntry* FindEntry(std::string_view name) const;
  };

  struct XcrEntryHandle {
    ArchiveId archive;
    const XcrDirectoryEntry* record;
    FileHandle file;
    std::int64_t position;  // In the archive file. A seek may leave it outside the entry.
  };

  using Edit = std::function<bool(std::vector<XcrStoredEntry>&)>;

  // Records the error and gives the caller's failure result.
  template <class Result = bool>
  Result Fail(XcrError error, Result result = {}) {
    lastError_ = error;
    return result;
  }

  ArchiveId MatchArchive(std::string_view name) const;
  ArchiveId RequireArchive(std::string_view name);
  const XcrArchiveSlot* Slot(ArchiveId archive) const;
  XcrEntryHandle* RequireEntry(EntryId entry);
  std::optional<std::vector<XcrDirectoryEntry>> ReadDirectory(std::string_view path);
  std::optional<std::vector<XcrStoredEntry>> ReadStoredEntries(std::string_view path);
  bool Rewrite(std::string_view path, const Edit& edit);

  std::recursive_mutex mutex_;
  bool ready_ = false;
  XcrError lastError_ = XcrError::kNone;
  int errorDetail_ = 0;
  std::array<std::optional<XcrArchiveSlot>, kMaxArchives> archives_;
  std::array<std::optional<XcrEntryHandle>, kMaxOpenEntries> entries_;
};

inline XcrManager& TheArchives() { return Component<XcrManager>::Get(); }

}  // namespace kv
