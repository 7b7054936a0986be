/*
 * Checks that a unit with a fear attack touches enemies near it at set frames. Terror() puts such
 * a unit on the map for player 1, Unit() adds the possible victims, and Evaluate() runs as many
 * frames as one evaluation takes. The frame count is global, so the fixture resets it before and
 * after each test; otherwise a test could start partway to the next evaluation.
 */
#include "world/objects/auras.h"

#include <gtest/gtest.h>

#include "battle/battle_world.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

class Auras : public testing::Test {
 protected:
  Auras() {
    SetBattleMode(true);
    SetBattleStartComplete(true);
    ResetAuraEvaluation();
  }
  ~Auras() override {
    ResetAuraEvaluation();
    SetBattleStartComplete(false);
  }

  UnitLogicObject& Unit(PlayerId owner, Cell tile) {
    auto& unit = world.Add<UnitLogicObject>({tile.x, tile.y, 1, 1}, owner);
    world.Show(unit, tile);
    return unit;
  }
  UnitLogicObject& Terror(Cell tile, int level) {
    UnitLogicObject& unit = Unit(1, tile);
    unit.record.special = {.strength = 10, .kind = SpecialAttackKind::kFear, .level = level};
    return unit;
  }
  static void Evaluate() {
    for (int frame = 0; frame < kFramesPerAuraEvaluation; ++frame) RunAuraEvaluation();
  }
  static bool IsTouched(const UnitLogicObject& unit) {
    // A condition without time left, or time without a condition, does not count as touched.
    return unit.record.conditions != UnitConditions{} && unit.conditionTime > 0;
  }

  BareWorld world;
  FakeNetwork network{kHostMachine};
};

TEST_F(Auras, AnAuraReachesEnemiesNearerThanItsRadius) {
  // At level 6 a distance of 5 is reached and one of 6 is not.
  Terror({20, 20}, 6);
  UnitLogicObject& near = Unit(0, {25, 20});
  UnitLogicObject& diagonal = Unit(0, {24, 24});  // The table puts it at 5 too.
  UnitLogicObject& far = Unit(0, {26, 20});
  UnitLogicObject& hero = Unit(0, {21, 20});
  hero.record.isHero = true;
  UnitLogicObject& friendOfIt = Unit(1, {21, 21});

  for (int frame = 1; frame < kFramesPerAuraEvaluation; ++frame) RunAuraEvaluation();
  EXPECT_FALSE(IsTouched(near)) << "only every 40th frame evaluates";
  RunAuraEvaluation();

  EXPECT_TRUE(IsTouched(near));
  EXPECT_TRUE(IsTouched(diagonal));
  EXPECT_FALSE(IsTouched(far));
  EXPECT_FALSE(IsTouched(hero));
  EXPECT_FALSE(IsTouched(friendOfIt));
}

TEST_F(Auras, ATouchedUnitIsLeftAloneUntilItsConditionRunsOut) {
  Terror({20, 20}, 6);
  UnitLogicObject& victim = Unit(0, {22, 20});
  Evaluate();
  ASSERT_TRUE(IsTouched(victim));
  const int time = victim.conditionTime;
  Evaluate();
  EXPECT_EQ(victim.conditionTime, time - 1);
  // With a time of 10 the second evaluation leaves 9, and these 8 leave 1.
  for (int i = 0; i < time - 2; ++i) Evaluate();
  EXPECT_EQ(victim.conditionTime, 1);
  // The evaluation that ends it also exposes the unit to the aura afresh.
  Evaluate();
  EXPECT_GT(victim.conditionTime, 1);
  EXPECT_TRUE(IsTouched(victim)) << "it is exposed again";
}

TEST_F(Auras, NothingHappensWhilePausedOrOutsideABattle) {
  Terror({20, 20}, 6);
  UnitLogicObject& victim = Unit(0, {22, 20});
  // The battle mode stays on: the start flag alone stops the evaluation.
  SetBattleStartComplete(false);
  Evaluate();
  EXPECT_FALSE(IsTouched(victim));
}

}  // namespace
}  // namespace kv
