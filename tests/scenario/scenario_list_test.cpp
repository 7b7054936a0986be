/*
 * Tests how the scenario list gathers files from the user's and the installation's folders, names,
 * filters and sorts them, and how briefing texts are found. The fixture writes small scenarios
 * into a scratch home together with a Scenario.cfg that holds titles and briefing lines, and each
 * test then builds the list or asks for a text. Battle mode is shared state that decides whether
 * wrapped files are listed, so it is set before a build and switched off at the end.
 */
#include "scenario/scenario_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "battle/battle_world.h"
#include "core/files/file_list.h"
#include "core/files/folders.h"
#include "core/text/language.h"
#include "platform/files.h"
#include "scenario/scenario_file.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

Bytes Scenario(int mapSize, int players) {
  // The header is given no name, so the titles that the tests expect come from Scenario.cfg or
  // from the file's own name.
  ScenarioParts parts;
  parts.header.playerCount = players;
  parts.header.mapWidth = parts.header.mapHeight = mapSize;
  return AssembleScenarioFile(parts);
}

void Install(FolderIndex folder, std::string_view file, ByteSpan bytes) {
  ScratchHome::Write(JoinPath(GetScenarioFolder(folder), file), bytes);
}

std::vector<std::string> Names(const ScenarioList& list) {
  std::vector<std::string> names;
  for (int index = 0; index < list.GetScenarioCount(); ++index) {
    names.push_back(list.GetScenarioDisplayName(index));
  }
  return names;
}

class ScenarioListTest : public testing::Test {
 protected:
  ScenarioListTest() {
    SetBattleMode(true);
    Install(FolderIndex::kUser, "Marsh.SCN", Scenario(128, 4));
    Install(FolderIndex::kUser, "ford.SCN", Scenario(64, 2));
    Install(FolderIndex::kInstallation, "Ford.SCN", Scenario(256, 6));
    Install(FolderIndex::kInstallation, "Crags.SCN", Scenario(128, 2));
    // 200 bytes are fewer than the 352 of a header, so this file cannot be read as a scenario.
    Install(FolderIndex::kInstallation, "Torn.SCN", Bytes(200, 'S'));
    // The keys differ in case from the files' names, so finding Marsh.SCN and Crags.SCN here
    // depends on a comparison that ignores case.
    ScratchHome::Write(LanguageFolder() + "Scenario.cfg",
                       "/ Titles of the scenarios\n[SCEN_MARSH.scn] Black Marsh\n"
                       "[SCENTEXT00_crags.scn] The crags are steep.\n"
                       "[SCENTEXT01_Crags.SCN] Bring climbers.\n");
  }
  ~ScenarioListTest() override { SetBattleMode(false); }

  ScratchHome home;
  ScenarioList list;
};

TEST_F(ScenarioListTest, ListsEachReadableFileOnceSortedByItsTitle) {
  list.BuildScenarioList({});
  // The player's "ford" hides the installation's, and the torn file is left out.
  EXPECT_EQ(Names(list), (std::vector<std::string>{"Black Marsh", "Crags", "ford"}));
  EXPECT_EQ(list.FindScenarioByName("BLACK marsh"), 0);
  EXPECT_EQ(list.FindScenarioByFileName("FORD.scn"), 2);
  EXPECT_EQ(list.GetScenarioPath(2), JoinPath(GetScenarioFolder(FolderIndex::kUser), "ford.SCN"));
  // An index outside the list, on either side, gives an empty name.
  EXPECT_EQ(list.GetScenarioDisplayName(3), "");
  EXPECT_EQ(list.GetScenarioDisplayName(-1), "");
}

TEST_F(ScenarioListTest, FiltersBySizeAndPlayersAndPutsTheRandomMapFirst) {
  list.BuildScenarioList({.mapSize = 128, .playerCount = 2, .randomMapFirst = true});
  // Marsh has the right size but four players, so Crags alone passes both filters. The random map
  // is the second entry; it comes first and has an empty path, since no file stands behind it.
  ASSERT_EQ(list.GetScenarioCount(), 2);
  EXPECT_EQ(list.GetScenarioPath(0), "");
  EXPECT_EQ(list.GetScenarioDisplayName(1), "Crags");

  list.BuildScenarioList({.mapSize = 192});
  EXPECT_EQ(list.GetScenarioCount(), 0);
}

TEST(FullScenarioList, GivesUpItsLastScenarioForTheRandomMap) {
  ScratchHome home;
  SetBattleMode(true);
  // The list reads no more than the header.
  const Bytes whole = Scenario(64, 2);
  const Bytes header(whole.begin(), whole.begin() + 352);
  // This file is stored before the loop because std::ofstream creates no folders.
  Install(FolderIndex::kUser, "Map1000.SCN", header);
  // Written plainly, since a thousand safe replacements take long.
  const std::filesystem::path folder = ResolvePath(GetScenarioFolder(FolderIndex::kUser));
  // With this file the folder holds kCapacity + 5 scenarios, more than the list can take. The
  // numbers all have four digits, so sorting by name is also sorting by number.
  for (int file = 1; file < FileList::kCapacity + 5; ++file) {
    std::ofstream(folder / ("Map" + std::to_string(1000 + file) + ".SCN"), std::ios::binary)
        .write(reinterpret_cast<const char*>(header.data()), std::ssize(header));
  }
  ScenarioList list;
  list.BuildScenarioList({.randomMapFirst = true});
  EXPECT_EQ(list.GetScenarioCount(), FileList::kCapacity);
  EXPECT_EQ(list.GetScenarioPath(0), "");
  EXPECT_EQ(list.GetScenarioDisplayName(1), "Map1000");
  // The random map takes entry 0, so entry n is Map(999 + n): with 1024 entries the last is 999 +
  // 1023 = 2022, and Map2023 no longer fits.
  EXPECT_EQ(list.GetScenarioDisplayName(FileList::kCapacity - 1), "Map2022");
  SetBattleMode(false);
}

TEST_F(ScenarioListTest, TheEditorNeverOffersAWrappedScenario) {
  // The check word is left at zero instead of being computed, and the list still shows the file in
  // battle mode.
  Bytes wrapped{'K', 'V', '2', 'A', 0, 0, 0, 0};
  for (const std::uint8_t byte : Scenario(64, 2))
    wrapped.push_back(static_cast<std::uint8_t>(~byte));
  Install(FolderIndex::kUser, "Veiled.SCN", wrapped);
  list.BuildScenarioList({});
  EXPECT_TRUE(list.FindScenarioByName("Veiled"));
  SetBattleMode(false);
  // The list is rebuilt after the mode has changed, so that it is made under the editor's rules.
  list.RebuildScenarioList();
  EXPECT_FALSE(list.FindScenarioByName("Veiled"));
}

TEST(ScenarioTexts, AKeyIsFoundWhateverItsCaseAndCutToItsDestination) {
  constexpr std::string_view kTexts =
      "[SCEN_A.SCN] Old\r\n[scen_b.scn] Hollow Tarn\r\n[SCEN_B.SCN] Later";
  EXPECT_EQ(ReadCfgKey(kTexts, "[SCEN_B.SCN]", 39), "Hollow Tarn") << "the first line wins";
  // Seven characters would be "Hollow" and the blank behind it; the blank is trimmed after the
  // cut. The limit counts characters of text alone, as the next case shows with 1 giving "H".
  EXPECT_EQ(ReadCfgKey(kTexts, "[SCEN_B.SCN]", 7), "Hollow");
  EXPECT_EQ(ReadCfgKey(kTexts, "[SCEN_B.SCN]", 1), "H");
  EXPECT_EQ(ReadCfgKey(kTexts, "[SCEN_C.SCN]", 39), std::nullopt);
}

TEST_F(ScenarioListTest, BriefingsComeFromAFileOrFromTheTitles) {
  EXPECT_EQ(LoadCampaignScenarioText("Crags.SCN"),
            (std::vector<std::string>{"The crags are steep.", "Bring climbers."}));
  // A text file of its own wins; only line ends are stripped, and twenty lines are kept.
  std::string text = "Line one\r\n";
  for (int line = 2; line <= 25; ++line) text += "Line " + std::to_string(line) + "\n";
  // The last line has no line end, though with 25 lines it lies beyond the twenty that are kept.
  text.pop_back();
  ScratchHome::Write(JoinPath(GetInstallFolder(), "Crags.txt"), text);
  const std::vector<std::string> lines = LoadCampaignScenarioText("Crags.SCN");
  ASSERT_EQ(lines.size(), 20u);
  EXPECT_EQ(lines[0], "Line one");
  EXPECT_EQ(lines[19], "Line 20");
  ScratchHome::Write(JoinPath(GetInstallFolder(), "Crags.txt"), "Alpha\nOmega");
  EXPECT_EQ(LoadCampaignScenarioText("Crags.SCN"), (std::vector<std::string>{"Alpha", "Omega"}));
  // Marsh has a title in Scenario.cfg but no briefing lines and no text file; the title does not
  // stand in for them.
  EXPECT_TRUE(LoadCampaignScenarioText("Marsh.SCN").empty());
}

}  // namespace
}  // namespace kv
