/*
 * Checks values in the built-in rule and effect tables through their lookup functions, chiefly at
 * the edges, where an index leaves a table or a default takes over. The missile test first
 * registers types of its own in a TestTypes, because that lookup also depends on the attacker's
 * type row. The emitter test compares stored bytes instead of fields, so it guards the layout of
 * the record as well as its values.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "data/effects/effect_looks.h"
#include "data/rule_tables.h"
#include "sprites/effects/effect_emitter_block.h"
#include "support/test_types.h"

namespace kv {
namespace {

// Level -3 gives the same 45 as level 6, and 200 the same 6 as 90, so a level outside the table
// takes the value at the nearer end. The other pairs straddle the steps: 29 and 30 part 13 from
// 12, while 30 and 39 share 12.
TEST(RuleTablesTest, ConversionQuickensWithTheLevelAndThenLevelsOff) {
  for (const auto& [level, seconds] : {std::pair{-3, 45},
                                       {6, 45},
                                       {7, 42},
                                       {29, 13},
                                       {30, 12},
                                       {39, 12},
                                       {40, 11},
                                       {89, 7},
                                       {90, 6},
                                       {200, 6}}) {
    EXPECT_EQ(GetTableValueFrom6(level), seconds) << level;
  }
  EXPECT_EQ(std::tuple(GetTableValue31(-1), GetTableValue31(26), GetTableValue31(99)),
            std::tuple(3, 9, 13));
}

TEST(RuleTablesTest, EachPointOfSkillRaisesTheNextSpell) {
  // At 23 points one spell is already at level 3 while a later one is at 2, and 3 points do not
  // reach the later one yet. That fits points dealt to the spells in turn.
  EXPECT_EQ(GetSpellLevelForSkill(23, SpellId::kBlessing), 3);
  EXPECT_EQ(GetSpellLevelForSkill(23, SpellId::kBlink), 2);
  EXPECT_EQ(GetSpellLevelForSkill(3, SpellId::kBlink), 0);
  EXPECT_EQ(GetSchoolSpell(SpellSchool::kTime, 9), SpellId::kSlayTheWeak);
}

TEST(EffectLooksTest, ARowsMissileHoldsOnlyForItsDamageType) {
  using enum DamageType;
  TestTypes types;
  types.AddArmy(MakeArmyType("AHMX"_cc), {.missile = {kFire, "EMTF"_cc}});
  // The row names EMA5 for piercing, yet EMAP is expected below, so for this attacker the row does
  // not decide even when the damage type matches.
  types.AddArmy(MakeArmyType("AKMX"_cc), {.missile = {kPiercing, "EMA5"_cc}});
  types.AddBuilding(MakeBuildingType("BWTH"_cc), {.missile = {kCrushing, "EMC0"_cc}});
  for (const auto& [attacker, type, missile] : {std::tuple{"AHMX"_cc, kFire, "EMTF"_cc},
                                                {"AHMX"_cc, kIce, "EMIS"_cc},
                                                {"AHMX"_cc, kCrushing, "EMA0"_cc},
                                                {"AHMX"_cc, kFlaming, "EMA2"_cc},
                                                {"BWTH"_cc, kCrushing, "EMC0"_cc},
                                                {"AKMX"_cc, kPiercing, "EMAP"_cc},
                                                {"AKMX"_cc, kFlaming, "EMFP"_cc},
                                                {"AKNX"_cc, kElectricity, "EMM2"_cc}}) {
    EXPECT_EQ(GetObjectEffectCode({.damageType = type}, attacker, kNoPlayer), missile)
        << missile.Text();
  }
}

TEST(EffectLooksTest, SomeCodesBorrowAGraphic) {
  const auto codes = [](FourCc missile) {
    const MissileLook look = GetMissileAnimation(missile);
    return std::tuple(look.graphic, look.flightCode, look.emitter != nullptr);
  };
  // The tuple holds graphic, flight code and presence of an emitter. EMIS borrows only the
  // graphic, EMMF borrows both codes, and EMA0 stands for itself without an emitter.
  EXPECT_EQ(codes("EMIS"_cc), std::tuple("EDUM"_cc, "EMIS"_cc, true));
  EXPECT_EQ(codes("EMMF"_cc), std::tuple("EMC1"_cc, "EMC1"_cc, true));
  EXPECT_EQ(codes("EMA0"_cc), std::tuple("EMA0"_cc, "EMA0"_cc, false));
  EXPECT_EQ(GetEffectParticleParameters("EBLS"_cc).graphic, "EZ21"_cc);
}

TEST(EffectLooksTest, EmittersAreStoredInTheOrderOfTheirNumbers) {
  const auto numbers = [](const EffectEmitterBlock& emitter) {
    std::array<std::int16_t, 15> values{};
    // The round trip through the stored form turns the block into fifteen 16-bit numbers, so two
    // fields that changed places would show up here.
    EXPECT_TRUE(ReadRecord(WriteRecord(emitter), values));
    return std::vector<int>(values.begin(), values.end());
  };
  EXPECT_EQ(numbers(*GetEffectParticleParameters("EZ39"_cc).emitter),
            (std::vector{4, 8, 1, 1, 1, 0, 10, 1, 0, 1, 3, 0, -30, 0, 0}));
  EXPECT_EQ(numbers(GetBuildingEmitterParameters("BKG4"_cc)),
            (std::vector{3, 4, 4, 2, 1, 0, 2, 1, 0, 0, 9, 0, 0, 0, 2}));
  EXPECT_EQ(numbers(GetBuildingEmitterParameters("BKG5"_cc)),
            (std::vector{3, 1, 4, 2, 3, 0, 10, 2, 0, 0, 10, 0, 0, 0, 2}));
}

}  // namespace
}  // namespace kv
