/*
 * Plays fight messages into the dispatcher as if they came from a chosen machine and checks which
 * of them may change a unit. The base fixture runs as the second machine, a client, and the
 * derived one as the host, because the same hit is accepted on one and refused on the other. Both
 * share a target of side 0 with 50 hit points and an attacker of side 1.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "net/dispatch.h"
#include "net/handlers/combat.h"
#include "net/message_routes.h"
#include "net/send.h"
#include "platform/files.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

template <GameMessage Message>
void Deliver(const Message& message, PeerId sender) {
  // Framing puts the message into the form that the dispatcher reads, so its checks of values and
  // sender are part of each test.
  DispatchGameMessage(FrameMessage(message), sender);
}

// Side 0 plays on the host, side 1 on the second machine and side 2 on the third.
class FightMessagesTest : public testing::Test {
 protected:
  explicit FightMessagesTest(PeerId self = kSecondMachine) : network{self} {
    target.record.maxHitPoints = target.record.hitPoints = 50;
  }

  // The hit points are those left after the hit, not those lost: a hit on the untouched target
  // with 10 carries a damage of 50 - 10 = 40.
  HitMessage HitOn(const UnitLogicObject& unit, int hitPoints, std::uint32_t stamp) const {
    return {.target = unit.GetObjectId(),
            .targetOwner = unit.GetObjectOwner(),
            .attackerOwner = attacker.GetObjectOwner(),
            .attacker = attacker.GetObjectId(),
            .hitPoints = hitPoints,
            .damage = target.record.hitPoints - hitPoints,
            .stamp = MessageStamp{stamp}};
  }

  // Must stay above the two units, which are made inside it while the members are being built in
  // this order.
  BareWorld world;
  FakeNetwork network;
  UnitLogicObject& target = world.Add<UnitLogicObject>({}, 0);
  UnitLogicObject& attacker = world.Add<UnitLogicObject>({}, 1);
};

// The host deals the hits; the machine that runs a unit may set its hit points too.
TEST_F(FightMessagesTest, AClientTakesTheNewestHitPointsFromEachSender) {
  UnitLogicObject& unit = world.Add<UnitLogicObject>({}, 2);
  unit.record.maxHitPoints = unit.record.hitPoints = 50;
  struct Case {
    PeerId sender;
    int hitPoints;
    std::uint32_t stamp;
    int expected;
  };
  // Starting from 50, the host's stamp 100 sets 40, and its stamps 100 and 99 are then too old.
  // The third machine's stamp 5 still counts and sets 30, and the host's 101 sets 20. The cases
  // build on each other, so their order matters.
  for (const Case& hit : {
           Case{kHostMachine, 40, 100, 40},
           Case{kHostMachine, 30, 100, 40},  // A second stamp alike changes nothing.
           Case{kHostMachine, 35, 99, 40},
           Case{kThirdMachine, 30, 5, 30},  // Another machine's clock is not compared.
           Case{kHostMachine, 20, 101, 20},
       }) {
    if (hit.sender == kHostMachine) {
      Deliver(HitOn(unit, hit.hitPoints, hit.stamp), hit.sender);
    } else {
      Deliver(HitPointsMessage{unit.GetObjectId(), 2, hit.hitPoints, MessageStamp{hit.stamp}},
              hit.sender);
    }
    EXPECT_EQ(unit.record.hitPoints, hit.expected) << hit.hitPoints;
  }

  // The host may set hit points directly as well. Stamp 102 is newer than its last, 101, and sets
  // 45; the repeated 102 and the cure with 101 come too late.
  Deliver(HitPointsMessage{unit.GetObjectId(), 2, 45, MessageStamp{102}}, kHostMachine);
  EXPECT_EQ(unit.record.hitPoints, 45);
  Deliver(HitPointsMessage{unit.GetObjectId(), 2, 10, MessageStamp{102}}, kHostMachine);
  Deliver(CureMessage{unit.GetObjectId(), 2, 10, MessageStamp{101}}, kHostMachine);
  EXPECT_EQ(unit.record.hitPoints, 45);
}

TEST_F(FightMessagesTest, ADyingTargetOrAnUnknownAttackerIsLeftAlone) {
  HitMessage fromNobody = HitOn(target, 10, 1);
  // No unit has this id, so the hit has no attacker that could be found.
  fromNobody.attacker = ObjectId{1999};
  Deliver(fromNobody, kHostMachine);
  EXPECT_EQ(target.record.hitPoints, 50);

  target.SetObjectState(ObjectState::kDying);
  // The stamp is newer than the one above, so an old stamp cannot be the reason that the hit is
  // ignored.
  Deliver(HitOn(target, 10, 2), kHostMachine);
  EXPECT_EQ(target.record.hitPoints, 50);
}

TEST_F(FightMessagesTest, AnAttackThatArrivesDuringAStepWaitsBehindIt) {
  attacker.actions.playing = true;
  const AttackStartMessage attack{.attacker = attacker.GetObjectId(),
                                  .target = target.GetObjectId(),
                                  .attackerOwner = 1,
                                  .attackerCell = {3, 4},
                                  .targetCell = {4, 4},
                                  .damage = 7,
                                  .attackSpeed = 12};
  Deliver(attack, kSecondMachine);
  // The attack is parked as the next action, with its damage and the attacker's cell, and the
  // current one stays empty. The target is taken over at once, without waiting for the step to
  // end.
  EXPECT_EQ(attacker.actions.current.kind, PendingActionKind::kNone);
  EXPECT_EQ(attacker.actions.next.kind, PendingActionKind::kAttack);
  EXPECT_EQ(attacker.actions.next.target, target.GetObjectId());
  EXPECT_EQ(attacker.actions.next.attack.damage, 7);
  EXPECT_EQ(attacker.actions.next.cell, (Cell{3, 4}));
  EXPECT_EQ(attacker.currentTarget, &target);
}

TEST_F(FightMessagesTest, AValueOutOfRangeIsDroppedAndOnlyThisMachinesAreLogged) {
  TheStartupLog() = LogFile("Startup.log");
  HitMessage wrong = HitOn(target, 10, 1);
  // No player has the number 9, so the message must be dropped whoever sends it.
  wrong.targetOwner = 9;
  Deliver(wrong, kHostMachine);
  Deliver(wrong, kSecondMachine);
  EXPECT_EQ(target.record.hitPoints, 50);

  const std::string log = *ReadTextFile(JoinPath(GetUserFolder(), "Startup.log"));
  EXPECT_THAT(log, testing::HasSubstr("Dropped message 312"));
  // The first and the last match are the same place, so two dropped messages left exactly one
  // line.
  EXPECT_EQ(log.find("Dropped message"), log.rfind("Dropped message"));
  // Puts an empty log back, so that later tests do not write to this file.
  TheStartupLog() = {};
}

class HostFightMessagesTest : public FightMessagesTest {
 protected:
  HostFightMessagesTest() : FightMessagesTest(kHostMachine) {}
};

TEST_F(HostFightMessagesTest, TheHostKeepsTheHitPointsThatItWorkedOut) {
  // A client takes such a hit from the host; the host does not take it from a client.
  Deliver(HitOn(target, 10, 1), kSecondMachine);
  EXPECT_EQ(target.record.hitPoints, 50);
}

// Only the host, the machine that runs the object's side, or any machine once that side is out of
// the game may take an object out of the battle; a request that names another side than the
// object's own is refused too.
TEST_F(HostFightMessagesTest, AnObjectLeavesTheBattleOnlyAtTheWordOfItsOwnMachineOrTheHost) {
  using enum MessageRoute::Outcome;
  struct Case {
    const char* what;
    PeerId sender;
    UnitLogicObject* unit;
    PlayerId named;
    // Rows with this set also have their hit points checked: 0 after a handled request, 50 after a
    // refused one. The row without it is judged by its outcome alone.
    bool hostDecides;
    bool sideOut;
    MessageRoute::Outcome outcome;
  };
  const Case cases[] = {
      {"another side's unit", kSecondMachine, &target, 0, true, false, kForbidden},
      {"another side's unit, named as its own", kSecondMachine, &target, 1, true, false,
       kForbidden},
      {"the host's word, forged", kThirdMachine, &target, 0, false, false, kForbidden},
      {"its own unit", kSecondMachine, &attacker, 1, true, false, kHandled},
      {"a unit of a side that is out", kThirdMachine, &target, 0, true, true, kHandled},
  };
  for (const Case& c : cases) {
    // Rows share units, so each starts again from 50, whatever the row before did.
    c.unit->record.hitPoints = 50;
    SetSideOut(c.unit->GetObjectOwner(), c.sideOut);
    const RemoveRequest request{
        .object = c.unit->GetObjectId(), .owner = c.named, .hostDecides = c.hostDecides};
    EXPECT_EQ(FindMessageRoute(RemoveRequest::kId)->run(WriteRecord(request), c.sender), c.outcome)
        << c.what;
    if (c.hostDecides) {
      EXPECT_EQ(c.unit->record.hitPoints, c.outcome == kHandled ? 0 : 50) << c.what;
    }
    // Brings the side back into the game, so that the last row does not leave it out for later
    // tests.
    SetSideOut(c.unit->GetObjectOwner(), false);
  }
}

}  // namespace
}  // namespace kv
