/*
 * Writes small content folders into a scratch home, builds them with the real stages and checks
 * what lands in the installation. Sources go in through home.Write, Run builds them, and the test
 * then looks at the job count, the mistakes, the raw files, or what the game's own archive and
 * quest readers make of them. Runs within a test share one home, so the cache and installation
 * left by one run are where the next one starts; the tests on redone jobs and stale files depend
 * on that order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "content/stages.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "data/quests/quest_file.h"
#include "platform/files.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv::content {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Two surfaces make two jobs, the number that the tests below count against. The first "20" in
// this text must stay the width of "a", because a test finds and replaces it there.
constexpr std::string_view kTwoPictures = R"(
  surface = [{ name = "a", strip = "button", size = [20, 10] },
             { name = "b", size = [9, 9], layers = [{ kit = "slab" }] }])";

class Builder : public testing::Test {
 protected:
  // Both folders are named relative to the scratch home, so a test gets a fresh installation or an
  // empty cache by naming a new one. With the defaults, a second call finds what the first one
  // left.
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
  // Widens "a" from 20 to 30 and leaves "b" alone, so one job of the two is redone.
  changed.replace(changed.find("20"), 2, "30");
  home.Write("content/screens/a.toml", changed);
  EXPECT_EQ(Run().jobsRun, 1);
  // The stage's code counts as a source too: no TOML changes here, yet both pictures are out of
  // date.
  home.Write("tools/content/painting/relief.cpp", "// changed");
  EXPECT_EQ(Run().jobsRun, 2);
}

// A sound's job stores its wave in the stage's own file, so a change there must make it again.
TEST_F(Builder, RedoesASoundWhenTheFileThatStoresItChanges) {
  home.Write("content/sound/effects/a.toml",
             "folder = 'SoundFX/A'\n"
             "[[sound]]\nname = 'Tick'\nlength = 0.1\nlevel = -20\nlayer = [{ wave = 'sine' }]");
  EXPECT_EQ(Run().jobsRun, 1);
  home.Write("tools/content/sound/sound_stage.cpp", "// changed");
  EXPECT_EQ(Run().jobsRun, 1);
}

TEST_F(Builder, GivesTheSameBytesWithOrWithoutACacheEvenADamagedOne) {
  home.Write("content/screens/a.toml", kTwoPictures);
  Run("first");
  // Damages whichever cache file is listed first. The next run must notice the rubbish and redo
  // that one job, while the other picture still comes from the cache.
  home.Write(JoinPath("cache", ListFolder("cache/*").front()), "rubbish");
  EXPECT_EQ(Run("second").jobsRun, 1);
  // A cache folder that no run has used yet, so nothing can be reused and both pictures are made
  // afresh.
  Run("third", "other cache");
  for (const auto* file : {"/Assets/Graphics.xcr", "/Qel4Gfx.xcg", "/Qel4Int.xci"}) {
    const Bytes first = ReadWholeFile(std::string("first") + file).value();
    EXPECT_EQ(ReadWholeFile(std::string("second") + file), first);
    EXPECT_EQ(ReadWholeFile(std::string("third") + file), first);
  }
}

TEST_F(Builder, RemovesItsOwnStaleFilesAndNoOthers) {
  home.Write("content/files/Old.txt", "");
  // Stands for a file that no build wrote. It lies in the installation before the first run and
  // must outlast both runs, whereas Old.txt goes as soon as its source is gone.
  home.Write("out/vorundale", "");
  Run();
  ASSERT_TRUE(FileExists("out/Old.txt"));
  DeleteFileByName("content/files/Old.txt");
  Run();
  EXPECT_FALSE(FileExists("out/Old.txt"));
  EXPECT_TRUE(FileExists("out/vorundale"));
}

TEST_F(Builder, AnArchiveStoresTheSameBytesOnceAndTheGameReadsEveryEntry) {
  const std::string line(5000, 'a');
  home.Write("content/files/A.xcr/one.wav", line);
  home.Write("content/files/A.xcr/two.wav", line);
  home.Write("content/files/A.xcr/three.wav", line + "b");
  Run();
  const Bytes archive = ReadWholeFile("out/A.xcr").value();
  // Stored once, the two equal files take 5000 bytes and the third 5001, so 10001 in all, which
  // leaves under 99 bytes beside the directory entries. A second copy of the line would bring the
  // contents to 15001 and break the bound.
  EXPECT_LT(archive.size(), 2 * line.size() + 100 + 3 * XcrDirectoryEntry::kStoredSize);

  TestArchives archives;
  ASSERT_NE(TheArchives().OpenXcrArchive("out/A.xcr", {.findableByBareName = true}),
            ArchiveId::kNone);
  const auto bytes = [](std::string_view text) { return Bytes(text.begin(), text.end()); };
  EXPECT_EQ(TheArchives().ReadWholeEntry("A.xcr", "one.wav"), bytes(line));
  EXPECT_EQ(TheArchives().ReadWholeEntry("A.xcr", "two.wav"), bytes(line));
  EXPECT_EQ(TheArchives().ReadWholeEntry("A.xcr", "three.wav"), bytes(line + "b"));
}

TEST_F(Builder, ASitesQuestsReadBackThroughTheGamesQuestReaders) {
  home.Write("content/quests/a.toml", R"(
    site = "BQST"
    [[quest]]
    name = "Toll"
    picture = "QTOL"
    kind = "gather"
    target = "G"
    amount = 300
    time = 200
    rewards = { resources = { crystal = 150 }, troop = { code = "ACSH", count = 3 } }
    offer = "Bring ~NAME~ 300 gold."
    [[quest]]
    name = "Riddle"
    picture = "QRDL"
    kind = "riddle"
    target = "shadow"
    fulfilled = "Well guessed.")");
  Run();
  TestArchives archives;
  ASSERT_NE(TheArchives().OpenXcrArchive("out/Quest.xcr", {.findableByBareName = true}),
            ArchiveId::kNone);
  // The entry takes its name from the site's code, not from the TOML file's name.
  const std::optional<Bytes> bytes = TheArchives().ReadWholeEntry("Quest.xcr", "BQST.dat");
  ASSERT_TRUE(bytes.has_value());
  const std::optional<QuestFile> file = ParseQuestFile(*bytes, "BQST.dat");
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->entries.size(), 2u);
  // A missing file becomes an empty string here, so it shows up as failed expectations on the
  // texts below.
  const std::string texts = ReadTextFile("out/English/Quest.cfg").value_or("");

  // A definition is put together from two outputs: the terms in the archive's entry and the
  // wording in Quest.cfg. The number passed is the quest's place within its site, so it must match
  // the index into entries.
  const QuestDefinition toll = BuildQuestDefinition(file->entries[0].terms, "BQST", 0, texts);
  EXPECT_TRUE(file->entries[0].enabled);
  EXPECT_EQ(toll.name.View(), "Toll");
  EXPECT_EQ(toll.setting.code.View(), "QTOL");
  EXPECT_EQ(toll.setting.timeLimit, 200);
  EXPECT_EQ(toll.terms.kind, QuestKind::kGather);
  EXPECT_EQ(toll.terms.amount, 300);
  EXPECT_EQ(toll.terms.target.View(), "G");
  EXPECT_TRUE(toll.terms.givesResources);
  EXPECT_EQ(toll.terms.resources.crystal, 150);
  EXPECT_TRUE(toll.terms.givesTroop);
  EXPECT_EQ(toll.terms.troopCode.View(), "ACSH");
  EXPECT_EQ(toll.terms.troopCount, 3);
  // The ~NAME~ mark must come through untouched; nothing is filled in at this point.
  EXPECT_EQ(toll.texts[QuestText::kOffer].View(), "Bring ~NAME~ 300 gold.");

  const QuestDefinition riddle = BuildQuestDefinition(file->entries[1].terms, "BQST", 1, texts);
  // What the TOML calls a "riddle" is kAnswer to the game, with the expected answer as its target.
  EXPECT_EQ(riddle.terms.kind, QuestKind::kAnswer);
  EXPECT_EQ(riddle.terms.target.View(), "shadow");
  EXPECT_EQ(riddle.texts[QuestText::kFulfilled].View(), "Well guessed.");
  // A text that the source leaves out reads back as empty.
  EXPECT_TRUE(riddle.texts[QuestText::kOffer].View().empty());
}

TEST_F(Builder, TextsBecomeSingleBytes) {
  home.Write("content/texts/a.toml", "12 = \"Café\"\n3 = \"Three\"");
  Run();
  // Entries are sorted by number, not by their order in the source, and padded to four digits. The
  // first line is one more than the highest number, 12 + 1 = 13, not the count of two texts. The
  // é, two bytes in the UTF-8 source, becomes the single Latin-1 byte E9.
  EXPECT_EQ(ReadTextFile("out/English/GAME.TXT"), "13\n[0003] Three\n[0012] Caf\xE9\n");
}

TEST_F(Builder, AMistakeNamesItsFileAndLineEveryTimeAndInstallsNothing) {
  // Valid by itself and present in each case below, so that the first case has a 7 to clash with.
  home.Write("content/texts/a.toml", "7 = \"Seven\"");
  for (const auto& [file, text, report] : std::vector<std::array<std::string, 3>>{
           {"texts/b.toml", "\n\n7 = \"Again\"", "b.toml:3: 7 is already given at"},
           {"texts/b.toml", "\n8 = \"€\"", "b.toml:2: '8' should be made of Latin-1"},
           {"texts/b.toml", "\n8 = ", "b.toml:2: "},
           {"screens/b.toml",
            "[[screen]]\nnumber = 1\nname = 'x'\nitems = [{control = 5, at = [0, 0]}]",
            "b.toml:4: there is no such control"},
           {"quests/b.toml", "site = 'BQST'\n[[quest]]\npicture = '../x'\nkind = 'gather'",
            "b.toml:3: a code is four capital letters or digits"},
           {"quests/b.toml", "site = 'BQST'\n[[quest]]\npicture = 'QTOL'\nkind = 'dance'",
            "b.toml:4: 'dance' is not one of"},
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
    // The second run guards against a failed job being remembered as done, which would silence its
    // mistake. ElementsAre also demands that one slip gives exactly one mistake, with no others
    // following from it.
    for (int run = 0; run < 2; ++run) EXPECT_THAT(Run().mistakes, ElementsAre(HasSubstr(report)));
    EXPECT_FALSE(FileExists("out/Qel4Int.xci"));
    // Left in place, this file would add its mistake to those of the next case.
    DeleteFileByName("content/" + file);
  }
}

}  // namespace
}  // namespace kv::content
