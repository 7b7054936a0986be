// An empty installation that a test fills with tables, and the log that their loaders write.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/language.h"
#include "platform/files.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_types.h"

namespace kv {

// A table's line with each text at its column, and dashes between them.
inline std::string Columns(std::initializer_list<std::pair<std::size_t, std::string_view>> fields) {
  std::string line;
  for (const auto& [column, text] : fields) {
    line.resize(column, '-');
    line += text;
  }
  return line + "\r\n";
}

template <class Record>
TestEntry RecordEntry(std::string_view name, const Record& record) {
  return {name, WriteRecord(record)};
}

class InstallationTest : public testing::Test {
 protected:
  InstallationTest() {
    CreateUserFolders();
    TheStartupLog() = LogFile("Test.log");
  }
  ~InstallationTest() override { TheStartupLog() = {}; }

  static void WriteSystemTable(std::string_view name, std::string_view text) {
    ScratchHome::Write("Assets\\Data\\System.xcr", MakeArchive({{name, text}}));
  }
  static void WriteLanguageArchive(std::string_view archive, const TestEntry& entry) {
    ScratchHome::Write(LanguageFile(archive), MakeArchive({entry}));
  }
  static void ExpectLogged(const std::string& text) {
    EXPECT_THAT(ReadTextFile(JoinPath(GetUserFolder(), "Test.log")).value_or(""),
                testing::HasSubstr(text));
  }

  ScratchHome home_;
  TestArchives archives_;
  TestTypes types_;
};

}  // namespace kv
