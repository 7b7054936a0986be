// The files of one category that match a pattern: what a screen offers to choose from.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/folders.h"

namespace kv {

class FileList {
 public:
  static constexpr int kCapacity = 1024;
  static constexpr std::size_t kMaxNameLength = 39;  // A file with a longer name is left out.

  // Without repeats, a file hides its namesakes in the folders that are searched later.
  enum class Repeats { kKept, kDropped };
  using Filter = std::function<bool(std::string_view path)>;

  void ScanFileList(FileCategory category, std::string_view pattern,
                    Repeats repeats = Repeats::kKept, const Filter& filter = {});
  void ClearFileList() { entries_.clear(); }

  int GetFileListCount() const { return static_cast<int>(entries_.size()); }
  std::optional<std::string> GetFileListPath(int index) const;
  std::optional<int> FindFileListEntry(std::string_view name) const;

 private:
  struct Entry {
    FolderIndex folder;
    std::string name;
  };

  FileCategory category_{};
  std::vector<Entry> entries_;
};

// The names, without their folder, that match a pattern such as "Assets\Terrain\*.xcr".
class FileSearch {
 public:
  std::optional<std::string> FindFirstFileName(std::string_view pattern);
  std::optional<std::string> FindNextFileName();
  void EndFileSearch() { *this = {}; }

 private:
  std::vector<std::string> names_;
  std::size_t next_ = 0;
};

}  // namespace kv
