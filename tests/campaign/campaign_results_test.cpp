/*
 * Checks what the result of a battle, choice or ambush does to the shared state behind
 * TheCampaign: crowns, experience, diplomacy, globals, days, shop seeds and the hero's place. The
 * fixture puts a small map and a pending battle on top of a cleared campaign; a test adjusts that
 * state, applies a result and reads it back. ApplyCampaignBattleResult works from state.pending,
 * so the action or ambush must be set there first, while ApplyCampaignActionRules is handed its
 * action. The last tests cover what comes before a battle: ambush rolls, the computer's level, the
 * difficulty estimate and whether a map can start.
 */
#include "campaign/campaign_results.h"

#include <gtest/gtest.h>

#include "campaign/campaign_battle.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_files.h"
#include "campaign/campaign_model.h"
#include "campaign_world.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "platform/files.h"

namespace kv {
namespace {

CampaignDiplomacyChange Change(int side, int by, int lo, int hi) {
  return {.side = side, .modification = by, .minimum = lo, .maximum = hi};
}

CampaignCondition Effect(CampaignConditionKind kind, int value) {
  return {.kind = kind,
          .global = true,
          .variable = "deeds",
          .op = CampaignConditionOp::kAdd,
          .value = value};
}

// A road from the hero's place 0 to place 1; place 2 waits behind it.
class CampaignResultsTest : public testing::Test {
 protected:
  // world_ is built before this body runs and clears the campaign, so nothing set here is wiped.
  // References pair an index with a code, and the two must agree, as in {0, "LOC_A"}.
  CampaignResultsTest() {
    CampaignState& state = TheCampaign();
    state.globals = {{"deeds", 0}};
    state.locations = {
        {.code = "LOC_A", .owner = 0}, {.code = "LOC_B", .owner = 1}, {.code = "LOC_C"}};
    state.locations[0].links = {{.travelTime = 2, .target = 1}};
    state.locations[1].links = {{.target = 0}, {.target = 2}};
    state.current = {0, "LOC_A"};
    state.seeds = {.merchantA = 5, .tavernA = 6, .merchantB = 7, .tavernB = 8};
    CampaignAction battle{.code = "ACT_FIGHT", .type = CampaignActionType::kBattle};
    battle.conditions = {Effect(CampaignConditionKind::kVictory, 1),
                         Effect(CampaignConditionKind::kDefeat, 10)};
    // For a battle, outcomes[0] is the victory. outcomes[1] stays empty, so a defeat brings
    // neither crowns nor experience.
    battle.outcomes[0].rewards = {
        {.kind = CampaignRewardKind::kCrowns, .data = 40, .text = "Spoils"},
        {.kind = CampaignRewardKind::kExperience, .data = 300}};
    battle.outcomes[0].diplomacy = {Change(3, 2, -20, 20)};
    state.actions = {battle};
    state.pending.action = {0, "ACT_FIGHT"};
    state.ambushes = {{.code = "AMB_RAIDERS", .battleMapCode = "", .conditions = {}}};
    state.ambushes[0].outcomes[0].rewards = {{.kind = CampaignRewardKind::kCrowns, .data = 7}};
  }

  // Turns the pending battle into an ambush on the road from place 0 to place 1. The pending
  // action stays set, so the two kinds of reward could be mixed up.
  static void Ambushed() {
    PendingCampaignBattle& pending = TheCampaign().pending;
    pending.isAmbush = true;
    pending.ambush = {0, "AMB_RAIDERS"};
    pending.origin = {0, "LOC_A"};
    pending.destination = {1, "LOC_B"};
    pending.ambushLocation = {0, "LOC_A"};
  }

  CampaignWorld world_;
};

TEST_F(CampaignResultsTest, DiplomacyMovesWithinItsBounds) {
  struct Case {
    int before;
    CampaignDiplomacyChange change;
    int after;
  };
  // A change stops at its bound, but a value already past it is not pulled back: 8 + 3 is cut to
  // 10, while 12 stays 12 under the same maximum. The last two rows mirror this at the minimum of
  // -5.
  const Case cases[] = {
      {8, Change(0, 3, -20, 10), 10},
      {12, Change(0, 3, -20, 10), 12},
      {-3, Change(0, -4, -5, 20), -5},
      {-7, Change(0, -4, -5, 20), -7},
  };
  for (const Case& c : cases) {
    CampaignAction choice{.type = CampaignActionType::kChoice};
    // For a choice, true applies outcomes[1] and false outcomes[0], the reverse of a won battle.
    choice.outcomes[1].diplomacy = {c.change};
    TheCampaign().diplomacy[0] = c.before;
    ApplyCampaignActionRules(choice, true);
    EXPECT_EQ(TheCampaign().diplomacy[0], c.after) << c.before;
  }
}

TEST_F(CampaignResultsTest, OnlyChangedRelationsAreToldAndAtMostFour) {
  CampaignAction choice{.type = CampaignActionType::kChoice};
  for (int side = 0; side < 5; ++side)
    choice.outcomes[0].diplomacy.push_back(Change(side, 1, 0, 20));
  choice.outcomes[0].diplomacy.push_back(Change(9, 1, 0, 20));  // Stays neutral.
  // 14 is the last value of a friend and 15 the first of an ally, so one point moves these five
  // sides into another class. Side 9 goes from 0 to 1 and keeps its class.
  TheCampaign().diplomacy = {14, 14, 14, 14, 14};
  ApplyCampaignActionRules(choice, false);
  EXPECT_EQ(GetCampaignRelationMessages().count, 4);
  EXPECT_EQ(TheCampaign().diplomacy[4], 15);
  EXPECT_EQ(TheCampaign().diplomacy[9], 1);
}

TEST_F(CampaignResultsTest, AWonBattleGivesItsRewardsOnceAndALostOneOnlyItsDefeat) {
  CampaignState& state = TheCampaign();
  EditCurrentHero().experience = 100;
  EXPECT_EQ(ApplyCampaignBattleResult(true), 300);
  EXPECT_EQ(state.crowns, 40);
  EXPECT_EQ(GetCurrentHero().experience, 400);
  EXPECT_EQ(state.diplomacy[3], 2);
  EXPECT_EQ(state.globals[0].value, 1);
  EXPECT_EQ(state.days, 1);
  EXPECT_EQ(state.seeds.merchantA, kShopSeedNotDrawn);
  EXPECT_TRUE(state.locations[1].revealed);
  EXPECT_EQ(GetCampaignMessageText(), "Spoils");
  EXPECT_EQ(GetCampaignMessageText(), "");

  // The pending action is still there after the first result, so the same battle can be applied
  // again as a defeat: deeds goes from 1 to 11 and another day passes.
  EXPECT_EQ(ApplyCampaignBattleResult(false), 0);
  EXPECT_EQ(state.crowns, 40);
  EXPECT_EQ(state.diplomacy[3], 2);
  EXPECT_EQ(state.globals[0].value, 11);
  EXPECT_EQ(state.days, 2);
  EXPECT_TRUE(FileExists(GetCampaignStatePath()));
}

TEST_F(CampaignResultsTest, LockedExperienceIsNotGiven) {
  EditCurrentHero().experienceLocked = true;
  EXPECT_EQ(ApplyCampaignBattleResult(true), 0);
  EXPECT_EQ(GetCurrentHero().experience, 0);
}

TEST_F(CampaignResultsTest, AnAmbushWonGoesOnAndOneLostGoesBack) {
  for (const bool won : {true, false}) {
    TheCampaign().current = {0, "LOC_A"};
    TheCampaign().seeds.tavernB = 3;
    Ambushed();
    ApplyCampaignBattleResult(won);
    EXPECT_EQ(TheCampaign().current.index, won ? 1 : 0);
    EXPECT_EQ(TheCampaign().seeds.tavernB, kShopSeedNotDrawn);
  }
  // 7 and not 47: the ambush pays once, for the win, and the 40 crowns of the pending action are
  // left out.
  EXPECT_EQ(TheCampaign().crowns, 7);
}

TEST_F(CampaignResultsTest, AnAmbushFromAnEarlierRunStartsFromWhereTheHeroStands) {
  Ambushed();
  TheCampaign().pending.origin = {-1, ""};
  TheCampaign().pending.destination = {-1, ""};
  TheCampaign().current = {1, "LOC_B"};
  ApplyCampaignBattleResult(true);
  EXPECT_EQ(TheCampaign().current.index, 1);
}

TEST_F(CampaignResultsTest, AChoiceLeavesTheShopsAlone) {
  CampaignAction choice{.code = "ACT_ASK", .type = CampaignActionType::kChoice};
  ApplyCampaignActionRules(choice, true);
  EXPECT_EQ(TheCampaign().seeds.merchantA, 5);
  EXPECT_EQ(TheCampaign().days, 1);
}

TEST_F(CampaignResultsTest, AnAmbushStrikesByTheChanceOfItsPlacesOwner) {
  CampaignState& state = TheCampaign();
  state.locations[0].ambushes = {{"AMB_RAIDERS", 0, CampaignAmbushType::kLeave}};
  state.diplomacy[0] = 20;  // The owner of the origin is an ally.
  state.ambushes[0].chances = {100, 0, 0, 0};
  CampaignAmbushRoll roll;
  // The roll is random, so it is repeated with certain chances: 100 for an ally must strike in 20
  // tries out of 20, and the 0 further down must not strike once.
  for (int i = 0; i < 20; ++i) ASSERT_EQ(RollCampaignAmbush(0, 1, roll), 0);
  EXPECT_EQ(roll.location, 0);
  EXPECT_EQ(roll.ambush, 0);
  EXPECT_EQ(roll.destination, 1);

  state.ambushes[0].chances = {0, 100, 100, 100};
  for (int i = 0; i < 20; ++i) ASSERT_EQ(RollCampaignAmbush(0, 1, roll), -1);
  // A leaving ambush does not wait at the destination.
  state.ambushes[0].chances = {100, 100, 100, 100};
  EXPECT_EQ(RollCampaignAmbush(1, 0, roll), -1);
  EXPECT_EQ(roll.origin, 1);
  EXPECT_EQ(roll.ambush, -1);
}

TEST_F(CampaignResultsTest, TheComputerLevelFollowsTheHerosRecordAndTheDifficulty) {
  struct Case {
    int difficulty, won, fought, level, result;
  };
  // A row holds difficulty, wins, battles begun, hero level and the expected result. Ten wins of
  // 12 give 2 where four of 12 give 0, and 200 of 200 at level 45 gives 2 at difficulty 0 but 5 at
  // difficulty 3. A hero without battles gets 0.
  const Case cases[] = {
      {1, 10, 12, 5, 2},    {1, 4, 12, 5, 0}, {0, 200, 200, 45, 2},
      {3, 200, 200, 45, 5}, {2, 0, 0, 1, 0},  {1, 2, 2, 25, 2},
  };
  for (const Case& c : cases) {
    TheCampaign().options.difficulty = c.difficulty;
    HeroRecord& hero = EditCurrentHero();
    hero.battlesWon[Race::kOrc] = static_cast<std::int16_t>(c.won);
    hero.battlesBegun[Race::kOrc] = static_cast<std::int16_t>(c.fought);
    hero.level = c.level;
    EXPECT_EQ(GetCampaignBattleAiLevel(Race::kOrc), c.result) << c.won << " of " << c.fought;
  }
}

TEST_F(CampaignResultsTest, DifficultyCountsAlliesAndEnemiesOfTheBattleMap) {
  CampaignState& state = TheCampaign();
  CampaignBattleMap map{.code = "MAP_R", .file = "random", .random = true};
  map.sidePresent = {true, true, true, false, false, false, false, false};
  map.sides[0].team = 1;
  map.sides[1].team = 1;
  map.sides[2].team = 1;
  state.battleMaps = {map};
  state.actions[0].battleMap = 0;
  state.actions.push_back({.code = "ACT_SAY", .type = CampaignActionType::kMessage});
  state.options.difficulty = 3;
  HeroRecord& hero = EditCurrentHero();
  hero.battlesWon[Race::kKnight] = 10;
  hero.battlesBegun[Race::kKnight] = 10;
  ASSERT_EQ(GetCampaignBattleAiLevel(Race::kKnight), 4);
  EXPECT_EQ(EstimateCampaignBattleDifficulty(1, Race::kKnight), 0);
  EXPECT_EQ(EstimateCampaignBattleDifficulty(0, Race::kKnight), 1);  // Two allies: 4 - 1 - 2.

  // Sides 1 to 4 get the teams 2 to 5, so side 0 on team 1 loses both allies. The map was copied
  // into the state, so it is the copy there that has to change.
  for (std::size_t s = 1; s < 5; ++s) {
    state.battleMaps[0].sidePresent[s] = true;
    state.battleMaps[0].sides[s].team = static_cast<int>(s) + 1;
  }
  EXPECT_EQ(EstimateCampaignBattleDifficulty(0, Race::kKnight), 5);  // Four enemy teams.
}

// A random map needs no scenario file, so MAP_R can be played, while a missing file, a path out of
// the folder and the index -1 are refused.
TEST_F(CampaignResultsTest, ABattleMapWithoutItsScenarioCannotBeStarted) {
  TheCampaign().battleMaps = {{.code = "MAP_LOST", .file = "Nowhere"},
                              {.code = "MAP_OUT", .file = "..\\Scenario\\Twin Fords"},
                              {.code = "MAP_R", .file = "random", .random = true}};
  EXPECT_FALSE(IsCampaignBattleMapPlayable(-1));
  EXPECT_FALSE(IsCampaignBattleMapPlayable(0));
  EXPECT_FALSE(IsCampaignBattleMapPlayable(1));
  EXPECT_TRUE(IsCampaignBattleMapPlayable(2));
  EXPECT_FALSE(StartCampaignBattle(0, Race::kKnight));
}

}  // namespace
}  // namespace kv
