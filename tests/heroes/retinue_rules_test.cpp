/*
 * Covers the rules behind the retinue, apart from its screens: what a computer player brings
 * along, what a veteran costs, how the points add up, and how the choices are reset, saved and
 * read back. The choices, the points, the current hero and the game mode are shared state that
 * outlives a test, so a test sets up what it relies on and clears what could disturb the next one.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "campaign/campaign_entry.h"
#include "campaign/province_data.h"
#include "core/files/binary_file.h"
#include "core/files/folders.h"
#include "core/game_mode.h"
#include "data/sides/player_bonus_record.h"
#include "heroes/attribute_formulas.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_bonuses.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_placement.h"
#include "heroes/retinue/retinue_state.h"
#include "platform/files.h"
#include "scenario/chunk.h"
#include "support/scratch_home.h"
#include "support/test_types.h"

namespace kv {
namespace {

TEST(ComputerRetinue, ArmyPointsBuyTheLeaderFirstAndNeverMoreThanFiftyUnits) {
  ScratchHome home;
  for (const int computerLevel : {1, 3}) {
    EXPECT_EQ(ChooseComputerRetinue(Race::kOrc, 1, computerLevel), (std::vector{"AOBX"_cc}));
  }
  // Even without a point to spend the leader comes along.
  EXPECT_EQ(ChooseComputerRetinue(Race::kOrc, 0, 3), (std::vector{"AOBX"_cc}));
  // The choice may differ from call to call, so it is made repeatedly. The leader is counted among
  // the 50 and stands first.
  for (int trial = 0; trial < 20; ++trial) {
    const std::vector<FourCc> codes = ChooseComputerRetinue(Race::kDwarf, 400, 3);
    EXPECT_EQ(codes.size(), 50u);
    EXPECT_EQ(codes.front(), "ADBX"_cc);
  }
  EXPECT_TRUE(ChooseComputerRetinue(Race::kNone, 10, 3).empty());
}

TEST(RetinueRules, VeteransCostTheirTypePlusTheirLevel) {
  TestTypes types;
  ArmyType soldier = MakeArmyType("ASOL"_cc);
  soldier.retinueCost = 3;
  types.AddArmy(soldier);
  struct Case {
    int level;
    int cost;
  };
  // On top of the type's 3, level 9 adds 3 and level 19 adds 15; level 30 costs no more than level
  // 19.
  for (const Case& c : {Case{0, 3}, Case{9, 6}, Case{19, 18}, Case{30, 18}}) {
    EXPECT_EQ(GetVeteranCost(0, c.level), c.cost) << c.level;
  }
  EXPECT_EQ(GetVeteranCost(-1, 4), -1);
}

TEST(RetinueRules, TheBattleStartForgetsCountsFlagsAndCandidatesButNotTypes) {
  RetinueChoices& choices = EditRetinueChoices();
  choices.recruitTypes[2] = 5;
  choices.recruitCounts[2] = 4;
  choices.veteranChosen[1] = true;
  choices.candidates[0].typeIndex = 7;
  ResetRetinueChoices();
  EXPECT_EQ(GetRetinueRecruitEntry(2).armyTypeIndex, 5);
  EXPECT_EQ(GetRetinueRecruitEntry(2).count, 0);
  EXPECT_FALSE(GetRetinueVeteranFlag(1));
  EXPECT_EQ(GetRetinueChoices().candidates[0].typeIndex, -1);
  // Index 8 lies past the eight veterans and answers false.
  EXPECT_FALSE(GetRetinueVeteranFlag(8));
}

TEST(RetinueRules, ArmyPointsAndTheSidesBonusAreCappedBeforeTheHeroAddsItsOwn) {
  ScratchHome home;
  HeroRecord hero;
  ResetHeroRecord(hero);
  hero.attributes = {{10, 10, 10, 40}};
  SetCurrentHero(hero);
  // Worked out with the game's own formulas, so the sums below hold whatever this hero is worth.
  const int heroPoints = GetHeroAttributeBonus(hero, AttributeFormula::kRetinuePoints) +
                         ComputeBonusTypeValue(BonusType::kRetinuePoints,
                                               GetHeroBonusLevel(hero, BonusType::kRetinuePoints));
  // 90 + 20 makes 110 and is cut to 100, while 30 + 20 stays at 50. The hero's points are added
  // after the cut.
  SetPlayerBonusRecord(0, PlayerBonusRecord{.retinuePoints = 20});
  StartRetinuePoints(90);
  EXPECT_EQ(GetRetinuePoints(), 100 + heroPoints);
  StartRetinuePoints(30);
  EXPECT_EQ(GetRetinuePoints(), 50 + heroPoints);
  // With the side's bonus gone, the 100 points below reach the cap by themselves, and the 10
  // bought lift them to 110.
  SetPlayerBonusRecord(0, std::nullopt);
  // Bought points come on top of everything, cap or not.
  hero.temporary = true;
  SetCurrentHero(hero);
  StartRetinuePoints(100);
  BuyRetinuePoints(10, 30);
  EXPECT_EQ(GetRetinuePoints(), 110 + heroPoints);
}

TEST(RetinueRules, TheChoicesOfASavedBattleComeBackAndABadBlockIsRefused) {
  ScratchHome home;
  RetinueChoices& choices = EditRetinueChoices();
  choices.recruitTypes = {3, 4, -1, -1, -1, -1, -1, -1};
  choices.recruitCounts = {2, 1, 0, 0, 0, 0, 0, 0};
  choices.veteranChosen = {false, true};
  const std::string path = JoinPath(GetUserFolder(), "retinue.bin");
  ScratchHome::Write(path, "");
  {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile(path, FileMode::kReplace));
    ASSERT_TRUE(WriteRetinueChunk(file));
    ASSERT_TRUE(file.CloseBinaryFile());
    EXPECT_EQ(file.GetBinaryFileSize(), 80);
  }
  ResetRetinueChoices();
  // The reset keeps the types, so they are cleared by hand. What is checked below can then come
  // only from the file.
  choices.recruitTypes.fill(-1);
  {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile(path, FileMode::kRead));
    // The reader works from inside the chunk, so the chunk is entered first.
    ASSERT_TRUE(EnterChunk(file, "SREC"_cc));
    ASSERT_TRUE(ReadRetinueChunk(file));
  }
  EXPECT_EQ(GetRetinueRecruitEntry(0).armyTypeIndex, 3);
  EXPECT_EQ(GetRetinueRecruitEntry(0).count, 2);
  EXPECT_TRUE(GetRetinueVeteranFlag(1));

  // The writer stores a negative count as it is; it is the reader that refuses it.
  choices.recruitCounts[0] = -5;
  {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile(path, FileMode::kReplace));
    ASSERT_TRUE(WriteRetinueChunk(file));
    ASSERT_TRUE(file.CloseBinaryFile());
  }
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile(path, FileMode::kRead));
  ASSERT_TRUE(EnterChunk(file, "SREC"_cc));
  EXPECT_FALSE(ReadRetinueChunk(file));
}

// Outside a campaign the recruit list reads the province data, which gives a new hero its copy.
TEST(RetinueRules, TheRecruitListReadsTheProvincesOutsideACampaignOnly) {
  ScratchHome home;
  CreateUserFolders();
  SetCurrentHero(HeroRecord{.fileName = "Wend", .name = "Wend", .race = Race::kDwarf});
  ScratchHome::Write("Data\\Quovane.prv", Bytes(800 * 600, 255));
  ScratchHome::Write("Data\\Quovane.cmp", WriteRecord(ProvinceRecord{}));
  const std::string copy = JoinPath(GetSavedGamesFolder(), "Quovane.Wend");

  // Campaign mode goes first, while no province data is loaded, so a count of 0 shows that nothing
  // was read.
  SetGameMode(GameMode::kCampaign);
  SetRecruitArmyTypes(PlayerId{0});
  EXPECT_EQ(CountProvinceRecords(), 0);
  EXPECT_FALSE(FileExists(copy));

  SetGameMode(GameMode::kSkirmish);
  SetRecruitArmyTypes(PlayerId{0});
  EXPECT_EQ(CountProvinceRecords(), 1);
  EXPECT_TRUE(FileExists(copy));

  // The province data, the mode and the hero would otherwise carry over into the next test.
  FreeProvinceData();
  SetGameMode(GameMode::kNone);
  SetCurrentHero({});
}

}  // namespace
}  // namespace kv
