#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/stages.h"
#include "core/files/folders.h"
#include "platform/files.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

constexpr std::string_view kTwoPictures = R"(
  surface = [{ name = "a", strip = "button", size = [20, 10] },
             { name = "b", size = [9, 9], layers = [{ kit = "slab" }] }])";

class Builder : public testing::Test {
 protected:
  BuildReport Run(std::string_view installation = "out", std::string_view cache = "cache") {
    const std::filesystem::path root = GetInstallFolder();
    return Build({root, {root / "content"}, root / installation, root / cache}, AllStages());
  }

  ScratchHome home;
};

TEST_F(Builder, RedoesOnlyWhatAChangedSourceOrStageAffects) {
  home.Write("content/screens/a.toml", kTwoPictures);
  EXPECT_EQ(Run().jobsRun, 2);
  EXPECT_EQ(Run().jobsRun, 0);

  std::string changed(kTwoPictures);
  changed.replace(changed.find("20"), 2, "30");
  home.Write("content/screens/a.toml", changed);
  EXPECT_EQ(Run().jobsRun, 1);
  home.Write("tools/content/painting/relief.cpp", "// changed");
  EXPECT_EQ(Run().jobsRun, 2);
}

TEST_F(Builder, GivesTheSameBytesWithOrWithoutACacheEvenADamagedOne) {
  home.Write("content/screens/a.toml", kTwoPictures);
  Run("first");
  home.Write(JoinPath("cache", ListFolder("cache/*").front()), "rubbish");
  EXPECT_EQ(Run("second").jobsRun, 1);
  Run("third", "other cache");
  for (const auto* file : {"/Assets/Graphics.xcr", "/Qel4Gfx.xcg", "/Qel4Int.xci"}) {
    const Bytes first = ReadWholeFile(std::string("first") + file).value();
    EXPECT_EQ(ReadWholeFile(std::string("second") + file), first);
    EXPECT_EQ(ReadWholeFile(std::string("third") + file), first);
  }
}

TEST_F(Builder, RemovesItsOwnStaleFilesAndNoOthers) {
  home.Write("content/files/Old.txt", "");
  home.Write("out/vorundale", "");
  Run();
  ASSERT_TRUE(FileExists("out/Old.txt"));
  DeleteFileByName("content/files/Old.txt");
  Run();
  EXPECT_FALSE(FileExists("out/Old.txt"));
  EXPECT_TRUE(FileExists("out/vorundale"));
}

TEST_F(Builder, TextsBecomeSingleBytes) {
  home.Write("content/texts/a.toml", "12 = \"Café\"\n3 = \"Three\"");
  Run();
  EXPECT_EQ(ReadTextFile("out/English/GAME.TXT"), "13\n[0003] Three\n[0012] Caf\xE9\n");
}

TEST_F(Builder, AMistakeNamesItsFileAndLineEveryTimeAndInstallsNothing) {
  home.Write("content/texts/a.toml", "7 = \"Seven\"");
  for (const auto& [file, text, report] : std::vector<std::array<std::string, 3>>{
           {"texts/b.toml", "\n\n7 = \"Again\"", "b.toml:3: 7 is already given at"},
           {"texts/b.toml", "\n8 = \"€\"", "b.toml:2: '8' should be made of Latin-1"},
           {"texts/b.toml", "\n8 = ", "b.toml:2: "},
           {"screens/b.toml",
            "[[screen]]\nnumber = 1\nname = 'x'\nitems = [{control = 5, at = [0, 0]}]",
            "b.toml:4: there is no such control"},
           {"screens/b.toml", "[[control]]\nid = 1\ntype = 'hot area'\nsize = [1, 1]\ncation = 'x'",
            "b.toml:5: 'cation' means nothing here"},
           {"screens/b.toml", "[[surface]]\nname = 'x'\nsize = [9, 9]\nlayers = [{kit = 'slap'}]",
            "b.toml:4: 'slap' is not one of slab"},
           {"art/units/b.toml", "archive = 'A.xcr'\n[[unit]]\ntag = 'AHBX'\nrig = 'tripod'",
            "b.toml:4: there is no such rig"},
           {"art/rigs/b.toml", "name = 'two'\n[animation.walk]\nkeys = [{ at = 0, wag = 4 }]",
            "b.toml:3: 'wag' is no part of a pose"},
       }) {
    home.Write("content/" + file, text);
    for (int run = 0; run < 2; ++run) EXPECT_THAT(Run().mistakes, ElementsAre(HasSubstr(report)));
    EXPECT_FALSE(FileExists("out/Qel4Int.xci"));
    DeleteFileByName("content/" + file);
  }
}

}  // namespace
}  // namespace kv::content
