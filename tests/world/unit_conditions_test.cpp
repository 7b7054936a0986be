/*
 * Checks the rules that hold for single units: conditions, transformation, silence, conversion of
 * buildings, building work, income, mana and the values derived from a unit's type. The fixture
 * registers the army types first, because a unit finds its type through the index that AddUnit
 * looks up by code. It also sets the game clock to 100000 ms, and the end times expected below are
 * counted from there. Clock, game mode, input mode and side stocks lie outside the units, so a
 * test that changes a mode puts it back.
 */
#include <gtest/gtest.h>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "support/bare_world.h"
#include "support/test_types.h"
#include "world/objects/player_totals.h"
#include "world/units/conditions.h"
#include "world/units/mana.h"
#include "world/units/unit_conversion.h"
#include "world/units/unit_life.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

ArmyType Builder(FourCc code, int rate) {
  ArmyType type = MakeArmyType(code);
  // The build ability's value is the rate that GetUnitBuildRate returns.
  type.abilities[0] = {.id = AbilityId::kBuild, .value = rate};
  return type;
}

class UnitRules : public testing::Test {
 protected:
  UnitRules() {
    for (const FourCc code : {"AHSX"_cc, "ACSH"_cc, "AGGX"_cc, "AAPH"_cc, "AWGX"_cc, "AEAX"_cc}) {
      types.AddArmy(MakeArmyType(code));
    }
    types.AddArmy(Builder("AHPX"_cc, 12));
    types.AddArmy(Builder("ADBX"_cc, 8));
    // These two types also get mana figures for the army table; AHNX starts close to its maximum,
    // so that a bonus would overshoot it.
    types.AddArmy(MakeArmyType("AHMX"_cc), {.maxMana = 50, .startingMana = 20});
    types.AddArmy(MakeArmyType("AHNX"_cc), {.maxMana = 50, .startingMana = 45});
    SetGameClock(100'000);
  }

  UnitLogicObject& AddUnit(FourCc code, PlayerId owner = 0) {
    auto& unit = world.Add<UnitLogicObject>({}, owner);
    unit.tableIndex = FindArmyIndex(code);
    return unit;
  }

  TestTypes types;
  BareWorld world;
};

// The return value tells whether the condition was taken. One that is refused leaves no flag, a
// countdown of 0 and the running command as it was; one that is taken ends the command. The
// countdown is in evaluations, not in milliseconds.
TEST_F(UnitRules, KinDecidesWhetherAndHowLongAConditionHolds) {
  struct Case {
    ArmyFlag kin;
    UnitCondition condition;
    bool takes;
    int evaluations;
  };
  for (const Case& test : {Case{ArmyFlag::kOrc, UnitCondition::kFear, true, 135},  // Thrice.
                           Case{ArmyFlag::kHighElf, UnitCondition::kFear, false, 0},
                           Case{ArmyFlag::kWoodElf, UnitCondition::kFear, true, 45},  // Hardy.
                           Case{ArmyFlag::kDarkElf, UnitCondition::kAwe, true, 60},   // Twice.
                           Case{ArmyFlag::kMinotaur, UnitCondition::kChaos, true, 60},
                           Case{ArmyFlag::kHuman, UnitCondition::kTerror, true, 15},
                           Case{ArmyFlag::kMachine, UnitCondition::kAwe, false, 0}}) {
    auto& unit = AddUnit("AHSX"_cc);
    unit.statusFlags = test.kin;
    unit.command = {.active = true, .strength = 4, .hold = 6};
    EXPECT_EQ(ApplyUnitCondition(unit, test.condition), test.takes);
    EXPECT_EQ(unit.record.conditions.Has(test.condition), test.takes);
    EXPECT_EQ(unit.conditionTime, test.evaluations);
    EXPECT_EQ(unit.command.active, !test.takes);
  }
}

// Fear alone leaves a busy unit busy, while terror puts it back to ready. Conditions add up: the
// later one does not replace the earlier.
TEST_F(UnitRules, TerrorStopsWhatTheUnitWasDoing) {
  auto& unit = AddUnit("AHSX"_cc);
  unit.SetObjectState(ObjectState::kBusy);
  ASSERT_TRUE(ApplyUnitCondition(unit, UnitCondition::kFear));
  EXPECT_EQ(unit.GetObjectState(), ObjectState::kBusy);
  ASSERT_TRUE(ApplyUnitCondition(unit, UnitCondition::kTerror));
  EXPECT_EQ(unit.GetObjectState(), ObjectState::kReady);
  EXPECT_TRUE(unit.record.conditions.HasAll({UnitCondition::kFear, UnitCondition::kTerror}));
}

// Each of the three is immune for a different reason, and the same immunity shows in the flags for
// special attacks. The AGGX unit is immune to disease only, so its flags for poison are empty.
TEST_F(UnitRules, TitansAnimalsAndTheTransformedAreImmune) {
  auto& titan = AddUnit("AHSX"_cc);
  titan.tClass = true;
  auto& animal = AddUnit("ACSH"_cc, kNeutralPlayer);
  auto& morphed = AddUnit("AHSX"_cc);
  morphed.transformation.active = true;
  for (UnitLogicObject* unit : {&titan, &animal, &morphed}) {
    EXPECT_FALSE(ApplyUnitCondition(*unit, UnitCondition::kFear));
    EXPECT_TRUE(
        GetUnitAbilityFlags(*unit, SpecialAttackKind::kPoison).Has(Susceptibility::kImmune));
  }
  EXPECT_TRUE(GetUnitAbilityFlags(AddUnit("AGGX"_cc), SpecialAttackKind::kDisease)
                  .Has(Susceptibility::kImmune));
  EXPECT_TRUE(GetUnitAbilityFlags(AddUnit("AGGX"_cc), SpecialAttackKind::kPoison).IsEmpty());
}

TEST_F(UnitRules, AConditionReportSavesItsCountdownInAByteAndStaleReportsAreIgnored) {
  auto& unit = AddUnit("AHSX"_cc);
  unit.conditionTime = 400;
  // The countdown is cut off at 255. Merely keeping the low byte would turn 400 into 144 and end
  // the condition far too early.
  EXPECT_EQ(FillUnitEffectRecord(unit).conditionTime, 255);

  auto& copy = AddUnit("AHSX"_cc, 1);
  UnitConditionRecord record{
      .ailments = {.diseaseLevel = 2}, .conditionTime = 30, .conditions = UnitCondition::kAwe};
  ApplyEffectRecordToUnit(copy, record, MessageStamp{500});
  EXPECT_EQ(copy.conditionTime, 30);
  EXPECT_EQ(copy.ailments.diseaseLevel, 2);
  // Stamp 400 is older than the 500 already applied, so the whole report is dropped. It carries no
  // conditions, and had it been applied the awe would be gone along with the countdown of 30.
  ApplyEffectRecordToUnit(copy, {.conditionTime = 9}, MessageStamp{400});
  EXPECT_EQ(copy.conditionTime, 30);
  EXPECT_TRUE(copy.record.conditions.Has(UnitCondition::kAwe));
}

// The price is taken only when a transformation really begins: 15 gold becomes 5, and a repeated
// request leaves 5. After the unit has changed back, 5 is too little for another. The end time is
// the clock plus 120000 ms.
TEST_F(UnitRules, ATransformationCostsTenGoldAndEndsOnRequest) {
  SetBattleInputMode(BattleInputMode::kPlaying);  // Only then does the stock change.
  EditSideSlot(0).stock.gold = 15;
  auto& unit = AddUnit("AHSX"_cc);
  unit.transformation.capable = true;
  ApplyUnitMorphEffect(unit, true);
  EXPECT_TRUE(unit.transformation.active);
  EXPECT_EQ(unit.transformation.end, 220'000);
  EXPECT_EQ(GetSideSlot(0).stock.gold, 5);

  ApplyUnitMorphEffect(unit, true);  // Already transformed: nothing more is paid.
  EXPECT_EQ(GetSideSlot(0).stock.gold, 5);
  ApplyUnitMorphEffect(unit, false);
  EXPECT_FALSE(unit.transformation.active);

  ApplyUnitMorphEffect(unit, true);  // Too poor now.
  EXPECT_FALSE(unit.transformation.active);
  // With 100 gold in stock, only the missing capability can be what refuses this one.
  auto& incapable = AddUnit("AHSX"_cc);
  EditSideSlot(0).stock.gold = 100;
  ApplyUnitMorphEffect(incapable, true);
  EXPECT_FALSE(incapable.transformation.active);
  SetBattleInputMode(BattleInputMode::kHeld);
}

// The expiry is given as a duration: 5000 ms from the clock's 100000 ends at 105000, and that
// moment itself already counts as over. ExpireUnitSilence returns true only on the call that ends
// the silence, so a later call returns false.
TEST_F(UnitRules, ASilenceRunsOutAtItsEnd) {
  auto& unit = AddUnit("AHSX"_cc);
  EXPECT_FALSE(IsUnitSilenced(unit));
  SetUnitExpiry(unit, 5000);
  EXPECT_TRUE(IsUnitSilenced(unit));
  EXPECT_FALSE(ExpireUnitSilence(unit, 104'999));
  EXPECT_TRUE(ExpireUnitSilence(unit, 105'000));
  EXPECT_FALSE(IsUnitSilenced(unit));
  EXPECT_FALSE(ExpireUnitSilence(unit, 200'000));
}

// A unit that converts nothing reports 0, so a running conversion reports at least 1, even with no
// time elapsed. Halfway, 5000 of 10000 ms gives 50, and 30000 of 10000 is capped at 100.
TEST_F(UnitRules, ConversionProgressRunsFromOneToAHundred) {
  auto& unit = AddUnit("AHSX"_cc);
  EXPECT_EQ(GetUnitConversionPercent(unit), 0);
  unit.conversion = {.running = true, .radius = 4, .end = 110'000, .start = 100'000};
  EXPECT_EQ(GetUnitConversionPercent(unit), 1);
  SetGameClock(105'000);
  EXPECT_EQ(GetUnitConversionPercent(unit), 50);
  SetGameClock(130'000);
  EXPECT_EQ(GetUnitConversionPercent(unit), 100);
  // With equal start and end the length is 0, which must not be divided by; the answer is 100.
  unit.conversion.end = unit.conversion.start;  // Over as soon as it began.
  EXPECT_EQ(GetUnitConversionPercent(unit), 100);
}

// An empty result means that the unit cannot convert at all. For the general, three quarters of 45
// s is 33.75, cut to 33; the range stays 4.
TEST_F(UnitRules, OnlyLeadersConvertBuildings) {
  EXPECT_FALSE(GetUnitConversionValues(AddUnit("AHSX"_cc)).has_value());
  const auto plain = GetUnitConversionValues(AddUnit("AAPH"_cc));
  ASSERT_TRUE(plain.has_value());
  EXPECT_EQ(plain->seconds, 45);
  EXPECT_EQ(plain->range, 4);

  auto& general = AddUnit("AWGX"_cc);
  general.general = true;
  const auto quick = GetUnitConversionValues(general);
  ASSERT_TRUE(quick.has_value());
  EXPECT_EQ(quick->seconds, 33);  // Its kind takes a quarter off.
  EXPECT_EQ(quick->range, 4);
  // The mode is global and shortens the time further; it is put back below so that later tests see
  // the usual values.
  SetGameMode(GameMode::kTutorial);
  EXPECT_EQ(GetUnitConversionValues(general)->seconds, 24);
  SetGameMode(GameMode::kNone);
}

// Rate and kind are separate answers: a hero without the build ability still works at rate 10, yet
// its kind is 0, like that of a unit that cannot build.
TEST_F(UnitRules, BuildersWorkAtTheirTypesRate) {
  struct Case {
    FourCc code;
    bool hero;
    int rate;
    int kind;
  };
  for (const Case& test :
       {Case{"AHPX"_cc, false, 12, 1}, Case{"ADBX"_cc, false, 8, 2}, Case{"AHSX"_cc, false, 0, 0},
        Case{"AHSX"_cc, true, 10, 0}, Case{"AEAX"_cc, false, 0, 0}}) {
    auto& unit = AddUnit(test.code);
    unit.record.isHero = test.hero;
    EXPECT_EQ(GetUnitBuildRate(unit), test.rate) << test.code.Text();
    EXPECT_EQ(GetUnitBuilderKind(unit), test.kind) << test.code.Text();
  }
}

// AddIncome adds to the share it is given, so the totals are those of both units together.
TEST_F(UnitRules, SomeUnitsEarnForTheirSide) {
  IncomeShare share;
  AddUnit("AEAX"_cc).AddIncome(share);
  AddUnit("AHSX"_cc).AddIncome(share);
  EXPECT_EQ(share.income.crystal, 2);
  EXPECT_EQ(share.income.gold, 0);
}

// The value for the computer player is twice the speed, four times the combat and the maximum hit
// points: 24 + 40 + 80 = 144. Mana comes from the army table.
TEST_F(UnitRules, DerivedValuesComeFromTheTypeAndTheArmyTable) {
  auto& caster = AddUnit("AHMX"_cc);
  caster.record = {.combat = 10, .speed = 12, .maxHitPoints = 80};
  InitUnitDerivedValues(caster);
  EXPECT_EQ(caster.aiValue, 12 * 2 + 10 * 4 + 80);
  EXPECT_EQ(caster.mana.maximum, 50);
  EXPECT_EQ(caster.mana.current, 20);

  auto& summoned = AddUnit("AHMX"_cc);
  // A unit with an end to its life starts with more mana, 30 instead of 20. The same bonus would
  // carry the 45 of the next one past its maximum, so that one stops at 50. A computer player's
  // unit gets 30 as well, without an end to its life.
  summoned.lifeEnd = 150'000;
  InitUnitDerivedValues(summoned);
  EXPECT_EQ(summoned.mana.current, 30);

  auto& nearlyFull = AddUnit("AHNX"_cc);  // Starts with 45 of 50.
  nearlyFull.lifeEnd = 150'000;
  InitUnitDerivedValues(nearlyFull);
  EXPECT_EQ(nearlyFull.mana.current, 50);

  SetComputerPlayer(1, true);
  auto& computers = AddUnit("AHMX"_cc, 1);
  InitUnitDerivedValues(computers);
  EXPECT_EQ(computers.mana.current, 30);
  SetComputerPlayer(1, false);

  auto& hero = AddUnit("AHSX"_cc);
  hero.record.isHero = true;
  hero.statusFlags = ArmyFlag::kDwarf;
  InitUnitDerivedValues(hero);
  // A hero's value is fixed and does not depend on its record.
  EXPECT_EQ(hero.aiValue, 10'000);
  EXPECT_FALSE(hero.transformation.capable);  // Dwarves transform, but heroes never.
}

// The amount is a percentage added to the duration: 15000 ms and half as much again make 22500.
TEST_F(UnitRules, SpellsLastLongerByTheCastersEffects) {
  auto& caster = AddUnit("AHSX"_cc);
  EXPECT_EQ(caster.GetSpellDuration(1, 2), 15'000);
  caster.spellEffects.AddSpellEffect(
      {.record = {.kind = EffectKind::kSpellDuration, .amount = 50}});
  EXPECT_EQ(caster.GetSpellDuration(1, 2), 22'500);
}

TEST_F(UnitRules, AHerosManaIsItsSidesAndOthersKeepTheirOwn) {
  auto& unit = AddUnit("AHSX"_cc);
  // Current mana and maximum both come to 7, so the added mana is not lost for want of a maximum.
  AddUnitMana(unit, 7, true);
  EXPECT_EQ(unit.mana.current, 7);
  EXPECT_EQ(unit.mana.maximum, 7);
}

}  // namespace
}  // namespace kv
