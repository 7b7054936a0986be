/*
 * Checks how a unit's effective values come from its stored record once conditions, spells,
 * research and hero status are applied. The fixture gives one unit fixed numbers, and each test
 * adds an influence and compares the results. Research and hero rows are kept per player outside
 * the unit, so they are reset or cleared to keep one test from affecting the next.
 */
#include <gtest/gtest.h>

#include <utility>

#include "data/research/research.h"
#include "heroes/hero_rows.h"
#include "support/bare_world.h"
#include "world/combat/unit_statistics.h"
#include "world/units/mana.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

class UnitStatistics : public testing::Test {
 protected:
  // Members are built before this body runs, so the unit can be filled in here. Research is reset
  // both before and after a test, whatever ran earlier.
  UnitStatistics() {
    ResetResearch();
    unit.record.hitPoints = unit.record.maxHitPoints = 60;
    unit.record.attack = {.damage = 12, .damageType = DamageType::kSlashing, .range = 4};
    unit.record.defence = {.armour = 10, .resistantClass = DamageClass::kEdged};
    unit.record.resistance = 20;
  }
  ~UnitStatistics() override { ResetResearch(); }

  BareWorld world;
  // Must stay below the world, since members are initialised in the order of their declaration and
  // this one is made by the world.
  UnitLogicObject& unit = world.Add<UnitLogicObject>({}, 0);
};

TEST_F(UnitStatistics, ChaosHoldsAUnitToItsStoredValuesAndStripsItsArmour) {
  unit.spellModifier = {.active = true, .armour = 5, .resistance = 7};
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 15);
  EXPECT_EQ(GetUnitResistance(unit, StatKind::kEffective), 27);

  // The spell's 5 armour and 7 resistance stop counting. Resistance falls back from 27 to the
  // stored 20, but armour drops to 0, below its stored 10, while the resistant class stays.
  unit.record.conditions.Set(UnitCondition::kChaos, true);
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 0);
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).resistantClass, DamageClass::kEdged);
  EXPECT_EQ(GetUnitResistance(unit, StatKind::kEffective), 20);
  EXPECT_EQ(unit.GetAttackValues(StatKind::kEffective), unit.record.attack);
}

TEST_F(UnitStatistics, FearHalvesTheBlowAndAweKeepsTheUnitFromShooting) {
  unit.record.conditions.Set(UnitCondition::kFear, true);
  unit.record.conditions.Set(UnitCondition::kAwe, true);
  const AttackValues attack = unit.GetAttackValues(StatKind::kEffective);
  // Fear halves 12 to 6, and awe takes the range from 4 to 0. The base values ignore both.
  EXPECT_EQ(attack.damage, 6);
  EXPECT_EQ(attack.range, 0);
  EXPECT_EQ(unit.GetAttackValues(StatKind::kBase).range, 4);
}

TEST_F(UnitStatistics, LostArmourNeverGoesBelowNothing) {
  unit.armourReduction = 4;
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 6);
  // 10 less 40 would be -30, so the result is held at 0.
  unit.armourReduction = 40;
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 0);
}

TEST_F(UnitStatistics, TheBestArmourResearchCountsAlone) {
  GrantResearch(0, "PARX"_cc.With(3, '1'));  // Level 2.
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 10 + 10);
  // This research leaves the bonus at 10, so it is not added to the first. The next one raises it
  // to 15, in place of the 10 and not on top of it.
  GrantResearch(0, "PANT"_cc);
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 10 + 10);
  GrantResearch(0, "PMIT"_cc);
  EXPECT_EQ(unit.GetDefenceValues(StatKind::kEffective).armour, 10 + 15);
}

TEST_F(UnitStatistics, TheCombatRecordTakesArmourAndResistanceByDamageType) {
  const CombatRecord record = unit.GetCombatRecord(StatKind::kEffective);
  // Slashing falls in the unit's resistant class, crushing does not, and both meet the armour of
  // 10. Fire and flaming meet the resistance of 20 instead, and magic meets neither.
  EXPECT_EQ(record[DamageType::kSlashing], (Protection{10, DamageModifier::kResistant}));
  EXPECT_EQ(record[DamageType::kCrushing], (Protection{10, DamageModifier::kNone}));
  EXPECT_EQ(record[DamageType::kFire].armour, 20);
  EXPECT_EQ(record[DamageType::kFlaming].armour, 20);
  EXPECT_EQ(record[DamageType::kMagic].armour, 0);
}

TEST_F(UnitStatistics, AHeroIsWhatItsRaceIs) {
  unit.record.isHero = true;
  for (const auto& [race, bits] :
       {std::pair{Race::kDwarf, 0x14418002u}, std::pair{Race::kDarkDwarf, 0x14418002u},
        std::pair{Race::kBlightfolk, 0x18418001u}}) {
    // The race is read from the owner's hero row, so changing the row and computing again is
    // enough to change the flags of the same unit.
    EditPlayerHeroRow(0).race = race;
    ComputeUnitFlags(unit);
    EXPECT_EQ(unit.statusFlags.ToBits(), bits) << ToIndex(race);
  }
  EditPlayerHeroRow(0).race = Race::kNone;
  ComputeUnitFlags(unit);
  EXPECT_EQ(unit.statusFlags.ToBits(), 0x10418000u);
  EditPlayerHeroRow(0) = {};
}

TEST_F(UnitStatistics, OnlyPlayersHaveMorale) {
  // An index that belongs to no player gives 0, whether it is too high or negative. The unit
  // itself is no hero, so its morale and discount are 0 too.
  EXPECT_EQ(GetPlayerMorale(7), 0);
  EXPECT_EQ(GetPlayerMorale(-1), 0);
  EXPECT_EQ(GetHeroMorale(unit), 0);
  EXPECT_EQ(GetHeroDiscount(unit), 0);
}

TEST_F(UnitStatistics, AHerosManaIsThatOfItsSidesRowAndAnyOtherUnitsItsOwn) {
  unit.mana = {.current = 7, .maximum = 20};
  EXPECT_EQ(GetUnitMana(unit), 7);

  EditPlayerHeroRow(0).mana = 40;
  // The flag alone switches the source: the unit's own 7 is passed over for the row's 40, and
  // setting mana then writes to the row.
  unit.record.isHero = true;
  EXPECT_EQ(GetUnitMana(unit), 40);
  SetUnitMana(unit, 12);
  EXPECT_EQ(GetPlayerHeroRow(0).mana, 12);
  EXPECT_EQ(GetUnitMana(unit), 12);
  EditPlayerHeroRow(0) = {};
}

}  // namespace
}  // namespace kv
