// Small archives for a test, written into its scratch installation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/stored_record.h"

namespace kv {

struct TestEntry {
  TestEntry(std::string_view entryName, ByteSpan bytes);
  TestEntry(std::string_view entryName, std::string_view text);

  std::string name;
  Bytes content;
};

Bytes MakeArchive(const std::vector<TestEntry>& entries);

// TheArchives(), ready and empty, for as long as it lives. Needs a ScratchHome.
class TestArchives {
 public:
  TestArchives();
  TestArchives(const TestArchives&) = delete;
  ~TestArchives();

  // Writes the archive and mounts it, findable by its bare name.
  static void Mount(std::string_view path, const std::vector<TestEntry>& entries);
};

}  // namespace kv
