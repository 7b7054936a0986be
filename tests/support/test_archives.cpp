/*
 * Packs named entries into an archive in memory, and mounts such archives from files in the
 * scratch home. Mount is static but works on the manager that a living TestArchives has created.
 */
#include "support/test_archives.h"

#include <gtest/gtest.h>

#include "core/archives/xcr_manager.h"
#include "support/scratch_home.h"

namespace kv {

TestEntry::TestEntry(std::string_view entryName, ByteSpan bytes)
    : name(entryName), content(bytes.begin(), bytes.end()) {}

TestEntry::TestEntry(std::string_view entryName, std::string_view text)
    : TestEntry(entryName, BytesOf(text)) {}

Bytes MakeArchive(const std::vector<TestEntry>& entries) {
  std::vector<XcrStoredEntry> stored;
  for (const TestEntry& entry : entries) {
    // Only the name is set, so the entry's other properties keep their defaults.
    stored.push_back(PackXcrEntry({.name = entry.name}, entry.content));
  }
  return AssembleXcrArchive(stored);
}

TestArchives::TestArchives() { Component<XcrManager>::Create().InitXcrManager(); }

TestArchives::~TestArchives() { Component<XcrManager>::Destroy(); }

void TestArchives::Mount(std::string_view path, const std::vector<TestEntry>& entries) {
  ScratchHome::Write(path, MakeArchive(entries));
  ASSERT_NE(TheArchives().OpenXcrArchive(path, {.findableByBareName = true}), ArchiveId::kNone);
}

}  // namespace kv
