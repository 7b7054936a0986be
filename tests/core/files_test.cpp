/*
 * Checks how files are found, listed, read and written, on a scratch disk that holds both an
 * installed folder and the player's own. Names are matched without regard to case throughout, also
 * where the returned path keeps the spelling asked for. Two kinds of object hold back their
 * effect: a replaced binary file changes when it is closed, and a changed ini file is written when
 * it is destroyed, which is why several tests put them in an inner block.
 */
#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "core/files/file_list.h"
#include "core/files/ini_file.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

TEST(Folders, ThePlayersScenarioHidesTheInstalledOne) {
  const ScratchHome home;
  const std::string own = JoinPath(GetScenarioFolder(FolderIndex::kUser), "Ford.scn");
  home.Write(own, "");
  for (const auto* name :
       {"FORD.SCN", "Pass.SCN", "A name that is far too long for any list.SCN"}) {
    home.Write(JoinPath("Scenario", name), "");
  }
  EXPECT_EQ(FindGameFile("Ford.scn", FileCategory::kScenario), own);

  FileList list;
  list.ScanFileList(FileCategory::kScenario, "*.SCN", FileList::Repeats::kDropped);
  // Of four files, the installed FORD.SCN is dropped as a repeat of the player's own and the
  // overlong name is left out.
  EXPECT_EQ(list.GetFileListCount(), 2);
  EXPECT_EQ(list.GetFileListPath(0), own);
  EXPECT_EQ(list.GetFileListPath(2), std::nullopt);
  // The filter compares case, so it rejects the player's "Ford.scn" but lets the installed
  // "FORD.SCN" through. That one takes index 0 and moves Pass.SCN to 1.
  list.ScanFileList(FileCategory::kScenario, "*.SCN", FileList::Repeats::kKept,
                    [](std::string_view path) { return !path.ends_with("Ford.scn"); });
  EXPECT_EQ(list.FindFileListEntry("pass.scn"), 1);
}

TEST(Folders, EachCategorySearchesItsFoldersInItsOwnOrder) {
  const ScratchHome home;
  const std::string user = GetUserFolder();
  for (const auto& [category, folder] : {std::pair{FileCategory::kMusic, "Music"},
                                         {FileCategory::kPersonality, "CustomAI"},
                                         {FileCategory::kUnitProfile, "CustomUnitAI"}}) {
    home.Write(JoinPath(JoinPath(user, folder), "both"), "");
    home.Write(JoinPath(JoinPath(user, folder), "own"), "");
    home.Write(JoinPath(folder, "both"), "");
    // These categories prefer the installed file and turn to the player's folder second, the
    // reverse of scenarios.
    EXPECT_EQ(FindGameFile("both", category),
              JoinPath(JoinPath(GetInstallFolder(), folder), "both"))
        << folder;
    EXPECT_EQ(FindGameFile("own", category), JoinPath(JoinPath(user, folder), "own")) << folder;
  }

  const std::string heroes = JoinPath(user, "HeroData.xcr");
  EXPECT_EQ(FindGameFile("HeroData.xcr", FileCategory::kUser), "");
  // Asked this way, a missing file yields the path where it would be created, so a caller can
  // write there.
  EXPECT_EQ(FindGameFile("HeroData.xcr", FileCategory::kUser, IfMissing::kFirstCandidate), heroes);
  home.Write(heroes, "");
  // The path repeats the name as it was asked for, not as it is spelled on disk.
  EXPECT_EQ(FindGameFile("herodata.XCR", FileCategory::kUser), JoinPath(user, "herodata.XCR"));
  EXPECT_EQ(FindGameFile("HeroData.xcr", FileCategory::kSavedGame), "");
}

TEST(Folders, ANameCannotLeadOutOfItsFolder) {
  const ScratchHome home;
  CreateUserFolders();
  home.Write(JoinPath(GetUserFolder(), "secret"), "");
  // kFirstCandidate returns a path even for a missing file, as "new" shows below, so an empty
  // result here means the name itself was refused.
  for (const auto* name : {"..\\secret", "../secret", "..", ""}) {
    EXPECT_EQ(FindGameFile(name, FileCategory::kScenario, IfMissing::kFirstCandidate), "");
  }
  EXPECT_EQ(FindGameFile("new", FileCategory::kSavedGame, IfMissing::kFirstCandidate),
            JoinPath(GetSavedGamesFolder(), "new"));
}

// Only the last extension goes. A dot in a folder name does not count, and neither does one that
// starts the file name.
TEST(Folders, BaseNames) {
  for (const auto& [path, name] : {std::pair{"a\\Tutorial.1.scn", "Tutorial.1"},
                                   {"a.b\\c", "c"},
                                   {".hidden", ".hidden"},
                                   {"x", ""}}) {
    EXPECT_EQ(GetFileBaseName(path), name);
  }
}

TEST(FileSearch, YieldsTheMatchingNamesOneByOne) {
  const ScratchHome home;
  for (const auto* path : {"Assets\\Terrain\\b.XCR", "Assets\\Terrain\\a.xcr",
                           "Assets\\Terrain\\a.txt", "Assets\\Terrain\\Old.xcr\\x"}) {
    home.Write(path, "");
  }
  FileSearch search;
  // A search without a match leaves the object ready for the next one.
  EXPECT_EQ(search.FindFirstFileName("Assets\\Terrain\\*.bik"), std::nullopt);
  std::vector<std::string> names;
  for (auto name = search.FindFirstFileName("assets\\terrain\\*.xcr"); name;
       name = search.FindNextFileName()) {
    names.push_back(*name);
  }
  // The order ignores case, or "Old.xcr" would come before the lower-case names.
  EXPECT_EQ(names, (std::vector<std::string>{"a.xcr", "b.XCR", "Old.xcr"})) << "folders too";
  EXPECT_EQ(search.FindNextFileName(), std::nullopt);
  search.FindFirstFileName("Assets\\Terrain\\*.txt");
  search.EndFileSearch();
  EXPECT_EQ(search.FindNextFileName(), std::nullopt);
}

TEST(BinaryFile, AskingTheSizeOfAClosedFileDoesNotEmptyIt) {
  const ScratchHome home;
  BinaryFile file;
  EXPECT_FALSE(file.OpenBinaryFile("state", FileMode::kRead));
  ASSERT_TRUE(file.OpenBinaryFile("state", FileMode::kReplace));
  ASSERT_TRUE(file.WriteRecord(std::int32_t{7}) && file.CloseBinaryFile());
  // The size is asked after closing a file opened with kReplace. Opening it again in that mode to
  // measure it would destroy the 4 bytes just written.
  EXPECT_EQ(file.GetBinaryFileSize(), 4);

  ASSERT_TRUE(file.OpenBinaryFile("state", FileMode::kAppend));
  // The file now has 4 + 2 bytes. After the first number only 2 remain, so the second read fails
  // and leaves 7 in place.
  ASSERT_TRUE(file.WriteRecord(std::int16_t{8}) && file.Seek(0));
  std::int32_t number = 0;
  EXPECT_TRUE(file.ReadRecord(number));
  EXPECT_FALSE(file.ReadRecord(number));
  EXPECT_EQ(number, 7);
}

TEST(BinaryFile, ASecondOpenIsRefusedAndAReplacementEmptiesOnlyWhenClosed) {
  const ScratchHome home;
  home.Write("Saved\\old", "12345");
  // A folder is not a file, though it exists.
  EXPECT_FALSE(FileExists("Saved"));
  EXPECT_TRUE(FileExists("saved\\OLD"));

  BinaryFile file;
  EXPECT_FALSE(file.OpenBinaryFile("", FileMode::kRead));
  ASSERT_TRUE(file.OpenBinaryFile("Saved\\old", FileMode::kUpdate));
  EXPECT_FALSE(file.OpenBinaryFile("Saved\\other", FileMode::kReplace));
  std::array<std::uint8_t, 2> two{};
  EXPECT_EQ(file.ReadBinaryFile(two), 2u) << "the first file stays open";
  EXPECT_TRUE(file.CloseBinaryFile());
  EXPECT_EQ(file.ReadBinaryFile(two), 0u);

  {
    // Destroyed without CloseBinaryFile, the replacement is given up and the old content stays.
    BinaryFile abandoned;
    ASSERT_TRUE(abandoned.OpenBinaryFile("Saved\\old", FileMode::kReplace));
  }
  EXPECT_EQ(ReadTextFile("Saved\\old"), "12345");
  ASSERT_TRUE(file.OpenBinaryFile("Saved\\old", FileMode::kReplace) && file.CloseBinaryFile());
  EXPECT_EQ(ReadTextFile("Saved\\old"), "");
}

TEST(IniFile, Lookups) {
  const ScratchHome home;
  // A later line replaces an earlier one with the same key, so A=14 beats a=3, and a semicolon
  // ends the value. Spaces around a section line are ignored, but those around "=" belong to key
  // and value.
  home.Write("Font.ini", "top=1\r\n// a=2\n [One] \na=3\nA=14;remark\nb = 5\n[one]\nc=6\nbare");
  IniFile ini;
  EXPECT_FALSE(ini.OpenIniFile("Missing.ini"));
  // The default is returned as given; the semicolon cuts only text from the file.
  EXPECT_EQ(ini.GetIniValue("", "top", "x;y"), "x;y");
  ASSERT_TRUE(ini.OpenIniFile("Font.ini"));
  EXPECT_EQ(ini.GetIniValueInt("", "top"), 1);
  EXPECT_EQ(ini.GetIniValue("ONE", "a"), "14");
  EXPECT_EQ(ini.GetIniValue("One", "b "), " 5");
  EXPECT_EQ(ini.GetIniValueInt("One", "c", "9"), 9) << "only the first section of a name counts";
}

TEST(IniFile, AZeroByteEndsItsLineAndTheFileOnlyAtALinesStart) {
  const ScratchHome home;
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes, where a plain literal would end at the first. The zero
  // after a space ends just that line, while the one before [C] stands at a line's start and ends
  // the file.
  home.Write("Odd.ini", "[A]\n \0hidden=1\nk=2\0tail\n[B\0]\nm=3\n\0[C]\nn=4\n"s);
  {
    IniFile ini;
    ASSERT_TRUE(ini.OpenIniFile("Odd.ini"));
    EXPECT_EQ(ini.GetIniValue("A", "k"), "2");
    // Without its closing bracket "[B" starts nothing, so m still belongs to section A.
    EXPECT_EQ(ini.GetIniValue("A", "m"), "3") << "[B is no section line";
    EXPECT_EQ(ini.GetIniValue("C", "n", "none"), "none");
    ini.SetIniValue("D", "kept", "5");
  }
  // Written back, nothing of the old zero bytes hides what follows them.
  IniFile again;
  ASSERT_TRUE(again.OpenIniFile("Odd.ini"));
  EXPECT_EQ(again.GetIniValue("D", "kept"), "5");
}

TEST(IniFile, ChangesAreWrittenBackBesideANumberedBackup) {
  const ScratchHome home;
  const std::string before = "[Empty]\n[A]\nk=1\n";
  home.Write("my.music\\Songs.ini", before);
  home.Write("my.music\\Songs.ini.002", "");
  {
    IniFile ini;
    ASSERT_TRUE(ini.OpenIniFile("my.music\\Songs.ini", {.backup = true}));
    ini.SetIniValue("a", "K", "2");
    ini.SetIniValue("B", "n", "3");
  }
  // Sections and keys keep their first spelling, new ones go to the end, and a section without
  // keys is not written.
  EXPECT_EQ(ReadTextFile("my.music\\Songs.ini"), "[A]\nk=2\n[B]\nn=3\n");
  // The backup takes the number after the highest present, not the free 001, and holds the text
  // from before the changes.
  EXPECT_EQ(ReadTextFile("my.music\\Songs.ini.003"), before);
}

}  // namespace
}  // namespace kv
