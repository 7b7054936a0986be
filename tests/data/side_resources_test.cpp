/*
 * Checks how a side's stock is filled, spent, paid its income and reported to other machines.
 * IncomeSchedule splits a sum into sixteen instalments 250 ms apart; the local side is paid that
 * way, the others at once. Changes to a stock are clamped first, and the change that really
 * happened goes into the reports. The stock tests need the playing input mode, so they set it and
 * the destructor sets it back.
 */
#include "data/sides/side_resources.h"

#include <vector>

#include "battle/battle_screen.h"
#include "data/sides/income_schedule.h"
#include "net/messages/sides.h"
#include "rules_fixture.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

TEST(IncomeScheduleTest, InstalmentsAddUpExactly) {
  IncomeSchedule schedule({.gold = 37}, 1000);
  EXPECT_EQ(schedule.TakeDue(1249).gold, 0);
  std::vector<int> paid;
  for (int now = 1250; now <= 5250; now += 250) paid.push_back(schedule.TakeDue(now).gold);
  // After k instalments the total paid is 37 * k / 16 rounded down: 2, 4, 6, then 9. Rounding the
  // total instead of the instalment makes the sixteenth, at 5000, end on exactly 37, and nothing
  // follows it.
  EXPECT_EQ(paid, (std::vector{2, 2, 2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3, 2, 2, 3, 0}));
}

TEST(IncomeScheduleTest, ALateTickCatchesUpAndLeavesTheRestOwing) {
  IncomeSchedule schedule({.stone = 160}, 0);
  // At 3999 fifteen full steps of 250 have passed, worth 10 each.
  EXPECT_EQ(schedule.TakeDue(3999).stone, 150);
  EXPECT_EQ(schedule.Unpaid().stone, 10);
}

class SideResourcesTest : public RulesTest {
 protected:
  SideResourcesTest() {
    ResetSideResourceState();
    ResetResourceDeltaReports();
  }
  ~SideResourcesTest() override { SetBattleInputMode(BattleInputMode::kHeld); }

  static ResourceAmounts& Stock() { return EditSideSlot(kRival).stock; }
};

TEST_F(SideResourcesTest, TheResourceLevelChoosesTheStartingStock) {
  EditSideSlot(kRival).resourceLevel = 3;
  SetSideStartingResources(kRival);
  EXPECT_EQ(Stock(), (ResourceAmounts{600, 600, 600, 600}));
  EditSideSlot(kRival).resourceLevel = 5;
  SetSideStartingResources(kRival);
  EXPECT_EQ(Stock(), (ResourceAmounts{100, 50, 50, 50}));
}

TEST_F(SideResourcesTest, AStockStaysBetweenNothingAndItsCap) {
  SetBattleInputMode(BattleInputMode::kPlaying);
  // The amounts are gold, metal, crystal and stone. The cap of 1000 applies to a resource that
  // gains: metal at 1500 plus 1 drops to 1000, while crystal, gaining 0, keeps its 1500 and can be
  // spent down to 1400. Stone stops at 0 when 30 is taken from 25.
  Stock() = {990, 1500, 1500, 20};
  AddSideResources(kRival, {32767, 1, 0, 5});
  EXPECT_EQ(Stock(), (ResourceAmounts{1000, 1000, 1500, 25}));
  SpendSideStone(kRival, 30);
  SpendSideCrystal(kRival, 100);
  // The first id past the last player is ignored.
  AddSideResources(kPlayerCount, {.gold = 1});
  EXPECT_EQ(Stock(), (ResourceAmounts{1000, 1000, 1400, 0}));

  SetBattleInputMode(BattleInputMode::kCutScene);
  // Spending during a cut scene changes nothing.
  SpendSideGold(kRival, 100);
  EXPECT_EQ(Stock().gold, 1000);
}

// Each small shrine brings one gold a period.
TEST_F(SideResourcesTest, IncomeStopsAtTheCapAndEveryMissedPeriodIsPaid) {
  SetBattleInputMode(BattleInputMode::kPlaying);
  for (const PlayerId side : {kLocal, kRival}) {
    for (int n = 0; n < 50; ++n)
      world_.Show(world_.Add<BuildingLogicObject>({}, side), {}, "BPMW"_cc);
  }
  EditSideSlot(kLocal).stock = {.gold = 990};
  Stock() = {};

  // Fifty shrines are due 50 gold. The local side has room for 10 below its cap, so just those 10
  // are spread over the sixteen steps.
  TickSideIncome(1000);
  EXPECT_EQ(Stock().gold, 50) << "another side is paid at once";
  EXPECT_EQ(GetSideSlot(kLocal).stock.gold, 990) << "the local side in sixteen steps";
  TickSideIncome(1250);
  EXPECT_EQ(GetSideSlot(kLocal).stock.gold, 990) << "10 / 16 is below one";
  TickSideIncome(5000);
  EXPECT_EQ(GetSideSlot(kLocal).stock.gold, 1000);

  TickSideIncome(13001);  // The periods that began at 5000, 9000 and 13000.
  // Four periods of 50, counting the one at 1000, though no tick came at 9000.
  EXPECT_EQ(Stock().gold, 200);
  TickSideIncome(17000);
  EXPECT_EQ(GetSideSlot(kLocal).stock.gold, 1000);
}

TEST_F(SideResourcesTest, AChangeIsReportedAsItHappenedAfterTheClamp) {
  FakeNetwork network(kHostMachine);
  SetBattleInputMode(BattleInputMode::kPlaying);
  EditSideSlot(kLocal).stock = {.gold = 20, .stone = 1200};
  // Spending 30 out of 20 is reported as 20. Gaining 5 stone at 1200 ends at the cap of 1000, so
  // it is reported as a gain of -200.
  SpendSideGold(kLocal, 30);
  AddSideResources(kLocal, {.stone = 5});
  EXPECT_EQ(GetSideSlot(kLocal).stock, (ResourceAmounts{.gold = 0, .stone = 1000}));
  world_.PassRealTime(5000);
  // An empty change is enough to send what has gathered, now that five seconds have passed.
  ReportResourceDelta(kLocal, {}, true);

  const auto sent = network.Peer().Sent<ResourceStatsMessage>();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[0].amounts, (ResourceAmounts{.stone = -200}));
  EXPECT_TRUE(sent[0].gained);
  EXPECT_EQ(sent[1].amounts, (ResourceAmounts{.gold = 20}));
  EXPECT_FALSE(sent[1].gained);
}

TEST_F(SideResourcesTest, ReportsWaitForAChangeAfterFiveSeconds) {
  FakeNetwork network(kHostMachine);
  ReportResourceDelta(kLocal, {.gold = 30}, false);
  world_.PassRealTime(4999);
  ReportResourceDelta(kLocal, {.gold = 5}, false);
  EXPECT_TRUE(network.Peer().Sent<ResourceStatsMessage>().empty());

  world_.PassRealTime(1);
  // The clock now stands at 5000, so this change sends both totals, gains first. The spending had
  // gathered to 30 + 5 = 35. The next gain of 1 starts a new wait and sends nothing.
  ReportResourceDelta(kLocal, {.metal = 7}, true);
  ReportResourceDelta(kLocal, {.metal = 1}, true);
  const auto sent = network.Peer().Sent<ResourceStatsMessage>();
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_TRUE(sent[0].gained);
  EXPECT_EQ(sent[0].amounts, (ResourceAmounts{.metal = 7}));
  EXPECT_EQ(sent[1].amounts, (ResourceAmounts{.gold = 35}));
}

}  // namespace
}  // namespace kv
