/*
 * Checks the rules that read the campaign map: conditions and effects, revealed places, the menu
 * of a place, dates, relations and the search for the nearest place. The tests share one small map
 * in TheCampaign, name places by index, change a variable or a mark and ask again. Conditions tie
 * the rules together, since they gate the revealing of a neighbour, the status of a place and the
 * actions its menu offers. A changed variable does not update the revealed marks until
 * RevealCampaignLocation runs again.
 */
#include "campaign/campaign_rules.h"

#include <gtest/gtest.h>

#include "campaign/campaign_entry.h"
#include "campaign/campaign_model.h"
#include "campaign_world.h"

namespace kv {
namespace {

using enum CampaignConditionOp;

CampaignCondition Check(std::string id, CampaignConditionOp op, int value, bool global = false) {
  return {.kind = CampaignConditionKind::kCheck,
          .global = global,
          .variable = std::move(id),
          .op = op,
          .value = value};
}

CampaignLink LinkTo(int target, int days = 1) {
  return {
      .code = "", .text = "The Long Road", .travelTime = days, .target = target, .byLand = true};
}

// Four places in a row: the hero at 0, 1 linked both ways, 2 behind a condition, 3 far away.
class CampaignRulesTest : public testing::Test {
 protected:
  // A link is stored at the place it leaves from, so the road between 0 and 1 needs an entry at
  // both ends. Place 2 opens once the global quest, which starts at 0, reaches 1. Place 3 has no
  // link in either direction.
  CampaignRulesTest() {
    CampaignState& state = TheCampaign();
    state.globals = {{"quest", 0}};
    for (int i = 0; i < 4; ++i) {
      state.locations.push_back({.code = "LOC_" + std::to_string(i), .x = 100 * i, .y = 50});
    }
    state.locations[0].links = {LinkTo(1, 3), LinkTo(2)};
    state.locations[0].variables = {{"fires", 2}};
    state.locations[1].links = {LinkTo(0, 3)};
    state.locations[2].links = {LinkTo(0)};
    state.locations[2].conditions = {Check("quest", kGe, 1, true)};
    state.current = {0, "LOC_0"};
  }

  static CampaignLocation& Place(int i) {
    return TheCampaign().locations[static_cast<std::size_t>(i)];
  }

  CampaignWorld world_;
};

TEST_F(CampaignRulesTest, ConditionsCompareTheVariableOfTheirPlaceOrTheGlobalOne) {
  TheCampaign().diplomacy[4] = -5;
  struct Case {
    CampaignCondition condition;
    bool holds;
  };
  // Place 0 has fires = 2 and no quest, while quest exists as a global. The global flag decides
  // where a name is looked up, and a name not found there fails the condition. The victory and
  // defeat rows hold whatever their operator, since they are effects and not tests.
  const Case cases[] = {
      {Check("fires", kEq, 2), true},
      {Check("fires", kGt, 2), false},
      {Check("fires", kLt, 3), true},
      {Check("fires", kGe, 2), true},
      {Check("fires", kLe, 1), false},
      {Check("fires", kNe, 2), false},
      {Check("fires", kAssign, 2), false},     // No test at all.
      {Check("fires", kEq, 2, true), false},   // There is no such global.
      {Check("quest", kEq, 0, false), false},  // Nor such a variable of the place.
      {Check("quest", kEq, 0, true), true},
      {{.kind = CampaignConditionKind::kVictory, .op = kNe}, true},
      {{.kind = CampaignConditionKind::kDefeat, .op = kAssign}, true},
      {{.kind = CampaignConditionKind::kDiplomacy, .op = kLe, .value = -5, .side = 4}, true},
      {{.kind = CampaignConditionKind::kDiplomacy, .op = kLt, .value = -5, .side = 4}, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TestCampaignCondition(0, c.condition), c.holds) << c.condition.variable;
  }
}

TEST_F(CampaignRulesTest, EffectsActOnlyOnTheirOwnOutcome) {
  CampaignCondition won{
      .kind = CampaignConditionKind::kVictory, .variable = "fires", .op = kAdd, .value = 5};
  // An effect meant for a victory is refused on a defeat and leaves the value alone: after both
  // calls 2 + 5 gives 7, not 12.
  EXPECT_FALSE(ApplyCampaignCondition(0, false, won));
  EXPECT_TRUE(ApplyCampaignCondition(0, true, won));
  EXPECT_EQ(Place(0).variables[0].value, 7);

  CampaignCondition lost{.kind = CampaignConditionKind::kDefeat,
                         .global = true,
                         .variable = "quest",
                         .op = kAssign,
                         .value = 9};
  EXPECT_FALSE(ApplyCampaignCondition(0, true, lost));
  EXPECT_TRUE(ApplyCampaignCondition(0, false, lost));
  EXPECT_EQ(TheCampaign().globals[0].value, 9);

  EXPECT_FALSE(ApplyCampaignCondition(
      0, true, {.kind = CampaignConditionKind::kVictory, .variable = "gone", .op = kAssign}));
  EXPECT_FALSE(ApplyCampaignCondition(0, true, Check("fires", kEq, 1)));
}

TEST_F(CampaignRulesTest, RevealingReachesOnlyNeighboursWhoseConditionsHold) {
  RevealCampaignLocation(0);
  EXPECT_TRUE(Place(0).revealed);
  EXPECT_TRUE(Place(1).revealed);
  EXPECT_FALSE(Place(2).revealed);
  EXPECT_FALSE(Place(3).revealed);

  TheCampaign().globals[0].value = 1;
  EXPECT_FALSE(Place(2).revealed);  // Only when the rule runs again.
  RevealCampaignLocation(0);
  EXPECT_TRUE(Place(2).revealed);
}

TEST_F(CampaignRulesTest, StatusAndMenuOfEachKindOfPlace) {
  RevealCampaignLocation(0);
  // Set by hand, because revealing from place 0 skips it while quest is 0. The link from the
  // current place is not enough: the failing condition keeps it at kRevealed instead of
  // kReachable.
  Place(2).revealed = true;  // Seen, but its condition fails.
  EXPECT_EQ(GetCampaignLocationStatus(0), CampaignLocationStatus::kCurrent);
  EXPECT_EQ(GetCampaignLocationStatus(1), CampaignLocationStatus::kReachable);
  EXPECT_EQ(GetCampaignLocationStatus(2), CampaignLocationStatus::kRevealed);
  EXPECT_EQ(GetCampaignLocationStatus(3), CampaignLocationStatus::kHidden);

  EXPECT_EQ(CountCampaignLocationMenuEntries(2), 2);
  EXPECT_EQ(CountCampaignLocationMenuEntries(3), 0);
  CampaignAction entry;
  EXPECT_FALSE(GetCampaignLocationMenuEntry(3, 0, entry));

  // A reachable place has a travel entry, filled from the link of the current place, on top of the
  // two entries of a place that is merely revealed. Index 3 equals the count and is refused.
  ASSERT_EQ(CountCampaignLocationMenuEntries(1), 3);
  ASSERT_TRUE(GetCampaignLocationMenuEntry(1, 0, entry));
  EXPECT_EQ(entry.type, CampaignActionType::kTravel);
  EXPECT_EQ(entry.destination, 1);
  EXPECT_EQ(entry.travelDays, 3);
  EXPECT_EQ(entry.name, "The Long Road");
  EXPECT_EQ(entry.locationCode, "LOC_1");
  ASSERT_TRUE(GetCampaignLocationMenuEntry(1, 2, entry));
  EXPECT_EQ(entry.type, CampaignActionType::kCloseMenu);
  EXPECT_FALSE(GetCampaignLocationMenuEntry(1, 3, entry));
}

TEST_F(CampaignRulesTest, TheCurrentPlaceOffersTheActionsWhoseConditionsHold) {
  CampaignState& state = TheCampaign();
  state.actions = {{.code = "ACT_A", .name = "Listen"},
                   {.code = "ACT_B", .conditions = {Check("fires", kGt, 5)}},
                   {.code = "ACT_C", .type = CampaignActionType::kRetinue, .randomName = true}};
  // A pair holds an action's code and its index in state.actions. ACT_B fails, as 2 is not above
  // 5, and ACT_GONE has no action, so both drop out and ACT_C moves up to entry 1. Two actions,
  // the information and the closing entry make 4.
  Place(0).actions = {{"ACT_A", 0}, {"ACT_B", 1}, {"ACT_GONE", -1}, {"ACT_C", 2}};
  ASSERT_EQ(CountCampaignLocationMenuEntries(0), 4);

  CampaignAction entry;
  ASSERT_TRUE(GetCampaignLocationMenuEntry(0, 0, entry));
  EXPECT_EQ(entry.name, "Listen");
  EXPECT_EQ(entry.location, 0);
  EXPECT_EQ(entry.locationCode, "LOC_0");
  ASSERT_TRUE(GetCampaignLocationMenuEntry(0, 1, entry));
  EXPECT_EQ(entry.code, "ACT_C");
  EXPECT_FALSE(entry.unitName.empty());  // Drawn as the menu was walked.
  EXPECT_EQ(state.actions[2].unitName, entry.unitName);
  ASSERT_TRUE(GetCampaignLocationMenuEntry(0, 2, entry));
  EXPECT_EQ(entry.type, CampaignActionType::kLocationInformation);
  ASSERT_TRUE(GetCampaignLocationMenuEntry(0, 3, entry));
  EXPECT_EQ(entry.type, CampaignActionType::kCloseMenu);
  EXPECT_FALSE(GetCampaignLocationMenuEntry(0, 4, entry));
}

TEST_F(CampaignRulesTest, DaysReadAsDatesAndDiplomacyAsRelations) {
  // A year has 365 days, without leap years, and day 0 is the first of 3800. So 364 is still day
  // 365 of that year, and 365 opens 3801.
  const std::pair<int, std::pair<int, int>> dates[] = {
      {0, {1, 3800}}, {364, {365, 3800}}, {365, {1, 3801}}, {730, {1, 3802}}};
  for (const auto& [days, date] : dates) {
    TheCampaign().days = days;
    EXPECT_EQ(GetCampaignDay(), date.first) << days;
    EXPECT_EQ(GetCampaignYear(), date.second) << days;
  }
  using enum CampaignRelationClass;
  // Both sides of the class borders: 15 is an ally, 5 to 14 a friend, -4 to 4 neutral, and -5
  // already an enemy.
  const std::pair<int, CampaignRelationClass> relations[] = {
      {15, kAlly}, {14, kFriend}, {5, kFriend}, {4, kNeutral}, {-4, kNeutral}, {-5, kEnemy}};
  for (const auto& [value, relation] : relations) {
    TheCampaign().diplomacy[7] = value;
    EXPECT_EQ(GetCampaignRelationClass(7), relation) << value;
  }
}

TEST_F(CampaignRulesTest, TheNearestPlaceWithinTheSquareIsFound) {
  for (CampaignLocation& place : TheCampaign().locations) place.revealed = true;
  EXPECT_EQ(FindNearestCampaignLocation(150, 50, 75, true), 1);  // 1 and 2 tie at 50.
  EXPECT_EQ(FindNearestCampaignLocation(190, 50, 75, true), 2);
  // The places stand at x = 0, 100, 200 and 300 with y = 50, so this point is 76 away from place
  // 1, one more than the reach of 75.
  EXPECT_EQ(FindNearestCampaignLocation(100, 126, 75, true), -1);
  Place(1).revealed = false;
  // Place 1 is nearer, 40 against 60, but hidden. The last argument skips hidden places when true
  // and counts them when false.
  EXPECT_EQ(FindNearestCampaignLocation(60, 50, 75, true), 0);
  EXPECT_EQ(FindNearestCampaignLocation(60, 50, 75, false), 1);
}

}  // namespace
}  // namespace kv
