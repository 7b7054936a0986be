// Mounting archives and looking into their directories.

#include <algorithm>

#include "core/archives/xcr_manager.h"
#include "core/enums.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "platform/case_blind.h"

namespace kv {

void XcrManager::InitXcrManager() {
  const std::scoped_lock lock(mutex_);
  CloseAllXcrArchives();
  // Set last, because CloseAllXcrArchives clears ready_, and OpenXcrArchive refuses to mount
  // anything until it is set.
  ready_ = true;
}

void XcrManager::CloseAllXcrArchives() {
  // The mutex is recursive, so a method that holds it, such as InitXcrManager, can call another
  // that takes it again.
  const std::scoped_lock lock(mutex_);
  for (int slot = 0; slot < kMaxArchives; ++slot) CloseXcrArchiveByIndex(ArchiveId{slot});
  ready_ = false;
  lastError_ = XcrError::kNone;
  errorDetail_ = 0;
}

ArchiveId XcrManager::OpenXcrArchive(std::string_view path, MountOptions options) {
  const std::scoped_lock lock(mutex_);
  if (!ready_) return Fail(XcrError::kNotReady, ArchiveId::kNone);
  if (path.empty()) return ArchiveId::kNone;
  if (MatchArchive(path) != ArchiveId::kNone) {
    return Fail(XcrError::kAlreadyMounted, ArchiveId::kNone);
  }

  // Ordinary mounts search slots 0 to 126 and leave 127 alone. ReadStoredEntries asks for the last
  // slot as well, so a rewrite can still mount its archive when the others are taken.
  const auto end = archives_.end() - (options.mayUseLastSlot ? 0 : 1);
  const auto slot = std::find(archives_.begin(), end, std::nullopt);
  if (slot == end) return Fail(XcrError::kNoFreeSlot, ArchiveId::kNone);

  // The slot is filled only after the whole directory has been read and checked, so a refused
  // archive leaves it free. ReadDirectory has already recorded the error.
  auto directory = ReadDirectory(path);
  if (!directory) return ArchiveId::kNone;
  *slot = {std::string(path), options.findableByBareName ? GetFileNameOnly(path) : "",
           std::move(*directory)};
  return ArchiveId{static_cast<int>(slot - archives_.begin())};
}

std::optional<std::vector<XcrDirectoryEntry>> XcrManager::ReadDirectory(std::string_view path) {
  const auto refuse = [&](XcrError error, int detail) {
    errorDetail_ = detail;
    return Fail(error, std::nullopt);
  };
  BinaryFile file;
  if (!file.OpenBinaryFile(path, FileMode::kRead)) return Fail(XcrError::kCannotOpen, std::nullopt);

  XcrHeader header;
  if (!file.ReadRecord(header)) return refuse(XcrError::kDamagedDirectory, 0);
  if (!EqualsNoCase(header.magic, kXcrMagic)) return refuse(XcrError::kWrongMagic, 0);
  if (header.entryCount < 0) return refuse(XcrError::kDamagedDirectory, 0);

  std::vector<XcrDirectoryEntry> directory;
  for (int i = 0; i < header.entryCount; ++i) {
    // The list grows record by record, so a count larger than the file can hold ends at the first
    // failed read instead of reserving room for all of it.
    if (!file.ReadRecord(directory.emplace_back())) {
      return refuse(XcrError::kDamagedDirectory, i + 1);
    }
  }
  const std::int64_t dataStart = file.Position();
  const std::int64_t dataEnd = file.GetBinaryFileSize();
  for (int i = 0; i < header.entryCount; ++i) {
    const XcrDirectoryEntry& record = directory[i];
    // The 64-bit subtraction cannot overflow, and it also refuses an offset past the end: in a
    // file of 1000 bytes, offset 1200 with size 0 fails because 0 > -200. Readers size their
    // buffers by record.size and rely on this check.
    if (record.offset < dataStart || record.size < 0 || record.size > dataEnd - record.offset) {
      return refuse(XcrError::kDamagedDirectory, i + 1);
    }
  }
  return directory;
}

bool XcrManager::CloseXcrArchive(std::string_view archive) {
  const std::scoped_lock lock(mutex_);
  const ArchiveId found = RequireArchive(archive);
  CloseXcrArchiveByIndex(found);
  return found != ArchiveId::kNone;
}

void XcrManager::CloseXcrArchiveByIndex(ArchiveId archive) {
  const std::scoped_lock lock(mutex_);
  if (Slot(archive) == nullptr) return;
  // Open entries go first, since their handles point at records inside the slot's directory, which
  // the reset below destroys.
  for (auto& entry : entries_) {
    if (entry && entry->archive == archive) entry.reset();
  }
  archives_[ToIndex(archive)].reset();
}

// A match on the source path does not mean that the entry can be opened by it, as FindEntry
// compares names only. A missing entry records no error here.
bool XcrManager::HasXcrEntry(std::string_view archive, std::string_view name) {
  const std::scoped_lock lock(mutex_);
  const XcrArchiveSlot* const slot = Slot(RequireArchive(archive));
  return slot != nullptr && std::ranges::any_of(slot->directory, [&](const auto& record) {
           return EqualsNoCase(record.name, name) || EqualsNoCase(record.sourcePath, name);
         });
}

std::optional<int> XcrManager::GetXcrEntrySizeByName(std::string_view archive,
                                                     std::string_view name) {
  const std::scoped_lock lock(mutex_);
  const XcrArchiveSlot* const slot = Slot(RequireArchive(archive));
  if (slot == nullptr) return std::nullopt;
  const XcrDirectoryEntry* const record = slot->FindEntry(name);
  if (record == nullptr) return Fail(XcrError::kNoSuchEntry, std::nullopt);
  return record->size;
}

std::optional<int> XcrManager::GetXcrEntryCount(ArchiveId archive) {
  const std::scoped_lock lock(mutex_);
  const XcrArchiveSlot* const slot = Slot(archive);
  if (slot == nullptr) return Fail(XcrError::kCannotOpen, std::nullopt);
  return static_cast<int>(slot->directory.size());
}

std::optional<std::string> XcrManager::GetXcrEntryName(ArchiveId archive, int index) {
  const std::scoped_lock lock(mutex_);
  const XcrArchiveSlot* const slot = Slot(archive);
  if (slot == nullptr || index < 0 || index >= std::ssize(slot->directory)) return std::nullopt;
  return slot->directory[index].name.Text();
}

ArchiveId XcrManager::MatchArchive(std::string_view name) const {
  // An empty name must match nothing, or it would equal the empty bareName of an archive mounted
  // without one. Where two archives share a bare name, the lower slot wins.
  for (int i = 0; i < kMaxArchives && !name.empty(); ++i) {
    const auto& slot = archives_[i];
    if (slot && (EqualsNoCase(slot->path, name) || EqualsNoCase(slot->bareName, name))) {
      return ArchiveId{i};
    }
  }
  return ArchiveId::kNone;
}

// OpenXcrArchive uses MatchArchive directly, because there an archive that is not found is the
// wanted result and no error.
ArchiveId XcrManager::RequireArchive(std::string_view name) {
  const ArchiveId found = MatchArchive(name);
  return found != ArchiveId::kNone ? found : Fail(XcrError::kCannotOpen, found);
}

// The pointer holds until the archive is closed; after that, the next mount to take the slot gets
// the same number.
const XcrManager::XcrArchiveSlot* XcrManager::Slot(ArchiveId archive) const {
  const int index = ToIndex(archive);
  return index >= 0 && index < kMaxArchives && archives_[index] ? &*archives_[index] : nullptr;
}

// Of several entries with the same name, the first in directory order is found.
const XcrDirectoryEntry* XcrManager::XcrArchiveSlot::FindEntry(std::string_view name) const {
  for (const XcrDirectoryEntry& record : directory) {
    if (EqualsNoCase(record.name, name)) return &record;
  }
  return nullptr;
}

}  // namespace kv
