/*
 * Checks how campaign progress is saved, read back and cleared, and what becomes of it when a file
 * is damaged, missing or cannot be written. OpenCampaign loads the scenario and lays saved
 * progress over it, so a test saves, calls ClearCampaignState and opens again to be sure that the
 * values come from the file and not from memory. WriteCampaignStateFile and ReadCampaignStateFile
 * do the same with bytes in memory. A campaign has two files, the state and the journal, and
 * counts as existing when both are there.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign_world.h"
#include "core/settings/options.h"
#include "platform/files.h"
#include "support/full_disk.h"

namespace kv {
namespace {

using testing::ElementsAre;

class CampaignStateTest : public testing::Test {
 protected:
  static CampaignState& Campaign() { return TheCampaign(); }
  static int Place(std::string_view code) { return FindCampaignLocation(code); }

  // Progress that touches every part of the file.
  static void MakeProgress() {
    // Needs an open campaign, because the codes are looked up in the loaded scenario and the
    // results index its vectors. globals[2] exists since a variable's index attribute is its slot:
    // quest at 0 and ships at 2 make three globals.
    CampaignState& state = Campaign();
    state.current = {Place("LOC_HARBOUR"), "LOC_HARBOUR"};
    state.days = 40;
    state.diplomacy[15] = -7;
    state.crowns = 1234;
    state.bonusEarned[1] = true;
    state.options = {.scrollStep = 2, .difficulty = 3, .sounds = 1, .screenSize = 2};
    state.companions = {-1, 6};
    state.seeds = {.merchantA = 11, .tavernA = 22, .merchantB = 33, .tavernB = 44};
    state.pending.action = {FindCampaignAction("ACT_FIGHT"), "ACT_FIGHT"};
    state.pending.actionLocation = {Place("LOC_SUNDEREDISLE"), "LOC_SUNDEREDISLE"};
    state.globals[2].value = -5;
    state.locations[static_cast<std::size_t>(Place("LOC_SUNDEREDISLE"))].variables[1].value = 9;
    state.locations[static_cast<std::size_t>(Place("LOC_FORT"))].revealed = true;
  }

  static Bytes StateFile() { return ReadWholeFile(GetCampaignStatePath()).value_or(Bytes{}); }

  CampaignWorld world_;
};

TEST_F(CampaignStateTest, ProgressComesBackOverAFreshScenario) {
  ASSERT_TRUE(OpenCampaign(false));
  MakeProgress();
  ASSERT_TRUE(SaveCampaignState());
  ClearCampaignState();
  ASSERT_TRUE(OpenCampaign(false));

  const CampaignState& state = Campaign();
  EXPECT_EQ(state.current.index, Place("LOC_HARBOUR"));
  EXPECT_EQ(state.days, 40);
  EXPECT_EQ(state.diplomacy[15], -7);
  EXPECT_EQ(state.crowns, 1234);
  EXPECT_TRUE(state.bonusEarned[1]);
  EXPECT_EQ(state.options.scrollStep, 2);
  EXPECT_EQ(state.options.difficulty, 3);
  EXPECT_EQ(state.options.screenSize, 2);
  EXPECT_THAT(state.companions, ElementsAre(-1, 6));
  EXPECT_EQ(state.seeds.merchantA, 11);
  EXPECT_EQ(state.seeds.tavernA, 22);
  EXPECT_EQ(state.seeds.merchantB, 33);
  EXPECT_EQ(state.seeds.tavernB, 44);
  EXPECT_EQ(state.pending.action.index, FindCampaignAction("ACT_FIGHT"));
  EXPECT_EQ(state.pending.actionLocation.index, Place("LOC_SUNDEREDISLE"));
  EXPECT_EQ(state.globals[2].value, -5);
  EXPECT_EQ(state.locations[static_cast<std::size_t>(Place("LOC_SUNDEREDISLE"))].variables[1].value,
            9);
  EXPECT_TRUE(state.locations[static_cast<std::size_t>(Place("LOC_FORT"))].revealed);
  EXPECT_FALSE(state.locations[static_cast<std::size_t>(Place("LOC_HARBOUR"))].revealed);
}

TEST_F(CampaignStateTest, TheFileKeepsItsLayout) {
  ASSERT_TRUE(OpenCampaign(false));
  MakeProgress();
  const Bytes file = WriteCampaignStateFile();
  // Three globals, two variables of the start, then the fort's revealed mark, then the end.
  ASSERT_EQ(file.size(), 224u + 5 * (4 + 76) + (4 + 33) + 4);
  auto word = [&](std::size_t at) {
    return file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24;
  };
  EXPECT_EQ(word(36), 40);
  EXPECT_EQ(word(72), 1234);
  // The file keeps a shop's two words together.
  EXPECT_THAT((std::array{word(108), word(112), word(116), word(120)}),
              ElementsAre(11, 33, 22, 44));
  EXPECT_EQ(std::string(file.begin() + 125, file.begin() + 134), "ACT_FIGHT");
  EXPECT_EQ(std::string(file.begin() + 224, file.begin() + 228), "CCVA");
  EXPECT_EQ(file[228], 1);  // A global one first.
  EXPECT_EQ(std::string(file.end() - 4, file.end()), "CCEN");
  EXPECT_EQ(std::string(file.end() - 41, file.end() - 37), "CCSE");
}

TEST_F(CampaignStateTest, AnySpoiledFileIsReadUpToTheDamage) {
  ASSERT_TRUE(OpenCampaign(false));
  MakeProgress();
  Bytes file = WriteCampaignStateFile();
  // An unknown tag between the records is stepped over four bytes at a time.
  const Bytes stray{'X', 'Y', 'Z', 'W'};
  // The header ends at 224 and the first record begins there. Four stray bytes keep the tags
  // behind them in step with a reader that moves on by four.
  file.insert(file.begin() + 224, stray.begin(), stray.end());
  ClearCampaignState();
  ASSERT_TRUE(OpenCampaign(false));
  EXPECT_TRUE(ReadCampaignStateFile(file));
  EXPECT_EQ(Campaign().globals[2].value, -5);

  // A prefix lacks at least part of the end tag, and without that tag the reader returns false,
  // even if a single byte is missing. The campaign is cleared and opened anew so that one length
  // leaves nothing behind for the next.
  for (std::size_t length = 0; length < file.size(); ++length) {
    ClearCampaignState();
    ASSERT_TRUE(OpenCampaign(false));
    EXPECT_FALSE(ReadCampaignStateFile(ByteSpan(file).first(length))) << length;
  }

  // Even a file too short for its header leaves the hero somewhere on the map.
  ASSERT_TRUE(ReplaceFile(GetCampaignStatePath(), ByteSpan(file).first(10)));
  ClearCampaignState();
  ASSERT_TRUE(OpenCampaign(true));
  EXPECT_EQ(Campaign().current.index, Place("LOC_SUNDEREDISLE"));
}

TEST_F(CampaignStateTest, ValuesFromTheFileAreKeptInRange) {
  ASSERT_TRUE(OpenCampaign(false));
  CampaignStateFile header;
  header.currentLocationCode = "LOC_SUNK";  // Renamed in the scenario since.
  // Options out of range fall back to fixed values and are not clamped to the nearest bound: 9
  // becomes 1 for scrollStep, and 4 becomes 0 for screenSize. Companions 300 and -4 both become
  // -1, a free slot.
  header.options = {9, -1, 5, 4};
  header.companions = {300, -4};
  header.pendingIsAmbush = true;
  header.pendingAmbush = "AMB_WOLVES";
  ByteWriter out;
  out.Write(header);
  out.Write("CCEN"_cc.Value());
  EXPECT_TRUE(ReadCampaignStateFile(out.Written()));

  const CampaignState& state = Campaign();
  EXPECT_EQ(state.current.index, Place("LOC_SUNDEREDISLE"));
  EXPECT_EQ(state.current.code, "LOC_SUNDEREDISLE");
  EXPECT_EQ(state.options.scrollStep, 1);
  EXPECT_EQ(state.options.difficulty, 1);
  EXPECT_EQ(state.options.sounds, 1);
  EXPECT_EQ(state.options.screenSize, 0);
  EXPECT_THAT(state.companions, ElementsAre(-1, -1));
  // A later run knows no ends of the ambushed journey, and settles it where the hero stands.
  EXPECT_EQ(state.pending.ambush.index, FindCampaignAmbush("AMB_WOLVES"));
  EXPECT_EQ(state.pending.ambushLocation.index, Place("LOC_SUNDEREDISLE"));
  EXPECT_EQ(state.pending.origin.index, Place("LOC_SUNDEREDISLE"));
  EXPECT_EQ(state.pending.destination.index, Place("LOC_SUNDEREDISLE"));
}

TEST_F(CampaignStateTest, AFailedSaveSaysSoAndLosesNoProgress) {
  ASSERT_TRUE(OpenCampaign(false));
  MakeProgress();
  ASSERT_TRUE(SaveCampaignState());
  const Bytes before = StateFile();
  Campaign().crowns = 99;
  {
    // The full disk lasts as long as this block. The old file must stay the same byte for byte, so
    // a save may not cut it short before the new content is written.
    FullDisk disk(100);
    EXPECT_FALSE(SaveCampaignState());
  }
  EXPECT_EQ(StateFile(), before);
}

TEST_F(CampaignStateTest, CompanionsTakeTheFirstFreeSlotAndSave) {
  ASSERT_TRUE(OpenCampaign(false));
  // With false the first argument is a companion to add; with true it is the slot to empty. The
  // later call with 0 therefore removes companion 4 and leaves 8 in slot 1.
  SetCampaignCompanion(4, false);
  SetCampaignCompanion(8, false);
  EXPECT_THAT(Campaign().companions, ElementsAre(4, 8));
  EXPECT_TRUE(IsCampaignCompanion(8));
  EXPECT_FALSE(HasFreeCampaignCompanionSlot());
  const Bytes saved = StateFile();
  ASSERT_FALSE(saved.empty());
  ASSERT_TRUE(DeleteFileByName(GetCampaignStatePath()));
  SetCampaignCompanion(9, false);  // No room: nothing changes and nothing is written.
  EXPECT_FALSE(FileExists(GetCampaignStatePath()));
  SetCampaignCompanion(0, true);
  EXPECT_EQ(GetCampaignCompanion(0), std::nullopt);
  EXPECT_EQ(GetCampaignCompanion(1), 8);
  EXPECT_EQ(CountCampaignCompanions(), 1);
  EXPECT_TRUE(FileExists(GetCampaignStatePath()));
}

// Clearing is partial: the ambush mark and the ends of its journey stay, while the pending action
// goes. Code that wants the ambush gone too has to reset pending itself, as EndSmallCampaign does.
TEST_F(CampaignStateTest, ClearingKeepsTheHeroAndTheAmbushedJourney) {
  CampaignState& state = Campaign();
  state.pending.isAmbush = true;
  state.pending.origin = {2, "LOC_FORT"};
  state.pending.action = {1, "ACT_FIGHT"};
  state.seeds.tavernB = 5;
  ClearCampaignState();
  EXPECT_EQ(state.heroName, "Maren");
  EXPECT_TRUE(state.pending.isAmbush);
  EXPECT_EQ(state.pending.origin.code, "LOC_FORT");
  EXPECT_EQ(state.pending.action.index, -1);
  EXPECT_EQ(state.seeds.tavernB, kShopSeedNotDrawn);
  EXPECT_EQ(state.current.index, -1);
}

TEST_F(CampaignStateTest, ANewCampaignStartsAtTheStartWithItsRaceStanding) {
  // A new campaign takes its screen size from the stored program options, so they are set and
  // saved before it is opened.
  TheOptions().resolutionSelected = 2;
  SaveOptionsToRegistry();
  ASSERT_TRUE(OpenCampaign(true));
  EXPECT_TRUE(CampaignFilesExist());
  const CampaignState& state = Campaign();
  EXPECT_EQ(state.diplomacy[0], -10);
  EXPECT_EQ(state.diplomacy[8], 7);
  EXPECT_EQ(state.options.scrollStep, 1);
  EXPECT_EQ(state.options.difficulty, 1);
  EXPECT_EQ(state.options.sounds, 1);
  EXPECT_EQ(state.options.screenSize, 2);
  EXPECT_EQ(state.current.index, Place("LOC_SUNDEREDISLE"));
  EXPECT_EQ(ReadTextFile(CampaignJournalFile()), "<Journal></Journal>");

  // The next visit goes on with it.
  ClearCampaignState();
  ASSERT_TRUE(OpenCampaign(true));
  EXPECT_EQ(Campaign().diplomacy[8], 7);
}

TEST_F(CampaignStateTest, AMissingJournalIsMadeAfreshAndTheCampaignGoesOn) {
  ASSERT_TRUE(OpenCampaign(true));
  Campaign().crowns = 70;
  ASSERT_TRUE(SaveCampaignState());
  ASSERT_TRUE(DeleteFileByName(CampaignJournalFile()));
  EXPECT_FALSE(CampaignFilesExist());
  // Deleting expects both files and refuses while the journal is missing, which leaves the
  // progress where it is.
  EXPECT_FALSE(DeleteCampaignFiles());
  EXPECT_TRUE(FileExists(GetCampaignStatePath()));

  ClearCampaignState();
  ASSERT_TRUE(OpenCampaign(true));
  EXPECT_EQ(Campaign().crowns, 70);
  EXPECT_TRUE(CampaignFilesExist());

  EXPECT_TRUE(DeleteCampaignFiles());
  EXPECT_FALSE(FileExists(GetCampaignStatePath()));
  EXPECT_FALSE(FileExists(CampaignJournalFile()));
}

TEST_F(CampaignStateTest, AScenarioWithoutTheStartCannotBegin) {
  // Replaces the whole archive, so LOC_SUNDEREDISLE, where a new campaign begins, is gone. Opening
  // then fails and leaves no state file behind.
  CampaignWorld::WriteArchive({{"a.loc", LocationXml("LOC_ELSEWHERE")}});
  EXPECT_FALSE(OpenCampaign(true));
  EXPECT_FALSE(FileExists(GetCampaignStatePath()));
}

TEST_F(CampaignStateTest, AHeroNameThatLeavesTheFolderNamesNoFile) {
  for (const std::string_view name : {"..", "a/b", "a\\b", ""}) {
    // The path of the state file depends on the hero's name. A name with a separator or two dots
    // gets no path, and opening and saving then report failure.
    SetCampaignHeroName(name);
    EXPECT_EQ(GetCampaignStatePath(), "") << name;
    EXPECT_FALSE(OpenCampaign(true)) << name;
    EXPECT_FALSE(SaveCampaignState()) << name;
  }
}

}  // namespace
}  // namespace kv
