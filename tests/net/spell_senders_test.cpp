/*
 * Runs message routes directly against a fake network to check which machine may ask for a spell,
 * and what the host makes of the request. An unresolved request is a question to the host; once
 * the host has carried it out, the same type goes out again with that mark cleared. The tests
 * therefore judge a cast twice, by its effect on units and by what the fake peer recorded. The
 * line-up, battle mode and input mode outlive a test, so the fixture sets and resets them around
 * each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "heroes/spells/spell_cast.h"
#include "net/message_routes.h"
#include "net/messages/creation.h"
#include "net/messages/status_effects.h"
#include "support/fake_peer.h"
#include "world/unit_world.h"
#include "world/units/unit.h"

namespace kv {
namespace {

using enum MessageRoute::Outcome;
using Kind = SpellRequestKind;

constexpr PlayerId kComputerSide = 3;
// Serves as a trace: the target carries an effect of this kind only if the host really ran the
// spell.
constexpr SpellEffectRecord kMarker{.kind = EffectKind::kArmour, .amount = 5};
constexpr FourCc kOfferedUp = "AADE"_cc;

// The host, with machines two and three at the table; side 3 is a computer player.
class SpellSenders : public UnitWorld {
 protected:
  SpellSenders() {
    BattleLineUp lineUp{.localPlayer = 0};
    lineUp.computerLed[kComputerSide] = true;
    SetBattleLineUp(lineUp);
    SetBattleInputMode(BattleInputMode::kPlaying);
  }
  // Battle mode is switched off here although the constructor never switches it on, because the
  // slash test does so and leaves it on. Without this the setting would leak into the next test.
  ~SpellSenders() override {
    SetBattleMode(false);
    SetBattleInputMode(BattleInputMode::kHeld);
    SetBattleLineUp({});
  }

  // Skips framing and dispatch and calls the route itself, because the route returns its outcome.
  // That lets a test tell a refusal from a request that was handled but had no effect.
  static MessageRoute::Outcome From(PeerId sender, const SpellCastRequest& request) {
    return FindMessageRoute(SpellCastRequest::kId)->run(WriteRecord(request), sender);
  }
  // Appends at targetCount, so the count and the filled entries stay in step and the units keep
  // the order in which they are given.
  static void List(SpellCastRequest& request, std::initializer_list<UnitLogicObject*> units) {
    for (UnitLogicObject* unit : units) {
      request.targets[request.targetCount++] = {.owner = unit->GetObjectOwner(),
                                                .id = unit->GetObjectId(),
                                                .cell = unit->GetObjectCell()};
    }
  }
  // Leaves out requests still marked unresolved, so what remains is the results that the host has
  // sent since the record was last cleared.
  std::vector<SpellCastRequest> Resolved() {
    std::vector<SpellCastRequest> resolved;
    for (const SpellCastRequest& request : network.Peer().Sent<SpellCastRequest>()) {
      if (!request.unresolved) resolved.push_back(request);
    }
    return resolved;
  }

  FakeNetwork network{kHostMachine};
};

// Every side's caster is asked for by the machine that runs that side: a request from any other
// machine is refused before the host rolls anything.
TEST_F(SpellSenders, OnlyTheMachineThatRunsTheCastersSideMayAskForItsSpell) {
  UnitLogicObject* target = Create({20, 20}, 2);
  UnitLogicObject* hostUnit = Create({10, 10}, 0);
  UnitLogicObject* secondUnit = Create({12, 10}, 1);
  UnitLogicObject* computerUnit = Create({14, 10}, kComputerSide);
  ASSERT_TRUE(target && hostUnit && secondUnit && computerUnit);

  struct Case {
    const char* what;
    PeerId sender;
    PlayerId casterOwner;
    UnitLogicObject* caster;
    bool unresolved;
    MessageRoute::Outcome outcome;
  };
  // In each forbidden row one thing is wrong. The sixth row claims side 1, which its sender does
  // play, but names a unit of side 0, so checking the claimed owner alone would let it through.
  // The last row has the right sender and caster and fails on the cleared unresolved mark.
  const std::vector<Case> cases{
      {"its own side's unit", kSecondMachine, 1, secondUnit, true, kHandled},
      {"the host's side", kSecondMachine, 0, hostUnit, true, kForbidden},
      {"the third machine's side", kSecondMachine, 2, target, true, kForbidden},
      {"a computer player", kThirdMachine, kComputerSide, computerUnit, true, kForbidden},
      {"the neutral side, without a caster", kSecondMachine, kNeutralPlayer, nullptr, true,
       kForbidden},
      {"its own side, with another side's caster", kSecondMachine, 1, hostUnit, true, kForbidden},
      {"its own side's result, which is the host's to send", kSecondMachine, 1, secondUnit, false,
       kForbidden},
  };
  for (const Case& c : cases) {
    // The target and the sent record are shared by all rows. An effect or a result left by the
    // first row, which succeeds, would make the later refusals look like casts.
    target->spellEffects.ClearSpellEffects();
    network.Peer().sent.clear();
    SpellCastRequest request{.caster = c.caster ? c.caster->GetObjectId() : kNoObject,
                             .casterOwner = c.casterOwner,
                             .unresolved = c.unresolved,
                             .effectNumber = 7,
                             .duration = 5000,
                             .recordCount = 1};
    request.records[0] = kMarker;
    List(request, {target});
    EXPECT_EQ(From(c.sender, request), c.outcome) << c.what;
    // A refusal must leave no trace at all: with kForbidden the marker is absent and zero results
    // are sent, while kHandled needs the marker and exactly one.
    const bool cast = c.outcome == kHandled;
    EXPECT_EQ(target->spellEffects.Has(kMarker.kind), cast) << c.what;
    EXPECT_EQ(Resolved().size(), cast ? 1u : 0u) << c.what;
  }
}

// The sacrificing side gives up its own; what else the request names is left standing, and a
// request that names nothing of its own gives nothing back.
TEST_F(SpellSenders, ASacrificeTakesOnlyTheCastersOwn) {
  UnitLogicObject* own = Create({20, 20}, 1);
  UnitLogicObject* hosts = Create({21, 20}, 0);
  UnitLogicObject* thirds = Create({22, 20}, 2);
  ASSERT_TRUE(own && hosts && thirds);
  // Builds a request with no caster unit, just the owning side, so the outcome depends on the
  // sender and on who owns the listed victims.
  const auto sacrifice = [](std::initializer_list<UnitLogicObject*> victims) {
    SpellCastRequest request{.casterOwner = 1, .kind = Kind::kSacrifice, .effectNumber = 129};
    request.objectCode = kOfferedUp;
    List(request, victims);
    request.values[0] = 1;
    request.values[1] = 1;  // The dice said yes.
    return request;
  };

  // The sender does play side 1, so the request is handled and not forbidden; it comes to nothing
  // because neither victim belongs to that side.
  EXPECT_EQ(From(kSecondMachine, sacrifice({hosts, thirds})), kHandled);
  EXPECT_TRUE(hosts->IsObjectAlive());
  EXPECT_TRUE(thirds->IsObjectAlive());
  EXPECT_TRUE(network.Peer().Sent<CreateUnitMessage>().empty()) << "nothing given, nothing got";
  EXPECT_TRUE(Resolved().empty());

  EXPECT_EQ(From(kThirdMachine, sacrifice({own})), kForbidden) << "side 1 is not the third's";
  EXPECT_TRUE(own->IsObjectAlive());

  // The side's own unit stands in the middle of the list, so the host has to pass over an entry
  // before it and one after it. Three targets go in and one comes out, moved from index 1 to index
  // 0.
  EXPECT_EQ(From(kSecondMachine, sacrifice({hosts, own, thirds})), kHandled);
  EXPECT_FALSE(own->IsObjectAlive());
  EXPECT_TRUE(hosts->IsObjectAlive());
  EXPECT_TRUE(thirds->IsObjectAlive());
  const std::vector<SpellCastRequest> resolved = Resolved();
  ASSERT_EQ(resolved.size(), 1u);
  EXPECT_EQ(resolved[0].targetCount, 1) << "the others' units are struck from the list";
  EXPECT_EQ(resolved[0].targets[0].id, own->GetObjectId());
  const std::vector<CreateUnitMessage> created = network.Peer().Sent<CreateUnitMessage>();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].owner, 1);
  EXPECT_EQ(created[0].code, kOfferedUp);
}

// A slashing blow is shown on every machine, and its damage is asked for once, by the machine that
// runs the striker.
TEST_F(SpellSenders, OnlyTheStrikersMachineAsksForASlashsDamage) {
  // Takes the place of the fixture's host network for this test, so the code under test acts as
  // the second machine; what it sends is read from this peer.
  FakeNetwork second{kSecondMachine};
  SetBattleLineUp({.localPlayer = 1});
  SetBattleMode(true);
  UnitLogicObject* hosts = Create({20, 20}, 0);
  UnitLogicObject* own = Create({22, 20}, 1);
  UnitLogicObject* victim = Create({21, 20}, 2);
  ASSERT_TRUE(hosts && own && victim);
  const auto slash = [&](const UnitLogicObject& striker) {
    // Each blow starts with an empty record, so the returned requests belong to this striker
    // alone.
    second.Peer().sent.clear();
    const CriticalWithAttackerMessage blow{.targetOwner = victim->GetObjectOwner(),
                                           .target = victim->GetObjectId(),
                                           .attackerOwner = striker.GetObjectOwner(),
                                           .attacker = striker.GetObjectId(),
                                           .value = 30};
    // The route reports kHandled for either striker, since the blow has to be shown in both cases;
    // the difference lies in whether a damage request follows.
    EXPECT_EQ(FindMessageRoute(blow.kId)->run(WriteRecord(blow), kHostMachine), kHandled);
    return second.Peer().Sent<SpellCastRequest>();
  };

  EXPECT_TRUE(slash(*hosts).empty()) << "the host asks for its own striker";
  const std::vector<SpellCastRequest> asked = slash(*own);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_TRUE(asked[0].unresolved);
  EXPECT_EQ(asked[0].casterOwner, 1);
  EXPECT_EQ(asked[0].targets[0].id, victim->GetObjectId());
  // The request goes to the host, which is the one to resolve it, and not to the machine that
  // plays the victim.
  EXPECT_EQ(second.Peer().sent.back().to, kHostMachine);
}

}  // namespace
}  // namespace kv
