// Feeds any bytes to the archive reader as a resource archive in the player's folder: mounts it,
// lists it, opens, checks, seeks in and reads every entry as the loaders do, and then changes it as
// the hero roster and the saved games do. A change either happens or leaves the file as it was.

#include <algorithm>
#include <array>
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "platform/files.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace {

void ReadEveryEntry(kv::XcrManager& archives, kv::ArchiveId archive, std::string_view path) {
  const int count = archives.GetXcrEntryCount(archive).value_or(0);
  for (int i = 0; i < count && i < 64; ++i) {
    const std::optional<std::string> name = archives.GetXcrEntryName(archive, i);
    if (!name) continue;
    archives.HasXcrEntry(path, *name);
    archives.GetXcrEntrySizeByName(path, *name);
    archives.ReadWholeEntry(archive, *name);
    const kv::EntryId entry = archives.OpenXcrEntryInArchive(archive, *name);
    archives.GetXcrEntrySize(entry);
    archives.VerifyXcrEntry(entry);
    std::array<std::uint8_t, 97> chunk{};
    while (archives.ReadXcrEntry(entry, chunk) > 0) {
    }
    archives.SeekXcrEntry(entry, -5, kv::SeekOrigin::kEnd);
    archives.ReadXcrEntry(entry, chunk);
    archives.SeekXcrEntry(entry, 3, kv::SeekOrigin::kStart);
    archives.SeekXcrEntry(entry, 1 << 30, kv::SeekOrigin::kCurrent);
    archives.ReadXcrEntry(entry, chunk);
    archives.CloseXcrEntry(entry);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  static ScratchHome home;
  static TestArchives mounted;
  static const std::string path = JoinPath(GetUserFolder(), "Fuzzed.xcr");
  ScratchHome::Write(path, ByteSpan(data, size));
  XcrManager& archives = TheArchives();

  std::string firstName;
  const ArchiveId archive = archives.OpenXcrArchive(path, {.mayUseLastSlot = true});
  if (archive != ArchiveId::kNone) {
    ReadEveryEntry(archives, archive, path);
    firstName = archives.GetXcrEntryName(archive, 0).value_or("");
    // The entry that the change adds is never the one that it removes.
    if (firstName.size() == 9 &&
        std::ranges::equal(firstName, std::string_view("added.dat"), {},
                           [](unsigned char c) { return std::tolower(c); }))
      firstName.clear();
    archives.CloseXcrArchiveByIndex(archive);
  }

  const std::optional<Bytes> before = ReadWholeFile(path);
  const std::vector<XcrEntryChange> changes{{"Added.dat", Bytes{1, 2, 3, 4, 5}},
                                            {firstName.empty() ? "Gone.dat" : firstName, {}}};
  if (!archives.ChangeXcrEntries(path, changes)) {
    if (ReadWholeFile(path) != before) std::abort();  // A failed change left the file changed.
    return 0;
  }
  // What was just written must read back.
  if (archives.ReadWholeEntry(archives.OpenXcrArchive(path), "Added.dat") != Bytes{1, 2, 3, 4, 5}) {
    std::abort();
  }
  archives.CloseAllXcrArchives();
  archives.InitXcrManager();
  return 0;
}
