/*
 * Feeds framed messages about battle ends, triggers, views, texts and rain to a machine that is
 * not the host, and checks the state they leave behind. Valid messages go through the dispatcher
 * and are judged by side, battle and trigger state; malformed ones are run through their route,
 * which returns a reason. Sides, teams and the trigger table are global, so the fixture gives them
 * a known start and clears the end-of-battle state before and after.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/settings/options.h"
#include "net/dispatch.h"
#include "net/framed_messages.h"
#include "net/message_routes.h"
#include "net/messages/sides.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"

namespace kv {
namespace {

// This machine runs side 1 and is not the host; sides 0, 1 and 2 are present.
class TriggerMessages : public testing::Test {
 protected:
  // Three different teams make all three sides enemies, so a test that needs an ally has to call
  // SetTeams again.
  TriggerMessages() : network{kSecondMachine} {
    TheOptions().victoryDefeatBuildup = false;
    EditBattle().localPlayer = 1;
    EditSideSlot(2).present = true;
    SetTeams(1, 2, 3);
    ResetEndOfBattleState();
  }
  ~TriggerMessages() override {
    ResetEndOfBattleState();
    TheTriggerTable().count = 0;
  }

  // Relations are held in a table derived from the teams. Without the rebuild, the sides would
  // still be judged by the old teams.
  static void SetTeams(int first, int second, int third) {
    EditSideSlot(0).team = first;
    EditSideSlot(1).team = second;
    EditSideSlot(2).team = third;
    RebuildRelationsTable();
  }

  // Gives back no outcome, so a test that uses it has to look at the state to see whether the
  // message took effect.
  static void Receive(const auto& message, PeerId from = kHostMachine) {
    DispatchGameMessage(FrameMessage(message), from);
  }

  BareWorld world;
  FakeNetwork network;
};

TEST_F(TriggerMessages, AWinOrALossEndsTheBattleForTheRightSide) {
  struct Case {
    const char* what;
    SideEndMessage message;
    bool alliedWithZero;
    bool onlyTwoSides;
    bool localOut;
    bool zeroOut;
  };
  // The outcome depends on how side 0 stands to side 1. A win for side 0 leaves side 1 in when
  // they are allied and puts it out when they are enemies. In the last row side 2 is absent, so
  // the loss of side 0 decides the battle, and side 0 is not itself marked as out.
  const Case cases[] = {
      {"this side has won", {.side = 1, .won = true}, false, false, false, false},
      {"this side has lost", {.side = 1, .won = false}, false, false, true, false},
      {"an ally has won", {.side = 0, .won = true}, true, false, false, false},
      {"an enemy has won", {.side = 0, .won = true}, false, false, true, false},
      {"the last enemy has lost", {.side = 0, .won = false}, false, true, false, false},
  };
  for (const Case& test : cases) {
    // A battle once decided stays so until this reset, and without it each later row would find
    // IsBattleDecided already true.
    ResetEndOfBattleState();
    for (PlayerId side = 0; side < 3; ++side) SetSideOut(side, false);
    EditSideSlot(2).present = !test.onlyTwoSides;
    SetTeams(1, test.alliedWithZero ? 1 : 2, 3);
    world.PassRealTime(60'000);

    Receive(test.message);
    EXPECT_TRUE(IsBattleDecided()) << test.what;
    EXPECT_EQ(IsSideOut(1), test.localOut) << test.what;
    EXPECT_EQ(IsSideOut(0), test.zeroOut) << test.what;
  }
}

TEST_F(TriggerMessages, ALossAmongThreeSidesPutsOnlyThatSideOut) {
  // Side 2 is still an enemy in play, so this loss marks side 0 as out but leaves the battle open,
  // unlike the two-sided row above.
  Receive(SideEndMessage{.side = 0, .won = false});
  EXPECT_TRUE(IsSideOut(0));
  EXPECT_FALSE(IsSideOut(1));
  EXPECT_FALSE(IsBattleDecided());

  // Heard again, it changes nothing, though side 1 is now the only one left with side 2.
  Receive(SideEndMessage{.side = 0, .won = false});
  EXPECT_FALSE(IsBattleDecided());

  // Side 2 is the last enemy.
  Receive(SideEndMessage{.side = 2, .won = false});
  EXPECT_TRUE(IsBattleDecided());
  EXPECT_FALSE(IsSideOut(1));
}

TEST_F(TriggerMessages, TriggerCountsAndOvertimeFollowTheHost) {
  TriggerTable& table = TheTriggerTable();
  // With a count of two, triggers 0 and 1 are in use, and index 2 is the first that a message must
  // not touch.
  table.count = 2;
  table.records[1] = {};
  table.records[1].time = 30;

  Receive(TriggerCountMessage{.trigger = 1, .done = true, .fireCount = 4});
  EXPECT_TRUE(table.records[1].done);
  EXPECT_EQ(table.records[1].fireCount, 4);

  // A trigger beyond those in use changes nothing.
  Receive(TriggerCountMessage{.trigger = 2, .done = true, .fireCount = 9});
  EXPECT_EQ(table.records[2].fireCount, 0);

  // Overtime is added to the trigger's time and does not replace it: 30 + 90 = 120.
  Receive(OvertimeMessage{.seconds = 90, .trigger = 1});
  EXPECT_EQ(table.records[1].time, 120);

  // The host keeps its own count.
  network.Peer().self = kHostMachine;
  Receive(TriggerCountMessage{.trigger = 1, .done = false, .fireCount = 1});
  EXPECT_TRUE(table.records[1].done);
  EXPECT_EQ(table.records[1].fireCount, 4);
}

TEST_F(TriggerMessages, MalformedPayloadsAreDropped) {
  struct Case {
    const char* what;
    Bytes message;
  };
  TextBoxMessage climbing{.textName = "..\\secret", .side = 1};
  TextBoxMessage rooted{.textName = "c:boot", .side = 1};
  const Case cases[] = {
      {"an end for side 7", FramedBytes(SideEndMessage{.side = 7, .won = true})},
      {"an end for the neutral owner", FramedBytes(SideEndMessage{.side = 6, .won = false})},
      {"a count for trigger -1", FramedBytes(TriggerCountMessage{.trigger = -1})},
      {"a view moved for side 9", FramedBytes(MoveViewMessage{.cell = {1, 1}, .side = 9})},
      {"a view moved off the map", FramedBytes(MoveViewMessage{.cell = {-1, 1}, .side = 1})},
      {"a text that climbs out of its folder", FramedBytes(climbing)},
      {"a text with a drive", FramedBytes(rooted)},
      {"a rain of strength 3", FramedBytes(StartRainMessage{.strength = 3})},
  };
  for (const Case& test : cases) {
    // Asking for this exact outcome shows that the payload was read and its values rejected, which
    // a check for unchanged state could not tell from a message that was never routed.
    EXPECT_EQ(RunMessageRoute(test.message, kHostMachine), MessageRoute::Outcome::kOutOfRange)
        << test.what;
  }

  // A loss cut short never reaches its handler.
  const auto whole = FrameMessage(SideEndMessage{.side = 1, .won = false});
  // One byte is missing from the end. The message names side 1 as the loser, so if it were
  // handled, this side would be out and the battle decided.
  DispatchGameMessage(ByteSpan(whole).first(whole.size() - 1), kHostMachine);
  EXPECT_FALSE(IsSideOut(1));
  EXPECT_FALSE(IsBattleDecided());
}

}  // namespace
}  // namespace kv
