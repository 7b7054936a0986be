/*
 * Checks the sums taken over a side's buildings: keep level, army limit, the codes it owns and its
 * income caps. The fixture's Building helper gives a side a building of a chosen code, and the
 * totals are then asked for by side.
 */
#include "world/objects/player_totals.h"

#include <gtest/gtest.h>

#include "support/bare_world.h"

namespace kv {
namespace {

class PlayerTotals : public testing::Test {
 protected:
  // The code comes with Show and not with Add, so a building counts by its code after both calls.
  BuildingLogicObject& Building(PlayerId owner, FourCc code) {
    auto& building = world.Add<BuildingLogicObject>({}, owner);
    world.Show(building, {10, 10}, code);
    return building;
  }

  BareWorld world;
};

TEST_F(PlayerTotals, TheBestKeepSetsTheLevelAndTheArmyLimit) {
  EXPECT_EQ(GetBestKeepLevel(0), 0);
  EXPECT_EQ(SumPlayerArmy(0).limit, 0) << "the bonus of no keep is taken off again";
  Building(0, "BKA0"_cc);
  Building(0, "BKA2"_cc);
  Building(0, "BTA4"_cc);  // Not a keep.
  Building(1, "BKA4"_cc);
  EXPECT_EQ(GetBestKeepLevel(0), 3);
  EXPECT_EQ(GetBestKeepLevel(1), 5);
  // The level is the code's last digit plus one, taken from the best keep and not summed: BKA2
  // gives 3 and a limit of 15, less 2.
  EXPECT_EQ(SumPlayerArmy(0).limit, 15 - 2);
  EXPECT_EQ(SumPlayerArmy(1).limit, 30 - 2);
}

TEST_F(PlayerTotals, AStoredArmyChangesOnlyWhenItsSumsDo) {
  Building(0, "BKA1"_cc);
  EXPECT_TRUE(RefreshArmySize(0));
  EXPECT_EQ(GetArmyStrength(0).limit, 8);
  // Nothing was built since the last call, so the stored sums stay and the answer is no.
  EXPECT_FALSE(RefreshArmySize(0));
}

TEST_F(PlayerTotals, ASideKnowsWhichBuildingsItHas) {
  Building(1, "BHFX"_cc);
  EXPECT_TRUE(PlayerHasBuildingOfCode(1, "BHFX"_cc));
  EXPECT_FALSE(PlayerHasBuildingOfCode(0, "BHFX"_cc));
  EXPECT_FALSE(PlayerHasBuildingOfCode(1, "BHGX"_cc));
}

TEST_F(PlayerTotals, IncomeCapsAreAtLeastAThousand) {
  const PlayerIncome income = SumPlayerIncome(0, false, 2);
  for (const Resource resource : kAllResources) EXPECT_EQ(income.caps[resource], 1000);
}

}  // namespace
}  // namespace kv
