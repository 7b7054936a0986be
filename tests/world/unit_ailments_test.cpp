/*
 * Checks what time, poison, disease, mana and spell effects do to a unit's values. Most tests add
 * a unit, attach effects or set its record, and then either read a derived value or call the
 * ailment tick with a chosen time. The tick works on ailmentTime, the moment when the next change
 * is due, so the tests pass times in rising order. Research and hero rows are shared outside the
 * units, and the tests that change them reset them at the end.
 */
#include <gtest/gtest.h>

#include "data/research/research.h"
#include "data/research/research_codes.h"
#include "heroes/hero_rows.h"
#include "world/combat/unit_statistics.h"
#include "world/unit_world.h"
#include "world/units/ailments.h"
#include "world/units/mana.h"

namespace kv {
namespace {

class UnitAilments : public UnitWorld {
 protected:
  UnitLogicObject& Add(int hitPoints = 100, int maximum = 100) {
    // Rows 10, 12, 14 and so on, so that units added in one test never share a cell.
    UnitLogicObject& unit = *Create({10, 10 + 2 * added_++});
    unit.record.maxHitPoints = maximum;
    unit.record.hitPoints = hitPoints;
    return unit;
  }

  static void GiveEffect(UnitLogicObject& unit, EffectKind kind, int amount) {
    unit.spellEffects.AddSpellEffect(
        {.record = {.kind = kind, .amount = amount}, .unit = &unit, .effectNumber = ToIndex(kind)});
  }

  int added_ = 0;
};

// Effect amounts are percentages on top of 100: 10000 * 100 / (100 + 3233) gives 300 ms. The first
// tick only sets the due time, 1000 + 300. The second heals 4 points at once and waits 4 * 300 =
// 1200 ms, the first multiple of the interval to reach a full second.
TEST_F(UnitAilments, AShortIntervalHealsSeveralPointsOnceASecond) {
  UnitLogicObject& unit = Add(10);
  // 10 s a point at level 0, made 300 ms by the effect.
  GiveEffect(unit, EffectKind::kLifeRegeneration, 3233);
  ASSERT_EQ(GetRegenerationInterval(unit), 300);
  EXPECT_FALSE(TickUnitAilments(unit, 1000));
  EXPECT_EQ(unit.ailmentTime, 1300);
  EXPECT_TRUE(TickUnitAilments(unit, 1300));
  EXPECT_EQ(unit.record.hitPoints, 14);
  EXPECT_EQ(unit.ailmentTime, 2500);
}

// Four points are due, but 98 + 4 is cut to 100. The next tick finds nothing to heal, returns
// false and clears the due time to 0.
TEST_F(UnitAilments, HealingStopsAtTheMaximum) {
  UnitLogicObject& unit = Add(98);
  GiveEffect(unit, EffectKind::kLifeRegeneration, 3233);
  unit.ailmentTime = 1000;
  EXPECT_TRUE(TickUnitAilments(unit, 1000));
  EXPECT_EQ(unit.record.hitPoints, 100);
  EXPECT_FALSE(TickUnitAilments(unit, 5000));
  EXPECT_EQ(unit.ailmentTime, 0);
}

// At -100 the divisor 100 + amount is 0 and at -150 it is negative. Both give the interval 0,
// which means no healing, even though a due time has already passed.
TEST_F(UnitAilments, NothingHealsWhenTheRateComesToNothing) {
  for (int amount : {-100, -150}) {
    UnitLogicObject& unit = Add(50);
    GiveEffect(unit, EffectKind::kLifeRegeneration, amount);
    EXPECT_EQ(GetRegenerationInterval(unit), 0) << amount;
    unit.ailmentTime = 1000;
    EXPECT_FALSE(TickUnitAilments(unit, 2000)) << amount;
    EXPECT_EQ(unit.record.hitPoints, 50) << amount;
  }
}

// The tables have an entry for each level up to 8; a higher level reads the last of them.
TEST_F(UnitAilments, ResearchBeyondTheTablesReadsTheirLastEntry) {
  UnitLogicObject& unit = Add(50);
  // Without a maximum the mana interval would be 0, whatever the research.
  unit.mana.maximum = 10;
  struct Table {
    FourCc research;
    int (*interval)(const UnitLogicObject&);
    int atEight;
  };
  for (const Table& table :
       {Table{research::kRegeneration, GetRegenerationInterval, 1250},
        Table{research::kManaRegeneration, GetManaRegenerationInterval, 375}}) {
    // The last character of the code counts from 0: '7' stands for level 8 and '8' for level 9.
    GrantResearch(0, table.research.With(3, '7'));
    EXPECT_EQ(table.interval(unit), table.atEight) << table.research.Text();
    GrantResearch(0, table.research.With(3, '8'));
    ASSERT_EQ(GetPlayerResearchLevel(0, table.research), 9);
    EXPECT_EQ(table.interval(unit), table.atEight) << table.research.Text();
    // Research belongs to the player, not to the unit, so it would carry over into the next pass
    // and into other tests.
    ResetResearch();
  }
}

// An eighth of 100 is 12 in whole numbers, so poison can take 8 of the 20 points and then stops
// hurting. The poison itself stays until a tick comes after poisonEnd.
TEST_F(UnitAilments, PoisonWeakensButNeverBelowAnEighth) {
  UnitLogicObject& unit = Add(20);
  PoisonUnit(unit, true);
  ASSERT_TRUE(unit.ailments.poisoned);
  int now = unit.ailmentTime + 1;
  for (int tick = 0; tick < 30; ++tick, now += 1001) TickUnitAilments(unit, now);
  EXPECT_EQ(unit.record.hitPoints, 100 >> 3);
  EXPECT_GT(unit.ailmentTime, now - 1001);  // Still ticking, until the cure.
  TickUnitAilments(unit, unit.ailments.poisonEnd + 1);
  EXPECT_FALSE(unit.ailments.poisoned);
}

// A poisoner is immune to poison but can still fall ill. On other units the ailment that came
// first blocks the second, so the poison has to be cured before the disease is given.
TEST_F(UnitAilments, PoisonAndDiseaseExcludeEachOther) {
  UnitLogicObject& poisoner = Add();
  poisoner.record.special.kind = SpecialAttackKind::kPoison;
  EXPECT_FALSE(CanBePoisoned(poisoner));
  EXPECT_TRUE(CanBeDiseased(poisoner));

  UnitLogicObject& unit = Add();
  PoisonUnit(unit, true);
  EXPECT_FALSE(CanBeDiseased(unit));
  PoisonUnit(unit, false);
  DiseaseUnit(unit, true);
  EXPECT_FALSE(CanBePoisoned(unit));
  unit.ailments.diseaseLevel = 3;
  DiseaseUnit(unit, false);
  EXPECT_EQ(unit.ailments.diseaseLevel, 0);
}

// The level is mana * 7 / maximum, rounded down and capped at 7: 5 of 10 gives 3, and 14 of 10
// still gives 7. Spending more than there is leaves 0, never a debt.
TEST_F(UnitAilments, TheManaBarHasSevenSteps) {
  UnitLogicObject& unit = Add();
  EXPECT_EQ(GetUnitManaBarLevel(unit), -1);  // It has no mana at all.
  unit.mana.maximum = 10;
  for (auto [mana, level] : {std::pair{0, 0}, {5, 3}, {10, 7}, {14, 7}}) {
    unit.mana.current = mana;
    EXPECT_EQ(GetUnitManaBarLevel(unit), level) << mana;
  }
  EXPECT_FALSE(UnitHasMana(unit, 15));
  SpendUnitMana(unit, 20);
  EXPECT_EQ(unit.mana.current, 0);

  // A hero's is its side's, and empty when the side has none to have.
  UnitLogicObject& hero = Add();
  hero.record.isHero = true;
  PlayerHeroRow& row = EditPlayerHeroRow(0);
  row.maxMana = 0;
  EXPECT_EQ(GetUnitManaBarLevel(hero), 0);
  row.maxMana = 70;
  row.mana = 30;
  EXPECT_EQ(GetUnitManaBarLevel(hero), 3);
  SetUnitMana(hero, 70);
  EXPECT_EQ(row.mana, 70);
  ClearPlayerHeroRows();
}

// Being a daemon doubles the 3000 ms. An effect of 100 percent then halves the 6000 again: 6000 *
// 100 / 200.
TEST_F(UnitAilments, ManaReturnsSlowerToDaemons) {
  UnitLogicObject& unit = Add();
  EXPECT_EQ(GetManaRegenerationInterval(unit), 0);
  unit.mana.maximum = 10;
  EXPECT_EQ(GetManaRegenerationInterval(unit), 3000);
  unit.statusFlags.Set(ArmyFlag::kDaemon);
  EXPECT_EQ(GetManaRegenerationInterval(unit), 6000);
  GiveEffect(unit, EffectKind::kManaRegeneration, 100);
  EXPECT_EQ(GetManaRegenerationInterval(unit), 3000);
}

TEST_F(UnitAilments, CombatAndSpeedFollowTheirEffects) {
  UnitLogicObject& unit = Add();
  unit.record.combat = 35;
  unit.record.speed = 10;
  EXPECT_EQ(GetUnitCombat(unit, StatKind::kEffective), 35);  // No battle view: no light.
  GiveEffect(unit, EffectKind::kCrushed, 1);
  EXPECT_EQ(GetUnitCombat(unit, StatKind::kEffective), 6);

  GiveEffect(unit, EffectKind::kSpeed, 3);
  GiveEffect(unit, EffectKind::kInvigorated, 5);
  EXPECT_EQ(GetUnitSpeed(unit, StatKind::kEffective), 15);  // Only the larger counts.
  GiveEffect(unit, EffectKind::kSlow, 40);
  // 15 less 40 would be negative; the effective speed stops at 1. The base value ignores effects
  // altogether.
  EXPECT_EQ(GetUnitSpeed(unit, StatKind::kEffective), 1);
  EXPECT_EQ(GetUnitSpeed(unit, StatKind::kBase), 10);
}

// Disease takes its level off, so 12 + 5 - 2 makes 15. Under chaos the result is the record's own
// 12, not the 10 that would remain if only the effect's 5 were dropped.
TEST_F(UnitAilments, ChaosTakesAwayEveryGain) {
  UnitLogicObject& unit = Add();
  unit.record.combat = 12;
  unit.ailments.diseaseLevel = 2;
  GiveEffect(unit, EffectKind::kCombat, 5);
  EXPECT_EQ(GetUnitCombat(unit, StatKind::kEffective), 15);
  unit.record.conditions.Set(UnitCondition::kChaos);
  EXPECT_EQ(GetUnitCombat(unit, StatKind::kEffective), 12);
}

TEST_F(UnitAilments, FearSlowsTheBlows) {
  UnitLogicObject& unit = Add();
  EXPECT_EQ(GetUnitAttackSpeed(unit), 10);
  unit.record.conditions.Set(UnitCondition::kFear);
  EXPECT_EQ(GetUnitAttackSpeed(unit), 4);
  GiveEffect(unit, EffectKind::kSlowAttack, 30);
  // However strong the slowing, 1 is left.
  EXPECT_EQ(GetUnitAttackSpeed(unit), 1);
}

}  // namespace
}  // namespace kv
