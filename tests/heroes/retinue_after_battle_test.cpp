/*
 * Runs UpdateRetinueAfterBattle on a bare world and checks its two results: the hero's record,
 * where survivors are written back and the fallen move to the former units, and the list of
 * candidates offered to the player. A test fills hero_ and the world first; Update then makes
 * hero_ the current hero and returns the number of units offered. The outcome is read through
 * GetCurrentHero and Candidate, since hero_ is just the starting point.
 */
#include <gtest/gtest.h>

#include <array>

#include "battle/battle_state.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/retinue/retinue.h"
#include "heroes/retinue/retinue_state.h"
#include "support/bare_world.h"
#include "support/test_types.h"

namespace kv {
namespace {

constexpr PlayerId kSide = 0;
// Added in this order, so a code's place here is also its type index.
constexpr std::array kCodes{"AS0X"_cc, "AS1X"_cc, "AS2X"_cc, "AS3X"_cc,
                            "AS4X"_cc, "AS5X"_cc, "AS6X"_cc, "AS7X"_cc};

class RetinueAfterBattle : public testing::Test {
 protected:
  RetinueAfterBattle() {
    for (const FourCc code : kCodes) {
      ArmyType type = MakeArmyType(code);
      type.canBeVeteran = true;
      // The measure for a new veteran: with 8 here, units of combat 8 and 10 are offered below and
      // one of combat 7 is not.
      type.combat = 8;
      types_.AddArmy(type);
    }
    ResetHeroRecord(hero_);
    EditBattle().elapsedTime = 1000;  // Too short for a bonus recruit.
  }

  // Raised in the battle, unless told otherwise.
  UnitLogicObject& Unit(FourCc code, int level, int combat, bool raised = true) {
    UnitLogicObject& unit = world_.Add<UnitLogicObject>({}, kSide);
    world_.Show(unit, {10, 10}, code);
    unit.record.level = level;
    unit.record.combat = combat;
    unit.record.typeIndex = *FindArmyTypeIndex(code);
    unit.record.spareFlags[kStandardUnitByte] = raised ? 1 : 0;
    return unit;
  }

  int Update() {
    SetCurrentHero(hero_);
    return UpdateRetinueAfterBattle(kSide);
  }
  const UnitRecord& Candidate(int n) { return GetRetinueChoices().candidates[n]; }

  BareWorld world_;
  TestTypes types_;
  HeroRecord hero_;
};

TEST_F(RetinueAfterBattle, SurvivorsGoBackAndTheFallenAreRemembered) {
  RetinueSlot& survivor = hero_.retinue[0];
  survivor = {.inUse = true, .battles = 2, .code = kCodes[0]};
  RetinueSlot& fallen = hero_.retinue[1];
  fallen = {.inUse = true, .fallen = true, .battles = 4, .killerType = 3, .code = kCodes[1]};
  fallen.unit.level = 6;
  UnitLogicObject& back = Unit(kCodes[0], 1, 20, false);
  // Ties the unit to retinue[0], so that slot's battles go from 2 to 3 and the unit's experience
  // and name land there.
  back.retinue = {.member = true, .index = 0};
  back.record.experience = 77;
  back.record.name = "Orrin";

  EXPECT_EQ(Update(), 0);
  const HeroRecord& hero = GetCurrentHero();
  EXPECT_EQ(hero.retinue[0].battles, 3);
  EXPECT_EQ(hero.retinue[0].unit.experience, 77);
  EXPECT_EQ(hero.retinue[0].unit.name.View(), "Orrin");
  EXPECT_NE(hero.retinue[0].unit.combat, 20) << "what effects gave is dropped";
  EXPECT_FALSE(hero.retinue[1].inUse);
  const FormerUnitEntry& former = hero.formerUnits[0];
  EXPECT_TRUE(former.inUse);
  EXPECT_EQ(former.code, kCodes[1]);
  // The battle in which it fell counts too: 4 + 1.
  EXPECT_EQ(former.battles, 5);
  EXPECT_EQ(former.killerType, 3);
  EXPECT_EQ(former.age, 1);
  EXPECT_EQ(former.unit.level, 6);
}

TEST_F(RetinueAfterBattle, OnlyUnitsRaisedInTheBattleThatProvedThemselvesAreOffered) {
  Unit(kCodes[0], 3, 10);
  Unit(kCodes[1], 3, 10, false);  // A recruit.
  Unit(kCodes[2], 1, 10);         // Too green.
  Unit(kCodes[3], 3, 7);          // Too weak.
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(Candidate(0).typeIndex, *FindArmyTypeIndex(kCodes[0]));
  EXPECT_FALSE(Candidate(0).name.View().empty());
  // Places in the list that hold nobody have type -1.
  EXPECT_EQ(Candidate(1).typeIndex, -1);
}

TEST_F(RetinueAfterBattle, ALongBattleAddsABonusRecruitOfTheHerosRace) {
  EditBattle().elapsedTime = 10 * 60 * 1000;
  types_.AddArmy(MakeArmyType("AHGX"_cc));
  types_.AddArmy(MakeArmyType("AHGW"_cc));
  for (const FourCc code : {"AAAR"_cc, "ADGX"_cc, "AEGX"_cc, "ABGX"_cc, "AWGX"_cc}) {
    types_.AddArmy(MakeArmyType(code));
  }
  hero_.race = Race::kKnight;
  EXPECT_EQ(Update(), 1);
  EXPECT_EQ(Candidate(0).experience, 1);
  // The fixture's own types hold indexes 0 to 7, so the recruit must be one of those added in this
  // test.
  EXPECT_GE(Candidate(0).typeIndex, static_cast<int>(kCodes.size()));
}

TEST_F(RetinueAfterBattle, WithEightOfferedATwiceOfferedTypeGivesWayFirst) {
  // Seven types at level 2 and combat 10, then type 0 again at level 4 and combat 30, fill the
  // eight places. The weaker unit of type 0 is candidate 0, so that is where the newcomer is
  // expected.
  for (int n = 0; n < 7; ++n) Unit(kCodes[n], 2, 10);
  Unit(kCodes[0], 4, 30);
  Unit(kCodes[7], 2, 8);  // Weaker than all, yet it takes the weaker of the two of type 0.
  EXPECT_EQ(Update(), 8);
  EXPECT_EQ(Candidate(0).typeIndex, *FindArmyTypeIndex(kCodes[7]));
}

TEST_F(RetinueAfterBattle, WithEightDifferentOfferedOnlyABetterUnitEnters) {
  for (int n = 0; n < 8; ++n) Unit(kCodes[n], 2, 10);
  Unit(kCodes[0], 2, 10);  // Its combat and three times its level fall short of the weakest.
  EXPECT_EQ(Update(), 8);
  for (int n = 0; n < 8; ++n) EXPECT_EQ(Candidate(n).typeIndex, *FindArmyTypeIndex(kCodes[n]));
}

}  // namespace
}  // namespace kv
