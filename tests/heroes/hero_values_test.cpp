// What attributes, skills and items add up to, for a stored hero and for one in a battle.

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_state_block.h"
#include "core/settings/options.h"
#include "data/items/item_table.h"
#include "heroes/attribute_formulas.h"
#include "heroes/hero_bonuses.h"
#include "heroes/hero_inventory.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "support/bare_world.h"
#include "support/test_types.h"

namespace kv {
namespace {

TEST(AttributeFormulas, CapAndRoundTowardsZero) {
  using enum AttributeFormula;
  // Command radius shows the limit, rising only from 18 to 19 between 51 and 99, and retinue
  // points show the rounding, with -5 giving -1. The last formula, given as a bare number, yields
  // 0 whatever the attributes are.
  const std::vector<std::tuple<AttributeFormula, HeroAttributes, int>> cases{
      {kConversionTime, {0, 39, 0, 0}, 11}, {kConversionTime, {0, 45, 0, 0}, 10},
      {kCommandRadius, {0, 0, 0, 51}, 18},  {kCommandRadius, {0, 0, 0, 99}, 19},
      {kAttackSpeed, {0, 3, 0, 0}, -4},     {kAttackSpeed, {0, 36, 0, 0}, 60},
      {kDamage, {-3, 0, 0, 0}, 9},          {kRetinuePoints, {0, 0, 0, -5}, -1},
      {kSpeed, {0, 5, 0, 0}, 11},           {AttributeFormula{17}, {9, 9, 9, 9}, 0}};
  for (const auto& [formula, attributes, total] : cases) {
    EXPECT_EQ(ComputeAttributeFormula(attributes, formula), total) << ToIndex(formula);
  }
}

TEST(BonusValues, TellTheBaseFromWhatIsGained) {
  using enum ValuePart;
  EXPECT_EQ(ComputeBonusTypeValue(BonusType::kFlamingMissile, 18, kGained), 101);
  // The parts add up: a base of 4 and 3 gained make the total of 7. Theft at level 0 still totals
  // 2, so the base counts without any level.
  EXPECT_EQ(ComputeBonusTypeValue(BonusType::kDeathBlow, 3, kTotal), 7);
  EXPECT_EQ(ComputeBonusTypeValue(BonusType::kDeathBlow, 3, kBase), 4);
  EXPECT_EQ(ComputeBonusTypeValue(BonusType::kTheft, 0, kTotal), 2);
  EXPECT_EQ(ComputeBonusTypeValue(BonusType::kHitPoints, 4, kGained), 60);
  // For this type, given as a bare number, the value is simply the level.
  EXPECT_EQ(ComputeBonusTypeValue(BonusType{200}, 7, kTotal), 7);
}

// One hero and the unit that stands for it on side 1. The level, attributes and hit points set in
// the constructor are what the sums in the tests start from.
class HeroValuesTest : public testing::Test {
 protected:
  static constexpr PlayerId kSide = 1;
  static constexpr int kCharm = 1;  // Two levels of armour, and one of necromancy.

  HeroValuesTest() {
    ItemRecord charm{.powerCount = 2};
    charm.powers[0] = {EffectKind::kHeroSkill, ToIndex(BonusType::kArmour), 2};
    charm.powers[1] = {EffectKind::kHeroSkill, ToIndex(BonusType::kNecromancy), 1};
    // The charm is the only item in the table, and heroes refer to it as item 1.
    SetItemTable({.items = {charm}});
    hero_.level = 6;
    hero_.attributes = {10, 7, 30, 4};
    unit_.record.hitPoints = unit_.record.maxHitPoints = 300;
    SetHeroUnit(kSide, &unit_);
  }
  // The item table, hero units, player rows and options are shared by all tests and would carry
  // over into the next one. This body runs before unit_ is destroyed, so the pointer registered
  // for the side is dropped in time.
  ~HeroValuesTest() override {
    ClearHeroUnits();
    ClearPlayerHeroRows();
    SetItemTable({});
    TheAdvancedOptions().noItems = false;
  }

  // Copies the hero to its side's row and on to the unit. By default the state of a running battle
  // is kept; kReset begins a new one.
  const PlayerHeroRow& Sync(HeroSync sync = HeroSync::kKeepState) {
    SyncHeroToPlayerTable(&hero_, kSide, sync);
    return GetPlayerHeroRow(kSide);
  }

  BareWorld world_;
  HeroRecord hero_;
  UnitLogicObject unit_;
};

TEST_F(HeroValuesTest, OnlyWornItemsCountForAStoredHero) {
  // Both slots hold a charm, but only one of them is worn. The count is therefore 2, while armour
  // gets 2 levels and not 4.
  hero_.items[6].item = hero_.items[7].item = kCharm;
  hero_.skills[3] = {BonusType::kSlashingArmour, 1, 2};
  EXPECT_EQ(CountHeroItems(hero_), 2);
  EXPECT_EQ(GetHeroBonusLevel(hero_, BonusType::kArmour), 2);
  EXPECT_EQ(GetHeroBonusLevel(hero_, BonusType::kArmour, ValuePart::kBase), 0);
  // The charm's two levels add 4 to the 3 that the hero has without them, and the skill adds 10
  // against slashing only. Fire gets nothing from either.
  EXPECT_EQ(GetHeroArmourValue(hero_, DamageType::kPiercing), 3 + 4);
  EXPECT_EQ(GetHeroArmourValue(hero_, DamageType::kSlashing), 3 + 4 + 10);
  EXPECT_EQ(GetHeroArmourValue(hero_, DamageType::kFire), -1);
  TheAdvancedOptions().noItems = true;
  EXPECT_EQ(GetHeroBonusLevel(hero_, BonusType::kArmour), 0);
}

TEST_F(HeroValuesTest, ANewBattleDerivesTheRowAndHandsItToTheUnit) {
  hero_.skills = {{{BonusType::kCombat, 1, 2}, {BonusType::kNecromancy, 1, 3}}};
  hero_.items[0].item = kCharm;
  // Set beforehand to show that the reset clears it.
  EditPlayerHeroRow(kSide).fallen = true;
  const PlayerHeroRow& row = Sync(HeroSync::kReset);
  EXPECT_EQ(row.maxMana, 95);
  EXPECT_EQ(row.mana, 9);
  EXPECT_EQ(row.healingPotions, 4);
  EXPECT_FALSE(row.fallen);
  EXPECT_EQ(row.schoolLevels[SpellSchool::kNecromancy], 4);
  // 280, 4 for each of the 5 levels above the first, and 5 for each of the 10 points of strength:
  // 350.
  EXPECT_EQ(unit_.record.maxHitPoints, 280 + 5 * 4 + 50);
  EXPECT_EQ(unit_.record.combat, 4 + 10 + 6);
  EXPECT_EQ(unit_.record.defence.armour, 20 + 3 + 4);
  EXPECT_EQ(unit_.record.attack, (AttackValues{25, DamageType::kSlashing, 0}));

  TheAdvancedOptions().noItems = true;
  EXPECT_EQ(Sync().schoolLevels[SpellSchool::kNecromancy], 3);
  unit_.record.hitPoints = 0;
  // The charm has no combat power, so it is the unit's lack of hit points, and not the option,
  // that takes away the 6 from the skill. The sync does not bring the unit back to life.
  EXPECT_EQ(Sync().combat, 4 + 10);
  EXPECT_EQ(unit_.record.hitPoints, 0);
}

TEST_F(HeroValuesTest, WoundsOutlastANewMaximumButNeverKill) {
  unit_.record.hitPoints = 200;
  Sync();
  // The maximum rises from 300 to 350, and the unit gains the same 50. Strength of -42 then lowers
  // it to 280 + 20 - 210 = 90, a loss of 260, which would leave -10; a living unit is held at 1.
  EXPECT_EQ(unit_.record.hitPoints, 250);
  hero_.attributes[HeroAttribute::kStrength] = -42;
  EXPECT_EQ(Sync().maxHitPoints, 90);
  EXPECT_EQ(unit_.record.hitPoints, 1);
}

TEST_F(HeroValuesTest, FlamingMissilesReplaceEvenAMonksBlows) {
  hero_.heroClass = HeroClass::kMonk;
  EXPECT_EQ(Sync().damageType, DamageType::kCrushing);
  // Level, damage and range. Damage rises with the level, but range does not: it is 12 at level 12
  // and 8 at level 15.
  for (const auto& [level, damage, range] :
       {std::tuple{1, 12, 6}, {12, 20, 12}, {15, 23, 8}, {40, 41, 10}, {80, 71, 12}}) {
    hero_.skills[0] = {BonusType::kFlamingMissile, 1, level};
    Sync();
    EXPECT_EQ(unit_.record.attack, (AttackValues{damage, DamageType::kFlaming, range})) << level;
  }
}

TEST_F(HeroValuesTest, NewUnitsLearnFromALivingHero) {
  TestTypes types;
  types.AddArmy(MakeArmyType("AHEX"_cc), {.flags = ArmyFlag::kCavalry});
  hero_.skills = {{{BonusType::kKnightExperience, 1, 3}, {BonusType::kCavalryExperience, 1, 1}}};
  Sync();
  unit_.spellEffects.AddSpellEffect({.record = {EffectKind::kSummonExperience, 100}});
  // With attributes left out, the cavalry unit gets only the two skills, 2 for each level: 3 * 2 +
  // 1 * 2. In the next line the 100 comes from the spell effect.
  EXPECT_EQ(GetUnitTypeHeroBonus(kSide, "AHEX"_cc, {.attributes = false}), 6 + 2);
  EXPECT_EQ(GetUnitTypeHeroBonus(kSide, "AHGX"_cc), 15 + 100);
  unit_.record.hitPoints = 0;
  EXPECT_EQ(GetUnitTypeHeroBonus(kSide, "AHEX"_cc), 0);
}

TEST_F(HeroValuesTest, SavedRowsReturnUnlessOutOfRange) {
  BattleStateBlock block;
  Sync(HeroSync::kReset);
  StorePlayerHeroRows(block);
  // The rows are emptied in between, so the mana of 9 can only come from the block.
  ClearPlayerHeroRows();
  ASSERT_TRUE(RestorePlayerHeroRows(block));
  EXPECT_EQ(GetPlayerHeroRow(kSide).mana, 9);

  // Storing accepts a class that does not exist; it is restoring that checks the range and
  // refuses.
  EditPlayerHeroRow(kSide).heroClass = HeroClass{29};
  StorePlayerHeroRows(block);
  EXPECT_FALSE(RestorePlayerHeroRows(block));
}

}  // namespace
}  // namespace kv
