/*
 * Checks what critical hits do to a unit: disabling effects that run for a time, and lasting
 * losses of armour and experience. ApplyStunOrFreeze fills the unit's single attached effect and
 * switches its AI profile, and Update ends the effect once its time is past and brings the earlier
 * profile back. The fixture fixes the game clock, so end and tick times can be compared exactly.
 */
#include <gtest/gtest.h>

#include "ai/unit_ai_profile_store.h"
#include "core/game_clock.h"
#include "support/bare_world.h"
#include "world/combat/critical_effects.h"

namespace kv {
namespace {

class CriticalEffects : public testing::Test {
 protected:
  CriticalEffects() {
    SetGameClock(50'000);
    // Hit points must be above zero, because the effects pass over a unit that has none.
    unit.record.hitPoints = unit.record.maxHitPoints = 80;
  }

  BareWorld world;
  // Initialised from the world, so it has to be declared after it.
  UnitLogicObject& unit = world.Add<UnitLogicObject>({}, 0);
};

TEST_F(CriticalEffects, AMilderDisablingTakesThePlaceOfAWorseOne) {
  using enum DisablingKind;
  struct Case {
    DisablingKind active;
    DisablingKind arriving;
    bool replaces;
  };
  for (const Case& stun : {Case{kBurning, kBlazing, false}, Case{kBlazing, kBlazing, false},
                           Case{kBlazing, kBurning, true}, Case{kFireFrenzy, kBurning, true},
                           Case{kFireFrenzy, kBlazing, true}}) {
    // The strength of 99 is a marker that a new effect overwrites. It shows that blazing on
    // blazing changes nothing, which the kind alone could not tell.
    unit.attachedEffect = {.active = true, .kind = stun.active, .strength = 99};
    ApplyStunOrFreeze(unit, stun.arriving);
    EXPECT_EQ(unit.attachedEffect.kind, stun.replaces ? stun.arriving : stun.active);
    EXPECT_EQ(unit.attachedEffect.strength != 99, stun.replaces);
  }

  // With no effect active, even the kind refused above takes hold.
  unit.attachedEffect = {};
  ApplyStunOrFreeze(unit, kBlazing);
  EXPECT_TRUE(unit.attachedEffect.active);
  EXPECT_EQ(unit.attachedEffect.strength, 5);
  EXPECT_EQ(unit.attachedEffect.end, 50'000 + 60'000);
  EXPECT_EQ(unit.attachedEffect.nextTick, 51'000);
}

TEST_F(CriticalEffects, AUnitComesBackToTheProfileThatRanAndToTheOneThatItServes) {
  UnitAiProfileStore& store = GetUnitAiProfileStore();
  const UnitLogicObject& lord = world.Add<UnitLogicObject>({}, 0);
  unit.behaviourMode = kScoutProfile;  // Its player's last choice, since overruled.
  store.AssignUnitAiProfile(unit.GetObjectId(), kDefenderProfile, lord.GetObjectId());

  ApplyStunOrFreeze(unit, DisablingKind::kBlazing);
  // Burning replaces blazing while the unit is already rampant, so the profile to return to must
  // still be the defender's and not the rampant one.
  ApplyStunOrFreeze(unit, DisablingKind::kBurning);
  EXPECT_EQ(unit.aiState.profile, kRampantProfile);
  unit.Update(unit.attachedEffect.end + 1);
  EXPECT_FALSE(unit.attachedEffect.active);
  EXPECT_EQ(unit.aiState.profile, kDefenderProfile);
  EXPECT_EQ(unit.aiState.designatedTarget, lord.GetObjectId());
  EXPECT_FALSE(unit.aiState.awaitingTarget);
}

TEST_F(CriticalEffects, NothingHappensToTheDead) {
  unit.record.hitPoints = 0;
  ApplyStunOrFreeze(unit, DisablingKind::kBurning);
  ApplyCriticalEffect2(unit, 5);
  EXPECT_FALSE(unit.attachedEffect.active);
  EXPECT_EQ(unit.armourReduction, 0);
}

TEST_F(CriticalEffects, BlowsThatTakeArmourAndExperienceAddUp) {
  ApplyCriticalEffect2(unit, 5);
  ApplyCriticalEffect2(unit, 3);
  EXPECT_EQ(unit.armourReduction, 8);

  unit.record.experience = 40;
  ApplyCriticalEffect3(unit, 25);
  EXPECT_EQ(unit.record.experience, 15);
  // Only 15 is left to take 25 from, so the result stops at zero instead of going negative.
  ApplyCriticalEffect3(unit, 25);
  EXPECT_EQ(unit.record.experience, 0);
}

}  // namespace
}  // namespace kv
