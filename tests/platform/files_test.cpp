#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "support/child_runs.h"
#include "support/full_disk.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

using testing::ElementsAre;

TEST(Files, AnySpellingReachesOneFile) {
  const ScratchHome home;
  home.Write("HeroData\\Aldric.hro", "old");
  ASSERT_TRUE(ReplaceFile("HERODATA\\\\aldric.HRO", "new"));
  EXPECT_EQ(ReadTextFile("herodata/Aldric.hro"), "new");
  EXPECT_THAT(ListFolder("HeroData\\*"), ElementsAre("Aldric.hro"));
}

TEST(Files, FoldersAreListedSortedAndMatchedWithoutCase) {
  const ScratchHome home;
  for (const auto* name : {"S\\c.kv3", "S\\B.KV3", "S\\a[1].kv3", "S\\d.txt"}) home.Write(name, "");
  EXPECT_THAT(ListFolder("s\\*.KV3"), ElementsAre("a[1].kv3", "B.KV3", "c.kv3"));
  EXPECT_THAT(ListFolder("s\\a[1].*"), ElementsAre("a[1].kv3"));
  EXPECT_THAT(ListFolder("missing\\*"), testing::IsEmpty());
}

TEST(Files, FoldersAndPipesAreNotFiles) {
  const ScratchHome home;
  MakeFolder("Folder");
  ASSERT_EQ(mkfifo(ResolvePath("pipe").c_str(), 0600), 0);
  EXPECT_FALSE(FileExists("Folder"));
  EXPECT_FALSE(ReadWholeFile("pipe"));
}

TEST(Files, AFailedOrAbandonedReplacementLeavesTheOldFileAndNoOther) {
  const ScratchHome home;
  home.Write("save", "progress");
  {
    const FullDisk full(16);
    EXPECT_FALSE(ReplaceFile("save", std::string(100, 'x')));
  }
  FileHandle("save", FileMode::kReplace).Write(BytesOf("half"));
  EXPECT_EQ(ReadTextFile("save"), "progress");
  EXPECT_THAT(ListFolder("*"), ElementsAre("save"));
}

// A writer that was killed leaves its half-written replacement behind; the next write of the same
// file clears those of processes that are gone, and only those.
TEST(Files, AReplacementClearsWhatDeadWritersLeftOfTheSameFile) {
  const ScratchHome home;
  const std::string gone = std::to_string(4'194'305);  // Above the largest pid the kernel gives.
  const std::string living = std::to_string(getpid());
  home.Write("save", "old");
  for (const std::string& name : {"save.new-" + gone, "save.new-" + living, "savegame.new-" + gone,
                                  "save.new-" + gone + "x"}) {
    home.Write(name, "half");
  }
  // Written by another process, so that this one's leftover belongs to a living writer.
  const auto written =
      RunInChildren<bool>(1, 1, [](std::size_t) { return ReplaceFile("save", "new"); });
  ASSERT_EQ(written.at(0), true);
  EXPECT_EQ(ReadTextFile("save"), "new");
  EXPECT_THAT(ListFolder("*"),
              testing::UnorderedElementsAre("save", "save.new-" + living, "savegame.new-" + gone,
                                            "save.new-" + gone + "x"));
}

}  // namespace
}  // namespace kv
