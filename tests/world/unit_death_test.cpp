/*
 * Follows a unit from a blow to its death and on to the files of a hero who is lost for good.
 * SetHitPoints takes the new hit points, not the damage; it stores them and sends a HitMessage.
 * ApplyUnitHitPointChange then acts on the blow, and when no hit points are left the unit dies and
 * an ObjectGoneMessage goes out. KillUnit is also called directly, to check what death does to
 * heroes, retinue, cargo and effects. The fake network records what was sent, and which machine it
 * plays decides whether pending hits take effect.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "core/settings/deleted_heroes.h"
#include "heroes/current_hero.h"
#include "heroes/hero_archive.h"
#include "heroes/hero_record.h"
#include "heroes/hero_rows.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "platform/files.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/full_disk.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_types.h"
#include "world/combat/unit_damage.h"
#include "world/combat/unit_death.h"
#include "world/units/unit_queries.h"

namespace kv {
namespace {

// On the host of three machines, which plays side 0; side 1 is its enemy.
class UnitLife : public testing::Test {
 protected:
  UnitLife() {
    for (const FourCc code : {"AHSX"_cc, "AOMX"_cc, "ACSH"_cc, "ASCA"_cc}) {
      types.AddArmy(MakeArmyType(code));
    }
  }

  UnitLogicObject& AddUnit(FourCc code, PlayerId owner, int hitPoints = 40) {
    auto& unit = world.Add<UnitLogicObject>({}, owner);
    unit.tableIndex = FindArmyIndex(code);
    unit.record.hitPoints = hitPoints;
    return unit;
  }

  template <GameMessage Message>
  std::vector<Message> Sent() {
    return network.Peer().template Sent<Message>();
  }

  TestTypes types;
  BareWorld world;
  FakeNetwork network{kHostMachine};
};

// From 10 to -5 the blow counts 15, although only 10 points could be lost. For a titan, 30 to 0 is
// a blow of 30 cut to 20, so 10 is stored; a blow of 0 is still shown as 1.
TEST_F(UnitLife, ABlowStoresWhatIsLeftAndTellsEveryMachine) {
  struct Case {
    bool titan;
    int before;
    int after;
    int stored;
    int shown;
  };
  for (const Case& hit : {Case{false, 10, -5, 0, 15},    // Never below 0, and the whole blow shows.
                          Case{false, 40, 55, 55, 0},    // A gain is no damage.
                          Case{true, 30, 0, 10, 20},     // A titan takes two thirds,
                          Case{true, 30, 30, 30, 1}}) {  // and is always seen to be hit.
    // The messages of the pass before would otherwise still be counted, and one is expected for
    // each blow.
    network.Peer().sent.clear();
    auto& unit = AddUnit("AHSX"_cc, 1, hit.before);
    auto& attacker = AddUnit("AHSX"_cc, 0);
    unit.tClass = hit.titan;
    unit.SetHitPoints(hit.after, &attacker);
    EXPECT_EQ(unit.record.hitPoints, hit.stored);
    const std::vector<HitMessage> sent = Sent<HitMessage>();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].target, unit.GetObjectId());
    EXPECT_EQ(sent[0].attacker, attacker.GetObjectId());
    EXPECT_EQ(sent[0].attackerOwner, 0);
    EXPECT_EQ(sent[0].hitPoints, hit.stored);
    EXPECT_EQ(sent[0].damage, hit.shown) << hit.before << " to " << hit.after;
  }
}

TEST_F(UnitLife, TheDeadAndTheStowedTakeNoBlows) {
  auto& dead = AddUnit("AHSX"_cc, 1, 0);
  auto& stowed = AddUnit("AHSX"_cc, 1, 30);
  // The qualified name calls the base class's Stow directly and bypasses any override in the
  // unit's class.
  stowed.LogicObjectBase::Stow();
  dead.SetHitPoints(-10, nullptr);
  stowed.SetHitPoints(5, nullptr);
  EXPECT_EQ(stowed.record.hitPoints, 30);
  EXPECT_TRUE(Sent<HitMessage>().empty());
}

// With a null attacker the message names the target itself and its owner, so both fields always
// hold a real object and player.
TEST_F(UnitLife, ABlowWithoutAnAttackerIsTheUnitsOwn) {
  auto& unit = AddUnit("AHSX"_cc, 1, 30);
  unit.SetHitPoints(20, nullptr);
  const std::vector<HitMessage> sent = Sent<HitMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].attacker, unit.GetObjectId());
  EXPECT_EQ(sent[0].attackerOwner, 1);
}

TEST_F(UnitLife, DeathLeavesTheRegistryAndIsAnnouncedOnce) {
  auto& victim = AddUnit("AHSX"_cc, 1, 12);
  auto& killer = AddUnit("AHSX"_cc, 0);
  const ObjectId id = victim.GetObjectId();
  // This only stores the 0 and reports the blow. The unit dies in the next call, which is handed
  // the damage.
  victim.SetHitPoints(0, &killer);
  ApplyUnitHitPointChange(victim, &killer, 12);  // As the blow's message has it done.

  EXPECT_TRUE(victim.IsDying());
  EXPECT_EQ(victim.record.hitPoints, 0);
  // The id no longer finds an object but still counts as used, with a time of removal, so it is
  // not free for a new object. The victim itself still exists and can be read while it is dying.
  EXPECT_EQ(FindObjectById(id), nullptr);
  EXPECT_TRUE(TheObjectManager().IsObjectIdUsed(id));
  EXPECT_NE(TheObjectManager().GetIdRemovalTime(id), kNotRemoved);
  std::vector<ObjectGoneMessage> gone = Sent<ObjectGoneMessage>();
  ASSERT_EQ(gone.size(), 1u);
  EXPECT_EQ(gone[0].id, id);
  EXPECT_EQ(gone[0].cause, killer.GetObjectId());

  // The news of the death comes back; the unit does not die twice.
  KillUnit(victim, &killer, 0);
  EXPECT_EQ(Sent<ObjectGoneMessage>().size(), 1u);
}

// Taking 7 of 12 leaves 5, so the blow is remembered for choosing a target and no death is
// announced.
TEST_F(UnitLife, AWoundedUnitRemembersTheBlowAndLives) {
  auto& unit = AddUnit("AHSX"_cc, 1, 12);
  auto& attacker = AddUnit("AHSX"_cc, 0);
  unit.SetHitPoints(5, &attacker);
  ApplyUnitHitPointChange(unit, &attacker, 7);
  EXPECT_FALSE(unit.IsDying());
  EXPECT_TRUE(unit.autoTarget.wasHit);
  EXPECT_TRUE(Sent<ObjectGoneMessage>().empty());
}

// Only the conversion order is taken out of the queue; the move behind it stays and becomes the
// head.
TEST_F(UnitLife, ABlowStopsAConversion) {
  auto& leader = AddUnit("AHSX"_cc, 1, 30);
  leader.conversion.running = true;
  leader.orders.AppendOrder({.kind = OrderKind::kConvert});
  leader.orders.AppendOrder({.kind = OrderKind::kMove});
  ApplyUnitHitPointChange(leader, nullptr, 0);  // No damage: it goes on.
  EXPECT_EQ(leader.orders.Count(), 2);
  ApplyUnitHitPointChange(leader, nullptr, 4);
  ASSERT_EQ(leader.orders.Count(), 1);
  EXPECT_EQ(leader.orders.GetOrderQueueHead()->kind, OrderKind::kMove);
}

// The killer is kept as its type's table index and its owner, since the object itself may be gone
// later. The index is set by hand here so that the slot can be checked against a known 3.
TEST_F(UnitLife, AFallenRetinueUnitIsMarkedWithItsKiller) {
  HeroRecord hero;
  hero.retinue[2].inUse = true;
  SetCurrentHero(hero);
  auto& veteran = AddUnit("AHSX"_cc, 0);  // The local player's.
  veteran.retinue = {.member = true, .index = 2};
  auto& killer = AddUnit("ASCA"_cc, 1);
  killer.tableIndex = 3;

  KillUnit(veteran, &killer, 1);
  const RetinueSlot& slot = GetCurrentHero().retinue[2];
  EXPECT_TRUE(slot.fallen);
  EXPECT_EQ(slot.killerType, 3);
  EXPECT_EQ(slot.killerOwner, 1);

  // A unit that was never in the retinue, or whose place is out of range, touches nothing.
  auto& stranger = AddUnit("AHSX"_cc, 0);
  // No such slot exists, so the index has to be checked before the retinue is written to.
  stranger.retinue = {.member = true, .index = 40};
  KillUnit(stranger, nullptr, kNoPlayer);
  EXPECT_FALSE(GetCurrentHero().retinue[3].fallen);
  // The current hero is global; an empty record keeps later tests from seeing this retinue.
  SetCurrentHero({});
}

// The mark goes into the row of the hero's owner, here side 1. A running conversion ends with the
// hero, and the row is put back because it outlives the test.
TEST_F(UnitLife, AFallenHeroIsMarkedInItsRow) {
  auto& hero = AddUnit("AHSX"_cc, 1);
  hero.record.isHero = true;
  hero.conversion.running = true;
  KillUnit(hero, nullptr, 0);
  EXPECT_TRUE(GetPlayerHeroRow(1).fallen);
  EXPECT_FALSE(hero.conversion.running);
  EditPlayerHeroRow(1).fallen = false;
}

// Each animal goes to the herder that killed it and not to the side as a whole: both belong to
// player 0, and each ends up with 1.
TEST_F(UnitLife, HerdersGatherTheAnimalsThatTheyKill) {
  auto& herder = AddUnit("AOMX"_cc, 0);
  auto& other = AddUnit("AOMX"_cc, 0);
  KillUnit(AddUnit("ACSH"_cc, kNeutralPlayer), &herder, 0);
  KillUnit(AddUnit("ACSH"_cc, kNeutralPlayer), &other, 0);
  KillUnit(AddUnit("AHSX"_cc, 1), &herder, 0);  // No animal.
  EXPECT_EQ(herder.cargo.livestock, 1);
  EXPECT_EQ(other.cargo.livestock, 1);
}

TEST_F(UnitLife, TheEndOfAUnitEndsWhatLastedOnIt) {
  auto& unit = AddUnit("AHSX"_cc, 1);
  unit.attachedEffect.active = true;
  unit.spellEffects.AddSpellEffect({.record = {.kind = EffectKind::kCombat, .amount = 3}});
  KillUnit(unit, nullptr, kNoPlayer);
  EXPECT_FALSE(unit.attachedEffect.active);
  EXPECT_TRUE(unit.spellEffects.Nodes().empty());
}

// A pending hit holds the target and the hit points it will be left with, so 18 is the result and
// not the damage. A striker without a stored target delivers nothing and sends nothing.
TEST_F(UnitLife, APendingHitIsDeliveredByTheHostOnly) {
  auto& striker = AddUnit("AHSX"_cc, 0);
  auto& target = AddUnit("AHSX"_cc, 1, 30);
  DeliverPendingHit(striker);  // Nothing stored yet.
  EXPECT_TRUE(Sent<HitMessage>().empty());

  striker.pendingHit = {.target = &target, .hitPoints = 18};
  DeliverPendingHit(striker);
  EXPECT_EQ(target.record.hitPoints, 18);
  ASSERT_EQ(Sent<HitMessage>().size(), 1u);
  EXPECT_EQ(Sent<HitMessage>()[0].attacker, striker.GetObjectId());
}

// On a machine that is not the host the target keeps its 30, since the change has to come from the
// host. The fixture above always plays the host, so the world is built here by hand.
TEST(UnitLifeOnAClient, APendingHitWaitsForTheHost) {
  TestTypes types;
  BareWorld world;
  FakeNetwork network{kSecondMachine};
  auto& striker = world.Add<UnitLogicObject>({}, 1);
  auto& target = world.Add<UnitLogicObject>({}, 0);
  target.record.hitPoints = 30;
  striker.pendingHit = {.target = &target, .hitPoints = 18};
  DeliverPendingHit(striker);
  EXPECT_EQ(target.record.hitPoints, 30);
}

// A hero with one life leaves nothing behind, and nothing outside its own files is touched.
TEST(FallenHeroFiles, AreDeletedWithTheHeroAndOnlyThem) {
  ScratchHome home;
  TestArchives archives;
  const std::string archive = JoinPath(GetUserFolder(), "HeroData.xcr");
  ScratchHome::Write(archive, MakeArchive({}));
  // The characters '.', '.' and '/' each become '_', so the file name is ___Ada while the
  // displayed name stays ../Ada.
  const HeroRecord hero{.fileName = SanitizeHeroFileName("../Ada"),
                        .name = "../Ada",
                        .identity = {9, 8, 7, 6},
                        .mode = HeroMode::kLostOnDeath};
  ASSERT_TRUE(SaveHero(hero));
  ASSERT_TRUE(SaveHero({.fileName = "Bryn", .name = "Bryn", .identity = {1, 2, 3, 4}}));
  SetCurrentHero(hero);
  const std::string saved = JoinPath(GetSavedGamesFolder(), "___Ada.kv3");
  // The unchanged name would lead to this path, one folder above the saved games. It must still
  // exist at the end.
  const std::string outside = JoinPath(GetSavedGamesFolder(), "../Ada.kv3");
  ScratchHome::Write(saved, "battle");
  ScratchHome::Write(outside, "battle");

  const auto before = ReadWholeFile(archive);
  {
    // The disk is full only within this block. The failed attempt leaves the archive byte for byte
    // as it was, and the call after the block then succeeds.
    const FullDisk disk(1000);  // The archive cannot be written: it stays as it was.
    DeleteFallenHeroFiles();
  }
  EXPECT_EQ(ReadWholeFile(archive), before);
  DeleteFallenHeroFiles();
  const std::vector<HeroRecord> roster = LoadHeroRoster();
  ASSERT_EQ(roster.size(), 1u);
  EXPECT_EQ(roster[0].name.View(), "Bryn");
  // The deletion is recorded under the displayed name and the identity number, not under the file
  // name.
  EXPECT_TRUE(IsDeletedHero("../Ada", hero.IdentityNumber()));
  EXPECT_FALSE(FileExists(saved));
  EXPECT_TRUE(FileExists(outside));
  SetCurrentHero({});
}

}  // namespace
}  // namespace kv
