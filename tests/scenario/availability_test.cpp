/*
 * Raises and lowers the local side's count of one building and checks when the unit it trains is
 * reported as new. The fixture fills a small rule set and builds the lists from it; each test then
 * changes counts and reads the answer of the two update calls.
 */
#include "scenario/availability.h"

#include "core/game_mode.h"
#include "data/rules_fixture.h"

namespace kv {
namespace {

constexpr FourCc kPikeman = "AHQX"_cc;
constexpr FourCc kDrillYard = "BHQY"_cc;

// The local side is of the first race, whose drill yard trains pikemen.
class LocalAvailability : public RulesTest {
 protected:
  LocalAvailability() {
    ArmyTableRow army;
    army.races[Race::kKnight] = true;
    types_.AddArmy(MakeArmyType(kPikeman), army);
    BuildingTableRow building;
    building.races[Race::kKnight] = true;
    types_.AddBuilding(MakeBuildingType(kDrillYard), building);
    // This entry ties the two together: with the pikeman in slot 0, one drill yard is enough to
    // make the unit trainable.
    ProductionEntry production{.race = Race::kKnight, .building = kDrillYard};
    production.slots[0].code = kPikeman;
    types_.AddProduction(production);
    BuildRaceDependencies();
    SetBattleMode(true);
    BuildAvailabilityLists(Race::kKnight);
  }
  ~LocalAvailability() override {
    SetCountTrackingFlagA(false);
    SetCountTrackingFlagB(false);
  }
};

TEST_F(LocalAvailability, AUnitIsNewOnceSomethingCanTrainIt) {
  ASSERT_EQ(GetSideRace(kLocal), Race::kKnight);
  EXPECT_FALSE(UpdateArmyAvailability()) << "nothing trains it yet";
  // The building list is not asked for in this test, so the count refreshes nothing and the change
  // waits for the next update.
  IncrementObjectCount(kLocal, kDrillYard);
  EXPECT_TRUE(UpdateArmyAvailability());
  EXPECT_FALSE(UpdateArmyAvailability()) << "it is told once";
  DecrementObjectCount(kLocal, kDrillYard);
  EXPECT_FALSE(UpdateArmyAvailability());
  IncrementObjectCount(kLocal, kDrillYard);
  EXPECT_TRUE(UpdateArmyAvailability()) << "and again once it can be trained again";
}

TEST_F(LocalAvailability, ABuildingWithoutRequirementsIsNewAtOnce) {
  EXPECT_TRUE(UpdateBuildingAvailability());
  EXPECT_FALSE(UpdateBuildingAvailability());
}

// Once both lists have been shown, a count that changes refreshes them there and then.
TEST_F(LocalAvailability, ACountRefreshesTheShownListsExceptInTheTutorial) {
  EXPECT_TRUE(UpdateBuildingAvailability());
  EXPECT_FALSE(UpdateArmyAvailability());
  IncrementObjectCount(kLocal, kDrillYard);
  EXPECT_FALSE(UpdateArmyAvailability()) << "the new unit was found by the count";

  // The yard goes while counts still refresh the lists, so the unit is dropped and can be new
  // again under the tutorial.
  DecrementObjectCount(kLocal, kDrillYard);
  SetGameMode(GameMode::kTutorial);
  IncrementObjectCount(kLocal, kDrillYard);
  EXPECT_TRUE(UpdateArmyAvailability()) << "the tutorial's counts leave the lists alone";
}

}  // namespace
}  // namespace kv
