/*
 * Hands message records straight to their routes, as if a chosen machine had sent them, and checks
 * the outcome: handled, forbidden or out of range. This machine is the third and plays side 2, the
 * second machine plays side 1, and the host plays side 0 and leads computer side 3. The refusals
 * rest on the line-up that the fixture sets, on the session's positions and, before a battle
 * starts, on the set-up's rows.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "frontend/game_setup.h"
#include "heroes/hero_rows.h"
#include "heroes/spells/spell_cast.h"
#include "net/authority.h"
#include "net/message_routes.h"
#include "net/messages/creation.h"
#include "net/messages/hero_row.h"
#include "net/messages/session.h"
#include "net/messages/setup.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/session/net_session.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

using enum MessageRoute::Outcome;

constexpr PlayerId kComputerSide = 3;

class RoutesTest : public testing::Test {
 protected:
  // The fake network is a member, so it already stands when this body sets the line-up.
  RoutesTest() {
    BattleLineUp lineUp{.localPlayer = 2};
    lineUp.computerLed[kComputerSide] = true;
    SetBattleLineUp(lineUp);
  }
  // The line-up and the hero rows outlive the fixture, so they are emptied for the tests that
  // follow.
  ~RoutesTest() override {
    SetBattleLineUp({});
    ClearPlayerHeroRows();
  }

  template <GameMessage Message>
  static MessageRoute::Outcome From(PeerId sender, const Message& message) {
    // The route takes the record without its id, as the id has already served to find it. Message
    // must have a route, for the result is used at once.
    return FindMessageRoute(Message::kId)->run(WriteRecord(message), sender);
  }

  FakeNetwork network{kThirdMachine};
};

TEST_F(RoutesTest, AClientCannotSpeakForTheHost) {
  const ObjectId id{7};
  EXPECT_EQ(From(kSecondMachine, UnitCreationRequest{id}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, BuildingCreationRequest{id}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, UnitRecordMessage{{id}}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, BuildingRecordMessage{{id}}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, ObjectGoneMessage{id}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, WeatherMessage{}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, PlayerStatsMessage{}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, BattleStartMessage{}), kForbidden);
  // With no id it is a plea to the host, which a client may make; with an id, as above, it is the
  // host's numbered answer.
  EXPECT_EQ(From(kSecondMachine, UnitCreationRequest{kNoObject}), kHandled);

  // A machine may ask for its own side's spell, but its outcome is the host's to send.
  SpellCastRequest spell{.caster = id, .casterOwner = 1};
  EXPECT_EQ(From(kSecondMachine, spell), kHandled);
  // Only this flag changes between the two calls, so the refusal comes from the claim to an
  // outcome and not from the caster's side.
  spell.unresolved = false;
  EXPECT_EQ(From(kSecondMachine, spell), kForbidden);
}

TEST_F(RoutesTest, NoMachineCanSpeakForASideThatItDoesNotRun) {
  EXPECT_EQ(From(kSecondMachine, ResignMessage{0}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, PlayerResourcesMessage{kComputerSide}), kForbidden);
  // Being the host gives no right to a human player's side: side 1 speaks for itself.
  EXPECT_EQ(From(kHostMachine, StartStage1Message{1}), kForbidden);
  EXPECT_EQ(From(kHostMachine, StartStage2Message{1}), kForbidden);
  EXPECT_EQ(From(kHostMachine, StartStage3Message{1}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, BattleReadyMessage{0}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, ChatMessage{.text = "I yield", .sender = 0}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, SpellCastOrder{.spell = SpellId::kCure, .player = 0}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, PlayerSummaryMessage{.side = 0, .level = 40}), kForbidden);
  EXPECT_EQ(From(kSecondMachine, PlayerHeroRecordMessage{.side = kComputerSide}), kForbidden);
  // The same two kinds of message pass once they name the sender's own side.
  EXPECT_EQ(From(kSecondMachine, ChatMessage{.text = "Well met", .sender = 1}), kHandled);
  EXPECT_EQ(From(kSecondMachine, PlayerSummaryMessage{.side = 1, .level = 4}), kHandled);

  EXPECT_TRUE(IsPlayerRunBy(1, kSecondMachine));
  EXPECT_TRUE(IsPlayerRunBy(kComputerSide, kHostMachine));
  EXPECT_TRUE(IsPlayerRunBy(kNeutralPlayer, kHostMachine));
}

TEST_F(RoutesTest, ACellMustLieOnThisBattlesMap) {
  SetBattleMapSize(64);
  // On a map of 64 the cells run from 0 to 63, so row 64 is the first one outside.
  EXPECT_EQ(From(kHostMachine, UnitStepMessage{.cell = {63, 64}}), kOutOfRange);
  EXPECT_EQ(From(kHostMachine, MoveViewMessage{.cell = {-1, 0}}), kOutOfRange);
  EXPECT_TRUE(UnitStepMessage({.cell = {63, 63}}).IsValid());
}

// A machine may report its loading before this one has begun its own battle and learnt which
// side each position plays; until then the set-up's rows tell.
TEST_F(RoutesTest, ALoadingReportBeforeTheStartIsTakenFromTheMachineOfTheSetupsRow) {
  // Takes away what the session knows of position 1, which leaves the set-up's row as the only
  // source.
  TheNetSession().SetSideAtPosition(1, kNoPlayer);
  GameSetupSlot& row = EditGameSetup().slots[1];
  // A copy, not a reference: the row belongs to the shared set-up and is put back at the end.
  const GameSetupSlot before = row;
  row = {.inUse = true, .playerId = 1, .kind = SetupSlotKind::kHuman};
  EXPECT_EQ(From(kSecondMachine, LoadProgressMessage{.percent = 40, .player = 1}), kHandled);
  EXPECT_EQ(From(kHostMachine, LoadProgressMessage{.percent = 40, .player = 1}), kForbidden);
  EXPECT_EQ(From(kHostMachine, LoadDoneMessage{.player = 1}), kForbidden);
  row = before;
}

}  // namespace
}  // namespace kv
