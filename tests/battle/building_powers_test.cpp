// The powers of the local player's buildings, and what they charge for them.
#include "battle/panel/building_powers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/input/selection_keys.h"
#include "core/tiles.h"
#include "net/creation.h"
#include "net/session/net_session.h"
#include "world/objects/object_manager.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"

namespace kv {
namespace {

class BuildingPowers : public UnitWorld {
 protected:
  BuildingPowers() {
    TheNetSession().InitNetSession();
    SetBattleInputMode(BattleInputMode::kPlaying);
    for (const FourCc code : {"BPCG"_cc, "BPAH"_cc, "BPHE"_cc, "BKU2"_cc, "BKL1"_cc, "BPMA"_cc})
      types.AddBuilding(MakeBuildingType(code));
    for (const FourCc code : {"ABBX"_cc, "AUXX"_cc}) types.AddArmy(WalkingType(code));
    // Moves the clock by far more than the three seconds a call-up has to wait, before a test
    // presses any power.
    world.PassRealTime(100'000);
  }
  // This runs before the destructor of UnitWorld, so the selection is emptied while the selected
  // objects still exist.
  ~BuildingPowers() override {
    DeselectAll();
    SetBattleInputMode(BattleInputMode::kHeld);
  }

  // Goes through the creation queue as the game does, and works the queue off at once. It returns
  // the first building of that code in the owner's list, or null if none was made; with two of one
  // code standing, that need not be the new one.
  BuildingLogicObject* Build(FourCc code, PlayerId owner = 0, Cell cell = {20, 20}) {
    RequestCreateBuilding(code, TileToWorldPixelCentre(cell), BuildingRecord{.owner = owner});
    ProcessCreationQueues();
    for (LogicObjectBase& object : ObjectsOf(owner)) {
      BuildingLogicObject* building = AsBuilding(&object);
      if (building != nullptr && building->GetObjectCode() == code) return building;
    }
    return nullptr;
  }

  static int UnitsOfType(FourCc code) {
    int count = 0;
    for (LogicObjectBase& object : ObjectsOf(0)) count += object.GetObjectCode() == code ? 1 : 0;
    return count;
  }

  // A reference into side 0's own slot, so that assigning to it changes what the powers charge
  // against.
  static ResourceAmounts& Stock() { return EditSideSlot(0).stock; }
};

TEST_F(BuildingPowers, ACallUpFillsTheRoomOfTheArmyAndWaitsThreeSeconds) {
  BuildingLogicObject* camp = Build("BPCG"_cc);
  ASSERT_NE(camp, nullptr);
  TheObjectManager().AddToSelection(*camp);
  SetArmyStrength(0, {.size = 7, .limit = 10});
  Stock().gold = 1000;

  CallUpUnits(7);
  EXPECT_EQ(Stock().gold, 925);  // Three of 25 gold.
  EXPECT_EQ(UnitsOfType("ABBX"_cc), 3);

  // The strength is set back to 7 of 10, so that the next call-up again has room for exactly
  // three, whatever the new units added to it.
  SetArmyStrength(0, {.size = 7, .limit = 10});
  world.PassRealTime(3000);
  CallUpUnits(7);
  EXPECT_EQ(Stock().gold, 925);  // Exactly the delay is still too soon.
  // One millisecond past the delay is enough, although a press was refused just before. A press
  // refused for coming too soon therefore does not start the wait again.
  world.PassRealTime(1);
  CallUpUnits(7);
  EXPECT_EQ(Stock().gold, 850);
  EXPECT_EQ(UnitsOfType("ABBX"_cc), 6);
}

TEST_F(BuildingPowers, WithoutRoomOrMoneyNothingIsCalledUpAndAShortPressStillCounts) {
  BuildingLogicObject* camp = Build("BPCG"_cc);
  ASSERT_NE(camp, nullptr);
  TheObjectManager().AddToSelection(*camp);
  Stock().gold = 1000;
  SetArmyStrength(0, {.size = 10, .limit = 10});
  CallUpUnits(7);
  EXPECT_EQ(Stock().gold, 1000);

  SetArmyStrength(0, {.size = 0, .limit = 10});
  // The money must cover the whole call-up: 100 gold would pay for four units of 25, but no
  // smaller number is called up instead.
  Stock().gold = 100;  // Ten would cost 250.
  CallUpUnits(7);
  EXPECT_EQ(Stock().gold, 100);
  EXPECT_EQ(UnitsOfType("ABBX"_cc), 0);
  Stock().gold = 1000;
  // Room and money are both there now, and just 1000 of the 3000 milliseconds have gone by, so the
  // wait is the one thing left to refuse this press.
  world.PassRealTime(1000);
  CallUpUnits(7);  // The refused press took its time stamp.
  EXPECT_EQ(Stock().gold, 1000);
}

TEST_F(BuildingPowers, ASummonPaysInCrystalForOneUnit) {
  BuildingLogicObject* gate = Build("BPAH"_cc);
  ASSERT_NE(gate, nullptr);
  TheObjectManager().AddToSelection(*gate);
  SetArmyStrength(0, {.size = 0, .limit = 10});
  Stock().crystal = 300;
  SummonMajorUnit(8);
  EXPECT_EQ(Stock().crystal, 50);
  EXPECT_EQ(UnitsOfType("AUXX"_cc), 1);
}

// One building under one race. The test is one of the Has...Power functions, which take no
// argument and judge the current selection.
struct PowerCase {
  std::string name;
  FourCc building;
  Race race;
  std::function<bool()> test;
  bool expected;
};

TEST_F(BuildingPowers, EachPowerNeedsItsBuildingAndRace) {
  const std::vector<PowerCase> cases{
      {"call-up for any race", "BPCG"_cc, Race::kOrc, HasCallUpPower, true},
      {"night for the undead", "BKU2"_cc, Race::kUndead, HasNightPower, true},
      {"no night for knights", "BKU2"_cc, Race::kKnight, HasNightPower, false},
      {"healing for wood elves", "BPHE"_cc, Race::kWoodElf, HasHealingPower, true},
      {"no healing for dwarves without the research", "BPHE"_cc, Race::kDwarf, HasHealingPower,
       false},
      {"clear sky from a saurian keep", "BKL1"_cc, Race::kSaurian, HasClearSkyPower, true},
      {"a levelled power from the same keep", "BKL1"_cc, Race::kSaurian, HasLevelledPower, true},
      {"a market trades for its own race", "BPMA"_cc, Race::kKnight, HasTradePower, true},
      {"and not for another", "BPMA"_cc, Race::kDwarf, HasTradePower, false},
      {"a call-up building summons nothing", "BPCG"_cc, Race::kDarkDwarf, HasSummonPower, false},
  };
  for (const PowerCase& power : cases) {
    SCOPED_TRACE(power.name);
    BuildingLogicObject* building = Build(power.building);
    ASSERT_NE(building, nullptr);
    // The race is set on the side after the building stands, since the powers go by the side's
    // race at the moment they are asked.
    EditSideSlot(0).race = power.race;
    DeselectAll();
    TheObjectManager().AddToSelection(*building);
    EXPECT_EQ(power.test(), power.expected);
    building->construction.active = true;
    EXPECT_FALSE(power.test());  // Not while it is being put up.
    building->construction.active = false;
    // The building goes before the next case, because several codes come up twice and Build would
    // otherwise hand back the old one.
    RemoveObjectPair(building, &building->GetDisplayObject());
  }
  // Another side's building offers nothing.
  BuildingLogicObject* theirs = Build("BPCG"_cc, 1);
  ASSERT_NE(theirs, nullptr);
  DeselectAll();
  TheObjectManager().AddToSelection(*theirs);
  EXPECT_FALSE(HasCallUpPower());
}

// The missiles need an evil enemy in reach and the plague any enemy; allies count for neither.
TEST_F(BuildingPowers, TheMissilesWaitForAnEvilEnemyAndThePlagueForAnyEnemy) {
  BuildingLogicObject* keep = Build("BKL1"_cc);
  ASSERT_NE(keep, nullptr);
  TheObjectManager().AddToSelection(*keep);
  // Presses a power with a full purse and returns what it cost; 0 means that it was refused. The
  // clock moves on by 1001 first, so that the press before it does not hold this one up.
  const auto spent = [&](void (*press)(int)) {
    world.PassRealTime(1001);
    Stock().crystal = 1000;
    press(0);
    return 1000 - Stock().crystal;
  };

  UnitLogicObject* friendly = Create({23, 20}, 0);
  ASSERT_NE(friendly, nullptr);
  EXPECT_EQ(spent(CastBuildingMissiles), 0);
  EXPECT_EQ(spent(CastBuildingPlague), 0);

  // Thirteen tiles from the keep at column 20, which is in reach; the later foe at column 35 is
  // not.
  UnitLogicObject* foe = Create({33, 20}, 1);
  ASSERT_NE(foe, nullptr);
  EXPECT_EQ(spent(CastBuildingMissiles), 0);  // Not evil.
  EXPECT_EQ(spent(CastBuildingPlague), 500);

  foe->statusFlags.Set(ArmyFlag::kEvil);
  EXPECT_EQ(spent(CastBuildingMissiles), 200);

  RemoveObjectPair(foe, &foe->GetDisplayObject());
  UnitLogicObject* farFoe = Create({35, 20}, 1);  // Fifteen tiles off.
  ASSERT_NE(farFoe, nullptr);
  farFoe->statusFlags.Set(ArmyFlag::kEvil);
  EXPECT_EQ(spent(CastBuildingMissiles), 0);
  EXPECT_EQ(spent(CastBuildingPlague), 0);
}

TEST_F(BuildingPowers, TheNextIdleBuilderSkipsTheFirstOfTheListUnlessItStandsAlone) {
  ArmyType peasant = WalkingType("AHPX"_cc);
  // The ability to build is what makes a unit count as a builder here, whatever its code.
  peasant.abilities[0] = {AbilityId::kBuild, 10};
  types.AddArmy(peasant);
  UnitLogicObject* first = Create({10, 10}, 0, "AHPX"_cc);
  ASSERT_NE(first, nullptr);
  SelectNextIdleBuilder();
  EXPECT_TRUE(first->IsObjectSelected());  // Alone in the list.

  UnitLogicObject* second = Create({12, 10}, 0, "AHPX"_cc);
  ASSERT_NE(second, nullptr);
  DeselectAll();
  // The list keeps the newest first.
  LogicObjectBase* listHead = TheObjectManager().GetOwnerListHead(0);
  // Worked out from the list itself, so that the test holds for either order of the two.
  LogicObjectBase* other = listHead == first ? second : first;
  // With nothing selected the walk starts behind the head, so the head's turn comes last. That is
  // why a lone builder, being the head, is still found in the first half of the test.
  SelectNextIdleBuilder();
  EXPECT_TRUE(other->IsObjectSelected());
  EXPECT_FALSE(listHead->IsObjectSelected());

  // From a selected builder the walk goes round to the head.
  SelectNextIdleBuilder();
  EXPECT_TRUE(listHead->IsObjectSelected());
  EXPECT_EQ(CountSelectedObjects(), 1);
}

}  // namespace
}  // namespace kv
