#include "platform/files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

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

}  // namespace
}  // namespace kv
