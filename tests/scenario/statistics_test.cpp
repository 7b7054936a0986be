/*
 * Records unit, building, player and resource events, then reads back each side's statistics rows
 * and the current hero's achievements. The recorder works on state shared across the program, so
 * the fixture first registers two army types, puts two sides in the line-up, turns battle mode on,
 * sets a blank hero and clears the counts.
 */
#include "scenario/statistics.h"

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "support/scratch_home.h"
#include "support/test_types.h"

namespace kv {
namespace {

class BattleStatistics : public testing::Test {
 protected:
  BattleStatistics() {
    types_.AddArmy(MakeArmyType("ASOL"_cc));
    types_.AddArmy(MakeArmyType("AADR"_cc));
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    SetBattleLineUp(lineUp);
    SetBattleMode(true);
    SetCurrentHero({});
    ResetPlayerStatistics();
  }
  // Battle mode and the line-up outlive the fixture, so without this they would carry over into
  // the next test.
  ~BattleStatistics() override {
    SetBattleMode(false);
    SetBattleLineUp({});
  }

  ScratchHome home_;
  TestTypes types_;
};

TEST_F(BattleStatistics, UnitsAreCountedByTypeOnlyWhenTheTypeIsKnown) {
  RecordUnitEvent(0, UnitEvent::kCreated, 0);
  // Type -1 still raises the total gained to 2, but no per-type count.
  RecordUnitEvent(-1, UnitEvent::kCreated, 0);
  RecordUnitEvent(0, UnitEvent::kLost, 0);
  // The current count goes 1, 0, 0, while the losses still add up to 2.
  RecordUnitEvent(0, UnitEvent::kLost, 0);  // Below nothing there is nothing.
  const ArmyStatisticsRow& row = GetSideStatistics(0).armies;
  EXPECT_EQ(row.gained, 2);
  EXPECT_EQ(row.gainedByType[0], 1);
  EXPECT_EQ(row.currentByType[0], 0);
  EXPECT_EQ(row.lost, 2);
}

TEST_F(BattleStatistics, KillsCountForTheKillerAndTheLocalHerosDeeds) {
  // Side 0 kills a unit of side 1; this one event raises all three deeds below.
  RecordUnitEvent(1, UnitEvent::kKilled, 0, 1, true);
  RecordUnitEvent(0, UnitEvent::kKilled, 0, 0);          // Its own: nothing.
  RecordUnitEvent(0, UnitEvent::kKilled, 0, kNoPlayer);  // Nobody's: nothing.
  const ArmyStatisticsRow& row = GetSideStatistics(0).armies;
  EXPECT_EQ(row.destroyed, 1);
  EXPECT_EQ(row.destroyedByType[1], 1);
  EXPECT_EQ(row.destroyedBySide[1].total, 1);
  EXPECT_EQ(row.dragonsKilled, 1);
  const auto& deeds = GetCurrentHero().achievements;
  EXPECT_EQ(deeds[Achievement::kUnitsSlain], 1);
  EXPECT_EQ(deeds[Achievement::kDragonsSlain], 1);
  EXPECT_EQ(deeds[Achievement::kHeroesSlain], 1);
}

TEST_F(BattleStatistics, NothingIsCountedOutsideABattleOrForASideThatIsOut) {
  // Battle mode is still on here, so the zeros for side 1 come from its being out.
  SetSideOut(1, true);
  RecordPlayerEvent(1, PlayerEvent::kEnemyHeroKilled);
  AddPlayerStatistic(1, Resource::kGold, true, 50);
  EXPECT_EQ(GetSideStatistics(1).heroesKilled, 0);
  EXPECT_EQ(GetSideStatistics(1).resources.received[Resource::kGold], 0);
  SetBattleMode(false);
  RecordUnitEvent(0, UnitEvent::kCreated, 0);
  RecordPlayerEvent(0, PlayerEvent::kKillByHero);
  EXPECT_EQ(GetSideStatistics(0).armies.gained, 0);
  EXPECT_EQ(GetPlayerHeroRow(0).kills, 0);
  // The reset also clears the out mark, even with battle mode off.
  ResetPlayerStatistics();
  EXPECT_FALSE(IsSideOut(1));
}

TEST_F(BattleStatistics, BuildingsTakenFromOthersCountAsDestroyed) {
  RecordBuildingEvent(0, BuildingEvent::kDestroyed, 0, 1);
  RecordBuildingEvent(0, BuildingEvent::kDestroyed, 0, 0);
  const BuildingStatisticsRow& row = GetSideStatistics(0).buildings;
  EXPECT_EQ(row.destroyed, 1);
  // The per-type count includes side 0's own building, unlike the total.
  EXPECT_EQ(row.destroyedByType[0], 2);
  EXPECT_EQ(row.destroyedBySide[1].total, 1);
}

}  // namespace
}  // namespace kv
