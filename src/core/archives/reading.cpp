// Reading an archive's entries as if they were small files.

#include <algorithm>

#include "core/archives/xcr_manager.h"
#include "core/enums.h"

namespace kv {

EntryId XcrManager::OpenXcrEntry(std::string_view archive, std::string_view name) {
  const std::scoped_lock lock(mutex_);
  const ArchiveId found = RequireArchive(archive);
  // RequireArchive has recorded kCannotOpen by now; going on with kNone would overwrite it with a
  // less fitting error.
  return found != ArchiveId::kNone ? OpenXcrEntryInArchive(found, name) : EntryId::kNone;
}

EntryId XcrManager::OpenXcrEntryInArchive(ArchiveId archive, std::string_view name) {
  const std::scoped_lock lock(mutex_);
  const auto handle = std::find(entries_.begin(), entries_.end(), std::nullopt);
  if (handle == entries_.end()) return Fail(XcrError::kNoFreeSlot, EntryId::kNone);

  const XcrArchiveSlot* const slot = Slot(archive);
  const XcrDirectoryEntry* const record = slot != nullptr ? slot->FindEntry(name) : nullptr;
  if (record == nullptr) return Fail(XcrError::kNoSuchEntry, EntryId::kNone);

  // Each open entry has a file handle of its own, so entries of one archive can be read in turn
  // without disturbing each other.
  FileHandle file(slot->path, FileMode::kRead);
  if (!file.IsOpen()) return Fail(XcrError::kCannotOpen, EntryId::kNone);

  *handle = {archive, record, std::move(file), record->offset};
  const EntryId entry{static_cast<int>(handle - entries_.begin())};
  // The handle has to be in place before this check, because VerifyXcrEntry looks it up by its
  // number. On a mismatch the reset frees both the handle and its file.
  if (record->verify && !VerifyXcrEntry(entry)) {
    handle->reset();
    return Fail(XcrError::kChecksumMismatch, EntryId::kNone);
  }
  return entry;
}

// Numbers are reused, lowest free one first, so an id kept after closing may come to mean a
// different entry.
void XcrManager::CloseXcrEntry(EntryId entry) {
  const std::scoped_lock lock(mutex_);
  if (ToIndex(entry) >= 0 && ToIndex(entry) < kMaxOpenEntries) entries_[ToIndex(entry)].reset();
}

std::optional<int> XcrManager::GetXcrEntrySize(EntryId entry) {
  const std::scoped_lock lock(mutex_);
  const XcrEntryHandle* const handle = RequireEntry(entry);
  if (handle == nullptr) return std::nullopt;
  return handle->record->size;
}

// The checksum covers the stored bytes, so nothing is unscrambled here. The file is left at the
// entry's end, which does no harm: position is unchanged, and ReadXcrEntry seeks to it before it
// reads. A mismatch returns false without recording an error.
bool XcrManager::VerifyXcrEntry(EntryId entry) {
  const std::scoped_lock lock(mutex_);
  XcrEntryHandle* const handle = RequireEntry(entry);
  if (handle == nullptr) return false;
  Bytes stored(handle->record->size);
  return handle->file.Seek(handle->record->offset) && handle->file.Read(stored) == stored.size() &&
         XcrChecksum(stored) == handle->record->checksum;
}

int XcrManager::ReadXcrEntry(EntryId entry, std::span<std::uint8_t> into) {
  const std::scoped_lock lock(mutex_);
  XcrEntryHandle* const handle = RequireEntry(entry);
  if (handle == nullptr) return kEntryNotOpen;

  std::ranges::fill(into, std::uint8_t{0});
  const std::int64_t start = handle->position - handle->record->offset;
  // With 100 bytes in the entry and position 90 bytes in, a request for 16 reaches 106 and is
  // refused, leaving position where it was; a request for 10 is served.
  if (start < 0 || start + std::ssize(into) > handle->record->size) {
    return Fail(XcrError::kReadPastEnd, kReadPastEnd);
  }
  const std::size_t count = handle->file.Seek(handle->position) ? handle->file.Read(into) : 0;
  // Only the bytes that were read are translated, so the zeros after them stay zeros. Each byte is
  // translated by itself, so a read may begin anywhere in the entry.
  if (handle->record->scrambled) XcrSubstitutionTable::Unscramble(into.first(count));
  handle->position += static_cast<std::int64_t>(count);
  return static_cast<int>(count);
}

std::optional<std::int64_t> XcrManager::SeekXcrEntry(EntryId entry, int distance,
                                                     SeekOrigin origin) {
  const std::scoped_lock lock(mutex_);
  XcrEntryHandle* const handle = RequireEntry(entry);
  if (handle == nullptr) return std::nullopt;

  const std::int64_t start = handle->record->offset;
  switch (origin) {
    case SeekOrigin::kStart: return handle->position = start + distance;
    case SeekOrigin::kCurrent: return handle->position += distance;
    // For an entry at offset 1000 with size 200, a distance of 50 gives 1150. The file itself does
    // not move until the next read, which also checks the range.
    case SeekOrigin::kEnd: return handle->position = start + handle->record->size - distance;
  }
  return Fail(XcrError::kBadSeekOrigin, std::nullopt);
}

std::optional<Bytes> XcrManager::ReadWholeEntry(std::string_view archive, std::string_view name) {
  const std::scoped_lock lock(mutex_);
  const ArchiveId found = RequireArchive(archive);
  return found != ArchiveId::kNone ? ReadWholeEntry(found, name) : std::nullopt;
}

std::optional<Bytes> XcrManager::ReadWholeEntry(ArchiveId archive, std::string_view name) {
  const std::scoped_lock lock(mutex_);
  const EntryId entry = OpenXcrEntryInArchive(archive, name);
  if (entry == EntryId::kNone) return std::nullopt;

  // RequireEntry cannot give null here, as the entry was opened just above under the same lock.
  const XcrDirectoryEntry& record = *RequireEntry(entry)->record;
  Bytes content(record.size);
  // An entry marked verify was already checked when it was opened, so only the others are checked
  // here. A failed or short read is reported as a checksum mismatch too.
  const bool sound =
      (record.verify || VerifyXcrEntry(entry)) && ReadXcrEntry(entry, content) == record.size;
  // Closed before the result is judged, so that a damaged entry does not keep its handle.
  CloseXcrEntry(entry);
  if (!sound) return Fail(XcrError::kChecksumMismatch, std::nullopt);
  return content;
}

// The pointer holds until the entry or its archive is closed. A closed number and an unknown name
// both report kNoSuchEntry.
XcrManager::XcrEntryHandle* XcrManager::RequireEntry(EntryId entry) {
  const int index = ToIndex(entry);
  if (index >= 0 && index < kMaxOpenEntries && entries_[index]) return &*entries_[index];
  return Fail(XcrError::kNoSuchEntry, nullptr);
}

}  // namespace kv
