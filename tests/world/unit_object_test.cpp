/*
 * Checks a unit as an object on the map: when it is redrawn, whom it counts for, where its maximum
 * hit points come from and how its blow carries poison. The units come from the shared UnitWorld
 * fixture, which creates them on given cells. The redraw test also depends on the map view and the
 * speaking unit, both of which lie outside the units.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "world/objects/selection.h"
#include "world/unit_world.h"
#include "world/units/speaking_unit.h"

namespace kv {
namespace {

using UnitObject = UnitWorld;

// While its speech plays, the speaker's picture is drawn again on each tick of its clock, and
// only its own; leaving the selection ends that.
TEST_F(UnitObject, TheSpeakingUnitIsDrawnAgainWhileItSpeaks) {
  UnitLogicObject& speaker = *Create({10, 10});
  UnitLogicObject& listener = *Create({20, 20});
  const auto redrawnBy = [&](UnitLogicObject& unit) {
    // Creating units or an earlier update may have left dirty areas; only what this one update
    // adds is to count.
    TheMapView().ClearDirtyRects();
    unit.Update(GetGameClock());
    return TheMapView().IsDirty();
  };
  EXPECT_FALSE(redrawnBy(speaker));
  SetSpeakingUnit(speaker.GetObjectId());
  EXPECT_TRUE(redrawnBy(speaker));
  EXPECT_FALSE(redrawnBy(listener));

  ASSERT_TRUE(speaker.Select(Voice::kSilent));
  speaker.Deselect();
  EXPECT_EQ(GetSpeakingUnit(), kNoObject);
  EXPECT_FALSE(redrawnBy(speaker));
}

// Hit points of 0 and the dying state each rule a unit out on their own. The hero belongs to side
// 1 and is still accepted for player 0, unlike the plain unit of that side.
TEST_F(UnitObject, OnlyLivingUnitsOfASideCountAsItsForces) {
  UnitLogicObject& own = *Create({10, 10}, 0);
  UnitLogicObject& enemy = *Create({12, 10}, 1);
  UnitLogicObject& critter = *Create({14, 10}, kNeutralPlayer);
  UnitLogicObject& fallen = *Create({16, 10}, 0);
  fallen.record.hitPoints = 0;
  UnitLogicObject& dying = *Create({18, 10}, 0);
  dying.SetObjectState(ObjectState::kDying);
  UnitLogicObject& hero = *Create({20, 10}, 1);
  hero.record.isHero = true;

  EXPECT_TRUE(own.CanBeTargetedBy(0));
  EXPECT_FALSE(enemy.CanBeTargetedBy(0));
  EXPECT_FALSE(critter.CanBeTargetedBy(0));
  EXPECT_FALSE(fallen.CanBeTargetedBy(0));
  EXPECT_FALSE(dying.CanBeTargetedBy(0));
  EXPECT_TRUE(hero.CanBeTargetedBy(0));
}

// The base is the type's 100 and the effective value the record's 130, so the bonus is 30. With
// ownValues set the record is the base too, and the bonus falls to 0.
TEST_F(UnitObject, ItsMaximumHitPointsAreItsOwnOrItsTypes) {
  UnitRecord strong = FreshRecord();
  strong.maxHitPoints = 130;
  UnitLogicObject& unit = *Create({10, 10}, 0, kFootman, strong);
  EXPECT_EQ(unit.GetStat(StatKind::kBase), 100);
  EXPECT_EQ(unit.GetStat(StatKind::kEffective), 130);
  EXPECT_EQ(unit.GetStat(StatKind::kBonus), 30);
  unit.record.ownValues = true;
  EXPECT_EQ(unit.GetStat(StatKind::kBase), 130);
  EXPECT_EQ(unit.GetStat(StatKind::kBonus), 0);
}

// ApplyDamage does not lower the target's hit points itself; it stores the result, 100 - 30 = 70,
// as the attacker's pending hit. The poison, in contrast, takes hold at once.
TEST_F(UnitObject, APoisonedBladePoisonsOnTheHost) {
  UnitLogicObject& attacker = *Create({10, 10}, 0);
  UnitLogicObject& target = *Create({11, 10}, 1);
  attacker.record.special = {.strength = 20, .kind = SpecialAttackKind::kPoison};
  attacker.ApplyDamage(target, {.damage = 30});
  EXPECT_EQ(attacker.pendingHit.target, &target);
  EXPECT_EQ(attacker.pendingHit.hitPoints, 70);
  EXPECT_TRUE(target.ailments.poisoned);

  // A poisoner cannot itself be poisoned.
  UnitLogicObject& other = *Create({12, 10}, 1);
  other.record.special = attacker.record.special;
  other.ApplyDamage(attacker, {.damage = 1});
  EXPECT_FALSE(attacker.ailments.poisoned);
}

}  // namespace
}  // namespace kv
