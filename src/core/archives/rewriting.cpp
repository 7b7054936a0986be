// Adding and removing entries. The hero archive is changed this way, so the new file is written
// beside the old one and takes its place only when it is whole.

#include <algorithm>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "platform/case_blind.h"

namespace kv {
namespace {

using Entries = std::vector<XcrStoredEntry>;

// GetFileNameOnly has no name for a path of one letter, but a file of that name still needs one
// by which its entry can be opened.
std::string EntryNameOf(std::string_view sourcePath) {
  return sourcePath.size() == 1 ? std::string(sourcePath) : GetFileNameOnly(sourcePath);
}

Entries::iterator FindLast(Entries& entries, FixedText<256> XcrDirectoryEntry::*field,
                           std::string_view text) {
  const auto found = std::find_if(entries.rbegin(), entries.rend(), [&](const auto& entry) {
    return EqualsNoCase(entry.record.*field, text);
  });
  return found == entries.rend() ? entries.end() : std::prev(found.base());
}

}  // namespace

bool XcrManager::AddXcrEntry(std::string_view archivePath, std::string_view sourcePath,
                             NewEntryOptions options) {
  return Rewrite(archivePath, [&](Entries& entries) {
    std::optional<Bytes> content = ReadWholeFile(sourcePath);
    if (!content) return Fail(XcrError::kCannotOpen);

    const XcrDirectoryEntry record{.name = EntryNameOf(sourcePath),
                                   .sourcePath = sourcePath,
                                   .kind = options.kind,
                                   .verify = options.verify,
                                   .scrambled = options.scrambled};
    const auto earlier = FindLast(entries, &XcrDirectoryEntry::sourcePath, sourcePath);
    XcrStoredEntry& entry = earlier != entries.end() ? *earlier : entries.emplace_back();
    entry = PackXcrEntry(record, std::move(*content));
    return true;
  });
}

bool XcrManager::RemoveXcrEntry(std::string_view archivePath, std::string_view name) {
  return Rewrite(archivePath, [&](Entries& entries) {
    const auto entry = FindLast(entries, &XcrDirectoryEntry::name, name);
    if (entry == entries.end()) return Fail(XcrError::kNoSuchEntry);
    entries.erase(entry);
    return true;
  });
}

bool XcrManager::ChangeXcrEntries(std::string_view archivePath,
                                  const std::vector<XcrEntryChange>& changes) {
  return Rewrite(archivePath, [&](Entries& entries) {
    for (const XcrEntryChange& change : changes) {
      std::erase_if(entries, [&](const XcrStoredEntry& entry) {
        return EqualsNoCase(entry.record.name, change.name);
      });
      if (!change.content) continue;
      const XcrDirectoryEntry record{
          .name = change.name, .sourcePath = change.name, .verify = true, .scrambled = true};
      entries.push_back(PackXcrEntry(record, *change.content));
    }
    return true;
  });
}

bool XcrManager::Rewrite(std::string_view path, const Edit& edit) {
  const std::scoped_lock lock(mutex_);
  std::optional<Entries> entries = ReadStoredEntries(path);
  if (!entries || !edit(*entries)) return false;
  return ReplaceFile(path, AssembleXcrArchive(*entries)) || Fail(XcrError::kWriteFailed);
}

// The bytes are carried over unchecked, so that one damaged entry does not lock up its neighbours.
std::optional<Entries> XcrManager::ReadStoredEntries(std::string_view path) {
  FileHandle file(path, FileMode::kRead);
  if (!file.IsOpen()) return Fail(XcrError::kCannotOpen, std::nullopt);
  const ArchiveId archive = OpenXcrArchive(path, {.mayUseLastSlot = true});
  if (archive == ArchiveId::kNone) return std::nullopt;
  const std::vector<XcrDirectoryEntry> directory = Slot(archive)->directory;
  CloseXcrArchiveByIndex(archive);

  Entries entries;
  for (const XcrDirectoryEntry& record : directory) {
    Bytes stored(record.size);
    if (!file.Seek(record.offset) || file.Read(stored) != stored.size()) {
      return Fail(XcrError::kCannotOpen, std::nullopt);
    }
    entries.push_back({record, std::move(stored)});
  }
  return entries;
}

}  // namespace kv
