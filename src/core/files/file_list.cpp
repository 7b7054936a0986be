/*
 * Collects the names that match a pattern, either from a category's folders in search order or
 * from one folder, name by name. A FileList entry keeps the folder's index instead of its path,
 * and GetFileListPath joins the two again with the category of the last scan.
 */
#include "core/files/file_list.h"

#include "platform/case_blind.h"
#include "platform/files.h"

namespace kv {

void FileList::ScanFileList(FileCategory category, std::string_view pattern, Repeats repeats,
                            const Filter& filter) {
  ClearFileList();
  category_ = category;
  for (int n = 0; const auto index = GetCategoryFolderIndex(category, n); ++n) {
    const std::string folder = GetCategoryFolder(category, *index);
    for (const std::string& name : ListFolder(JoinPath(folder, pattern))) {
      // A full list ends the whole scan, so folders later in the search order may add nothing.
      if (GetFileListCount() == kCapacity) return;
      if (name.size() > kMaxNameLength) continue;
      if (filter && !filter(JoinPath(folder, name))) continue;
      // This comes after the filter, so a rejected file does not hide an accepted namesake in a
      // later folder.
      if (repeats == Repeats::kDropped && FindFileListEntry(name)) continue;
      entries_.push_back({*index, name});
    }
  }
}

std::optional<std::string> FileList::GetFileListPath(int index) const {
  if (index < 0 || index >= GetFileListCount()) return std::nullopt;
  return JoinPath(GetCategoryFolder(category_, entries_[index].folder), entries_[index].name);
}

std::optional<int> FileList::FindFileListEntry(std::string_view name) const {
  for (int i = 0; i < GetFileListCount(); ++i) {
    if (EqualsNoCase(entries_[i].name, name)) return i;
  }
  return std::nullopt;
}

std::optional<std::string> FileSearch::FindFirstFileName(std::string_view pattern) {
  // Puts next_ back to 0; otherwise a second search would start partway through its names.
  EndFileSearch();
  names_ = ListFolder(pattern);
  return FindNextFileName();
}

std::optional<std::string> FileSearch::FindNextFileName() {
  if (next_ == names_.size()) return std::nullopt;
  return names_[next_++];
}

}  // namespace kv
