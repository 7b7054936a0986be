/*
 * Drives units through their action frames and checks what a pending action does when its frame
 * comes. A test puts units in a bare world, fills an action slot or the cast state by hand, calls
 * OnActionFrame() and reads the outcome from the slot, the target's hit points or the messages
 * that the fake network kept. The network plays the host's machine. Other tests ask for impact
 * sounds and sound sets directly, and check how large values are squeezed into message fields.
 */
#include <gtest/gtest.h>

#include "heroes/spells/spell_cast.h"
#include "net/messages/combat.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_types.h"
#include "world/combat/attack_release.h"
#include "world/combat/unit_damage.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

ArmyType WithSounds(FourCc code, int soundSet, int impact) {
  ArmyType type = MakeArmyType(code);
  type.attackSoundSet = soundSet;
  type.impactSoundClass = impact;
  type.footKind = 4;
  return type;
}

class AttackRelease : public testing::Test {
 protected:
  AttackRelease() {
    types.AddArmy(WithSounds("AHSX"_cc, 3, 7));
    types.AddArmy(WithSounds("AFGX"_cc, 3, 2));
    types.AddArmy(WithSounds("AHAX"_cc, 0, 1));
    for (const FourCc code : {"AMIX"_cc, "ACCO"_cc, "AASX"_cc}) types.AddArmy(MakeArmyType(code));
  }

  UnitLogicObject& AddUnit(FourCc code, PlayerId owner, int hitPoints = 40) {
    auto& unit = world.Add<UnitLogicObject>({}, owner);
    // The code must be among the types that the constructor has added.
    unit.tableIndex = FindArmyIndex(code);
    unit.record.hitPoints = hitPoints;
    return unit;
  }

  static PendingAction AttackOn(const LogicObjectBase& target, int damage, int range) {
    return {.kind = PendingActionKind::kAttack,
            .attack = {.damage = damage, .damageType = DamageType::kPiercing, .range = range},
            .target = target.GetObjectId(),
            .targetOwner = target.GetObjectOwner()};
  }

  // Declared first and so destroyed last: the tables outlive the units that point into them by
  // index.
  TestTypes types;
  BareWorld world;
  FakeNetwork network{kHostMachine};
};

// A value too large for its field travels as the largest that the field holds, never as its low
// bits: a death blow of 5000 would otherwise arrive as 904, and 5000 hit points as 904 too.
TEST_F(AttackRelease, ValuesTooLargeForTheirFieldsArriveAsTheLargestThatFits) {
  auto& giant = AddUnit("AHSX"_cc, 0, 4500);
  giant.record.maxHitPoints = 5000;
  giant.record.ownValues = true;
  // 4500 + 1000 is held at the maximum of 5000, and the message carries 4095, the most that twelve
  // bits hold.
  HealUnitBy(giant, 1000);
  const std::vector<HitPointsMessage> healed = network.Peer().Sent<HitPointsMessage>();
  ASSERT_EQ(healed.size(), 1u);
  EXPECT_EQ(healed[0].hitPoints, 4095);

  // Ten bits hold 1023: it passes unchanged, 5000 comes down to it, and -3 becomes 0 instead of
  // wrapping to a large number.
  for (const auto& [damage, arrives] : {std::pair{5000, 1023}, {1023, 1023}, {-3, 0}}) {
    ByteWriter writer;
    writer.Write(AttackStartMessage{.damage = damage});
    AttackStartMessage read;
    ByteReader reader(writer.Written());
    ASSERT_TRUE(reader.Read(read));
    EXPECT_EQ(read.damage, arrives) << damage;
  }
}

TEST_F(AttackRelease, AHunterKillsItsPreyOutrightAtCloseQuarters) {
  auto& hunter = AddUnit("AMIX"_cc, 0);
  auto& cow = AddUnit("ACCO"_cc, kNeutralPlayer);
  auto& soldier = AddUnit("AHSX"_cc, 1);
  // The frame rewrites the pending attack itself, from 8 damage at range 5 to 100 at range 0, so
  // the slot must be filled again for the next blow.
  SetUnitActionSlot(hunter, 0, AttackOn(cow, 8, 5));
  hunter.OnActionFrame(SpriteAction::kAttack);
  EXPECT_EQ(hunter.actions.current.attack.damage, 100);
  EXPECT_EQ(hunter.actions.current.attack.range, 0);

  SetUnitActionSlot(hunter, 0, AttackOn(soldier, 8, 5));  // No prey: it shoots as always.
  hunter.OnActionFrame(SpriteAction::kAttack);
  EXPECT_EQ(hunter.actions.current.attack.damage, 8);
  EXPECT_EQ(hunter.actions.current.attack.range, 5);
}

TEST_F(AttackRelease, TheNextActionWaitsInTheSecondSlot) {
  auto& unit = AddUnit("AHSX"_cc, 0);
  auto& target = AddUnit("AHSX"_cc, 1);
  SetUnitActionSlot(unit, 1, AttackOn(target, 3, 0));
  EXPECT_EQ(unit.actions.next.target, target.GetObjectId());
  EXPECT_EQ(unit.actions.current.kind, PendingActionKind::kNone);
}

TEST_F(AttackRelease, ABurstingUnitDestroysItselfOnTheHost) {
  auto& bomb = AddUnit("AASX"_cc, 0, 25);
  auto& target = AddUnit("AHSX"_cc, 1);
  // The blow falls on the bomb, not on the target: its 25 hit points go to 0 and the one hit
  // message names it as the target.
  SetUnitActionSlot(bomb, 0, AttackOn(target, 30, 0));
  bomb.OnActionFrame(SpriteAction::kAttack);
  EXPECT_EQ(bomb.record.hitPoints, 0);
  ASSERT_EQ(network.Peer().Sent<HitMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().Sent<HitMessage>()[0].target, bomb.GetObjectId());
  EXPECT_EQ(target.record.hitPoints, 40);
}

TEST_F(AttackRelease, ACastEndsTheCastingAndOtherFramesDoNothing) {
  auto& caster = AddUnit("AHSX"_cc, 0);
  caster.cast = {.casting = true, .spell = SpellId{3}, .level = 2};
  caster.OnActionFrame(SpriteAction::kWalk);
  EXPECT_TRUE(caster.cast.casting);
  caster.OnActionFrame(SpriteAction::kCast);
  EXPECT_FALSE(caster.cast.casting);
}

// Items and abilities cast spells of negative ids; their cast frame must cast, not strike, while
// the same frame with nothing pending is a hero's attack with an item.
TEST_F(AttackRelease, ACastOfASpecialIdCastsAndAnAttackFromAnItemStrikes) {
  auto& caster = AddUnit("AHSX"_cc, 0);
  auto& target = AddUnit("AHSX"_cc, 1);
  // The waiting attack shows a wrong choice: if the frame struck instead of casting, the target
  // would lose some of its 40 hit points.
  SetUnitActionSlot(caster, 0, AttackOn(target, 10, 0));
  caster.cast = {.casting = true, .spell = SpellId{-3}, .level = 1};
  caster.OnActionFrame(SpriteAction::kCast);
  EXPECT_FALSE(caster.cast.casting);
  const std::vector<SpellCastRequest> sent = network.Peer().Sent<SpellCastRequest>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].caster, caster.GetObjectId());
  EXPECT_EQ(target.record.hitPoints, 40);

  // The attack is still in slot 0, and with no cast under way the same frame delivers it; the
  // request count stays at 1.
  caster.cast = {.casting = false, .spell = SpellId{-1}};
  caster.OnActionFrame(SpriteAction::kCast);
  EXPECT_LT(target.record.hitPoints, 40);
  EXPECT_EQ(network.Peer().Sent<SpellCastRequest>().size(), 1u);
}

TEST_F(AttackRelease, TheImpactSoundComesFromWhatIsStruck) {
  auto& unit = AddUnit("AHSX"_cc, 0);
  auto& target = AddUnit("AHSX"_cc, 1);
  // The stored class 2 gives way to 7, the class of the target's own type.
  unit.impactSound = {.soundClass = 2, .target = target.GetObjectId(), .targetOwner = 1};
  EXPECT_EQ(GetImpactSoundClass(unit), 7);
  EXPECT_EQ(unit.impactSound.target, kNoObject);
  EXPECT_EQ(GetImpactSoundClass(unit), 7);  // Remembered once the target has been asked.

  auto& ruin = world.Add<BuildingLogicObject>({}, kNeutralPlayer);
  ruin.ruin.active = true;
  // A current target is asked before the remembered class: a ruin gives 5 and the same building
  // standing gives 3.
  unit.currentTarget = &ruin;
  EXPECT_EQ(GetImpactSoundClass(unit), 5);
  ruin.ruin.active = false;
  EXPECT_EQ(GetImpactSoundClass(unit), 3);

  unit.currentTarget = nullptr;
  unit.impactSound = {.soundClass = 4, .target = target.GetObjectId(), .targetOwner = 0};
  EXPECT_EQ(GetImpactSoundClass(unit), 4);  // The owner has changed: not the same target.
}

TEST_F(AttackRelease, SoundSetsAndIndicesComeFromTheType) {
  // AHSX and AFGX share sound set 3 and still differ, 2 against 14, so the set alone does not
  // decide the result.
  EXPECT_EQ(GetUnitTypeSoundSet(AddUnit("AHSX"_cc, 0)), 2);
  EXPECT_EQ(GetUnitTypeSoundSet(AddUnit("AFGX"_cc, 0)), 14);
  EXPECT_EQ(GetUnitTypeSoundSet(AddUnit("AHAX"_cc, 0)), 0);
  auto& hero = AddUnit("AHSX"_cc, 0);
  EXPECT_EQ(GetUnitSoundIndex(hero), 4);
  hero.record.isHero = true;
  EXPECT_EQ(GetUnitSoundIndex(hero), 0);
}

}  // namespace
}  // namespace kv
