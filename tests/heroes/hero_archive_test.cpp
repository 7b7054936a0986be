/*
 * Exercises the hero archive as a file: saving, listing, deleting and purging heroes, and what
 * survives damaged entries, a full disk or a writer that dies. The archive holds a .hro entry for
 * each hero and an index, data.dat, which names them in order, and several tests inspect or break
 * the two separately. Each fixture starts with an archive without entries inside a scratch home,
 * fills it through SaveHero and reads it back through LoadHeroRoster. The last two tests turn to
 * the system archive and to hero passwords.
 */
#include "heroes/hero_archive.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/settings/deleted_heroes.h"
#include "core/settings/remembered_choices.h"
#include "heroes/current_hero.h"
#include "heroes/hero_password.h"
#include "platform/files.h"
#include "support/full_disk.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// The identity is the same for each hero made here, so a test that needs a different hero of the
// same name has to change it.
HeroRecord MakeHero(std::string_view name, int level = 1) {
  return {.fileName = SanitizeHeroFileName(name),
          .name = name,
          .identity = {1, 2, 3, 4},
          .level = level};
}

class HeroArchiveTest : public testing::Test {
 protected:
  HeroArchiveTest() { ScratchHome::Write(path_, MakeArchive({})); }

  static void Add(std::initializer_list<std::string_view> names) {
    for (const std::string_view name : names) ASSERT_TRUE(SaveHero(MakeHero(name)));
  }
  static std::vector<std::string> Roster() {
    std::vector<std::string> names;
    for (const HeroRecord& hero : LoadHeroRoster()) names.push_back(hero.name.Text());
    return names;
  }
  // Writes the bytes straight into the archive, past the checks of SaveHero, so a test can plant
  // records that a save would refuse. The index is left as it was and still names the hero.
  void Overwrite(const std::string& entry, ByteSpan bytes) {
    ASSERT_TRUE(
        TheArchives().ChangeXcrEntries(path_, {{entry, Bytes(bytes.begin(), bytes.end())}}));
  }

  // Members are built from top to bottom: path_ asks for the user folder, so the scratch home must
  // already stand.
  ScratchHome home_;
  TestArchives archives_;
  std::string path_ = JoinPath(GetUserFolder(), "HeroData.xcr");
};

TEST_F(HeroArchiveTest, AHeroKeepsItsPlaceAndAllItOwns) {
  EXPECT_FALSE(LoadPreselectedHeroRecord());
  Add({"Ada", "Bryn"});
  // Names match without regard to case, so this replaces Ada and takes over her place, with the
  // new spelling. The item in the pack lets the full comparison below cover more than name and
  // level.
  HeroRecord ada = MakeHero("ADA", 7);
  ada.pack[11].item = 9;
  ASSERT_TRUE(SaveHero(ada));
  EXPECT_THAT(Roster(), ElementsAre("ADA", "Bryn"));
  EXPECT_EQ(LoadPreselectedHeroRecord(), ada);
  // Trailing spaces and line ends are ignored, as is case.
  SavePreselectedHero("bryn \r\n");
  EXPECT_EQ(LoadPreselectedHeroRecord()->name.View(), "Bryn");
}

// The archive's entries in the order in which they were written.
std::vector<std::string> EntriesInOrder(const std::string& path) {
  XcrManager& archives = TheArchives();
  const ArchiveId archive = archives.OpenXcrArchive(path, {.mayUseLastSlot = true});
  std::vector<std::string> names;
  // An archive that cannot be counted gives an empty list, which then fails the caller's
  // comparison.
  for (int i = 0; i < archives.GetXcrEntryCount(archive).value_or(0); ++i) {
    names.push_back(archives.GetXcrEntryName(archive, i).value_or(""));
  }
  archives.CloseXcrArchiveByIndex(archive);
  return names;
}

TEST_F(HeroArchiveTest, ANewHeroIsListedBeforeItIsWrittenAndAKnownOneLeavesTheIndexAlone) {
  Add({"Ada"});
  EXPECT_THAT(EntriesInOrder(path_), ElementsAre("data.dat", "Ada.hro"));
  Add({"Bryn"});
  // A rewritten entry moves to the end, so the order tells what was written when. Here the index
  // was rewritten, landing behind Ada, and Bryn's entry followed it.
  EXPECT_THAT(EntriesInOrder(path_), ElementsAre("Ada.hro", "data.dat", "Bryn.hro"));
  ASSERT_TRUE(SaveHero(MakeHero("Ada", 2)));
  // Only Ada's entry moved; the index kept its place ahead of Bryn, so it was not written again.
  EXPECT_THAT(EntriesInOrder(path_), ElementsAre("data.dat", "Bryn.hro", "Ada.hro"));
}

TEST_F(HeroArchiveTest, ATemporaryHeroLeavesItsNamesakeAlone) {
  Add({"Ada"});
  SetCurrentHero(MakeHero("Ada", 20));
  EditCurrentHero().temporary = true;
  // Reports success although nothing is stored: the roster still has the hero of level 1, not 20.
  EXPECT_TRUE(SaveCurrentHero());
  EXPECT_EQ(LoadHeroRoster().at(0).level, 1);
  SetCurrentHero({});
}

TEST_F(HeroArchiveTest, DamagedNeighboursNeitherHideNorEndangerOthers) {
  Add({"Old", "Short", "Odd", "St. Ada", "Bryn"});
  // Three kinds of damage: an outdated version, a record cut to one byte and a race out of range.
  // The index still lists all three, and the roster passes over them.
  Overwrite("Old.hro", WriteRecord(HeroRecord{.version = 1}));
  Overwrite("Short.hro", BytesOf("x"));
  Overwrite("Odd.hro", WriteRecord(HeroRecord{.race = Race{16}}));
  EXPECT_THAT(Roster(), ElementsAre("St. Ada", "Bryn"));

  // The dot in the hero's name becomes an underscore in file names, so the deletion has to find
  // the saved battle by the changed name.
  const std::string hers = JoinPath(GetSavedGamesFolder(), "St_ Ada.KV3");
  const std::string his = JoinPath(GetSavedGamesFolder(), "Bryn.KV3");
  ScratchHome::Write(hers, "battle");
  ScratchHome::Write(his, "battle");
  EXPECT_TRUE(DeleteHeroByName("st. ada"));
  EXPECT_THAT(Roster(), ElementsAre("Bryn"));
  EXPECT_FALSE(FileExists(hers));
  EXPECT_TRUE(FileExists(his));
}

TEST_F(HeroArchiveTest, AFailedSaveChangesNothing) {
  Add({"Ada"});
  const auto before = ReadWholeFile(path_);
  {
    // The shortage lasts until the end of this block; the checks after it run with room on the
    // disk.
    const FullDisk disk(1000);
    EXPECT_FALSE(SaveHero(MakeHero("Ada", 2)));
    EXPECT_FALSE(SaveHero(MakeHero("Bryn")));
    // The hero in play is saved as screens close: the player is told that it was not.
    SetCurrentHero(MakeHero("Ada", 3));
    EXPECT_FALSE(SaveCurrentHero());
    // Exactly one message, so the two direct calls of SaveHero failed silently and only
    // SaveCurrentHero spoke up.
    EXPECT_EQ(home_.Machine().Shown().messages.size(), 1u);
    SetCurrentHero({});
  }
  // There is room again, so this refusal is due to the class out of range.
  EXPECT_FALSE(SaveHero({.name = "Ada", .heroClass = HeroClass{29}}));
  EXPECT_EQ(ReadWholeFile(path_), before);
}

// A game that dies halfway through writing the archive leaves its heroes as they were.
TEST_F(HeroArchiveTest, AWriteCutShortByTheGamesEndLosesNoHero) {
  Add({"Ada", "Bryn"});
  const std::size_t whole = ReadWholeFile(path_)->size();
  // The write is cut short in a child process: the file size limit and the fatal signal strike it
  // alone, and the parent lives on to inspect the archive.
  const pid_t writer = fork();
  ASSERT_GE(writer, 0);
  if (writer == 0) {
    // The system ends the writer at this length, in the middle of its write.
    std::signal(SIGXFSZ, SIG_DFL);
    // With the signal ignored, a write beyond the limit would only return an error, and this would
    // be an ordinary failed save.
    const rlimit limit{whole / 2, whole / 2};
    setrlimit(RLIMIT_FSIZE, &limit);
    static_cast<void>(SaveHero(MakeHero("Ada", 9)));
    // Reached only if the write was not cut. Leaving by _exit skips the exit handlers inherited
    // from the test program, and the parent then sees a normal exit and fails the test.
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(writer, &status, 0), writer);
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGXFSZ) << "the write was not cut";

  const std::vector<HeroRecord> stored = LoadHeroRoster();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].level, 1);
  // Whatever the cut write left behind must not hinder the next save.
  ASSERT_TRUE(SaveHero(MakeHero("Cato")));
  EXPECT_THAT(Roster(), ElementsAre("Ada", "Bryn", "Cato"));
}

TEST_F(HeroArchiveTest, AnImpossibleIndexIsNeverBuiltOn) {
  Add({"Ada"});
  Bytes index(65'540);
  // Both bytes are 1, so the count is 1 + 256 = 257 in either byte order, one more than the 256
  // heroes that the next test manages to store.
  index[0] = index[1] = 1;  // 257 names.
  Overwrite("data.dat", index);
  EXPECT_THAT(Roster(), IsEmpty());
  EXPECT_FALSE(SaveHero(MakeHero("Bryn")));
  // Ada's entry exists already, and saving a known hero does not write the index, so the bad count
  // does not stand in the way.
  EXPECT_TRUE(SaveHero(MakeHero("Ada", 2)));
}

TEST_F(HeroArchiveTest, AHundredAreListedAndAFullIndexTakesNoMore) {
  for (int n = 0; n < 256; ++n) Add({std::to_string(n)});
  EXPECT_EQ(Roster().size(), 100u);
  EXPECT_FALSE(SaveHero(MakeHero("Ada")));
  // A full index still lets a known hero be saved, even the last one, which lies beyond the
  // hundred that are listed.
  EXPECT_TRUE(SaveHero(MakeHero("255", 2)));
}

TEST_F(HeroArchiveTest, OnlyTheVeryHeroThatWasLostIsPurged) {
  HeroRecord mortal = MakeHero("Ada");
  mortal.mode = HeroMode::kLostOnDeath;
  ASSERT_TRUE(SaveHero(mortal));
  EXPECT_THAT(Roster(), ElementsAre("Ada"));
  const auto before = ReadWholeFile(path_);
  RememberDeletedHero("Ada", mortal.IdentityNumber());
  // Loading the roster does the purge itself: the hero is dropped from the list and its entry from
  // the file, which is why the file is smaller afterwards.
  EXPECT_THAT(Roster(), IsEmpty());
  EXPECT_LT(ReadWholeFile(path_)->size(), before->size());

  // Same name, different identity: a new hero that the remembered deletion must not touch.
  mortal.identity[3] = 5;
  ASSERT_TRUE(SaveHero(mortal));
  EXPECT_THAT(Roster(), ElementsAre("Ada"));
}

TEST_F(HeroArchiveTest, TheLoadedRosterFindsAHeroInAnyCaseOrElseItsFirst) {
  HeroRecord found;
  ReloadHeroRoster();
  EXPECT_FALSE(FindRosterHeroByName("Ada", found)) << "an empty roster has nobody to give";
  Add({"Ada", "Bryn"});
  ReloadHeroRoster();
  ASSERT_TRUE(FindRosterHeroByName("BRYN", found));
  EXPECT_EQ(found.name.View(), "Bryn");
  ASSERT_TRUE(FindRosterHeroByName("Cato", found));
  EXPECT_EQ(found.name.View(), "Ada");
  FreeHeroRoster();
  EXPECT_THAT(GetHeroRoster(), IsEmpty());
}

TEST_F(HeroArchiveTest, ASystemEntryIsCopiedOutWhole) {
  ScratchHome::Write(JoinPath(GetInstallFolder(), "Assets\\Data\\System.xcr"),
                     MakeArchive({{"Army.cfg", "rows of armies"}}));
  const std::string loose = JoinPath(GetTempFolder(), "Tempfile.dat");
  ASSERT_TRUE(ExtractSystemArchiveFile("Army.cfg", loose));
  EXPECT_EQ(ReadTextFile(loose), "rows of armies");
  // The target is the file extracted before, so its old text shows that a failed extraction does
  // not empty it.
  EXPECT_FALSE(ExtractSystemArchiveFile("Missing.cfg", loose));
  EXPECT_EQ(ReadTextFile(loose), "rows of armies") << "a missing entry leaves the file alone";
}

TEST(HeroPassword, IsStoredAsASaltedDigestThatIgnoresCase) {
  HeroRecord hero = MakeHero("Ada");
  // The password is the same and the identities differ, so differing digests show that the hero's
  // own data goes into them.
  HeroRecord other{.identity = {4, 3, 2, 1}};
  ASSERT_TRUE(SetHeroPassword(hero, "Sesame") && SetHeroPassword(other, "Sesame"));
  EXPECT_EQ(hero.passwordDigest.View().size(), 18u);
  EXPECT_NE(hero.passwordDigest, other.passwordDigest);
  EXPECT_TRUE(IsHeroPassword(hero, "sESAME"));
  EXPECT_FALSE(IsHeroPassword(hero, ""));
  // An empty password removes the protection, after which whatever is entered is accepted.
  ASSERT_TRUE(SetHeroPassword(hero, ""));
  EXPECT_TRUE(IsHeroPassword(hero, "anything"));
}

}  // namespace
}  // namespace kv
