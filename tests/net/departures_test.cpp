/*
 * Checks how a running battle of three sides copes when a machine leaves or is reported as
 * dropped, and which senders may report such things. Most tests feed the session or a handler
 * directly and read the side slots, the positions or the statistics afterwards; the last one asks
 * a route for its verdict.
 */
#include "net/session/departures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "net/dispatch.h"
#include "net/handlers/sides.h"
#include "net/message_routes.h"
#include "net/messages/session.h"
#include "net/messages/sides.h"
#include "net/session/net_session.h"
#include "scenario/statistics.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

// A running battle of three machines.
class DeparturesTest : public testing::Test {
 protected:
  explicit DeparturesTest(PeerId self = kHostMachine) : network(self) {
    // Machine ids count from the host, so the host itself gets player 0.
    BattleLineUp lineUp{.localPlayer = ToIndex(self) - ToIndex(kHostMachine)};
    for (PlayerId side = 0; side < 3; ++side) lineUp.sides[side].present = true;
    SetBattleLineUp(lineUp);
    ResetPlayerStatistics();
    TheNetSession().MarkGameInProgress();
    SetBattleStartComplete(true);
  }
  ~DeparturesTest() override {
    SetBattleStartComplete(false);
    SetBattleLineUp({});
  }

  ScratchHome home;
  FakeNetwork network;
};

TEST_F(DeparturesTest, ASideWhosePlayerLeavesPlaysOnUnderAComputerAndThePositionsCloseUp) {
  NetSession& session = TheNetSession();
  session.SetSideAtPosition(0, 2);
  session.SetSideAtPosition(1, 0);
  session.SetSideAtPosition(2, 4);
  // Positions 0, 1 and 2 hold sides 2, 0 and 4. The second machine sits at position 1, so side 0
  // goes to a computer of level 3, and side 4 moves down from position 2 to 1.
  session.HandlePlayerDestroyed(kSecondMachine);

  EXPECT_TRUE(IsComputerPlayer(0));
  EXPECT_EQ(GetSideSlot(0).computerLevel, 3);
  EXPECT_FALSE(IsComputerPlayer(2));
  EXPECT_EQ(session.GetSideAtPosition(0), 2);
  EXPECT_EQ(session.GetSideAtPosition(1), 4);
  EXPECT_EQ(session.GetPositionOfSide(4), 1);
}

TEST_F(DeparturesTest, ResourceStatisticsCountOnlyWhatMovedForASideInPlay) {
  ResourceStatsMessage message{.side = 1, .gained = true};
  message.amounts[Resource::kMetal] = 5;
  HandleResourceStatsMessage(message);
  const ResourceStatisticsRow& row = GetSideStatistics(1).resources;
  EXPECT_EQ(row.received[Resource::kMetal], 5);
  EXPECT_EQ(row.received[Resource::kGold], 0);
  EXPECT_EQ(row.spent[Resource::kMetal], 0);

  message.side = 4;  // Absent.
  // The amounts are still those of the first message; only the side differs, so the side alone
  // must keep them from being counted.
  HandleResourceStatsMessage(message);
  EXPECT_EQ(GetSideStatistics(4).resources.received[Resource::kMetal], 0);
}

TEST_F(DeparturesTest, AHeroNameArrivesEvenWhileTheBattleLoadsAndIsCutToItsField) {
  ByteWriter writer;
  writer.Write(MessageId::kPlayerName);
  for (int i = 0; i < 20; ++i) writer.Write(std::uint8_t{'A'});  // No terminating zero.
  writer.Write(std::int16_t{1});
  writer.Write(std::int16_t{0});
  ReceiveSessionMessage(writer.Written(), kSecondMachine);
  // Twenty letters arrived and nineteen are kept.
  EXPECT_EQ(GetPlayerName(1).size(), 19u);
  EXPECT_EQ(GetPlayerName(1).front(), 'A');
}

TEST_F(DeparturesTest, OnlyTheHostMayReportThatAMachineHasDropped) {
  // The third machine's report is refused, so side 0 keeps its player.
  ReceiveSessionMessage(FrameMessage(PlayerDroppedMessage{.position = 0}), kThirdMachine);
  EXPECT_FALSE(IsComputerPlayer(0));
  ReceiveSessionMessage(FrameMessage(PlayerDroppedMessage{.position = 2}), kHostMachine);
  EXPECT_TRUE(IsComputerPlayer(2));
}

TEST_F(DeparturesTest, OnlyTheHostOrTheMachineNextInLineMayAnnounceANewHost) {
  const MessageRoute* route = FindMessageRoute(MessageId::kNewHost);
  ASSERT_NE(route, nullptr);
  const auto payload = WriteRecord(NewHostMessage{.position = 2});
  // The refused sender goes first, so that it is judged on a session which no accepted
  // announcement has touched. The payload carries no message id, as the route was already found by
  // it.
  EXPECT_EQ(route->run(payload, kThirdMachine), MessageRoute::Outcome::kForbidden);
  EXPECT_EQ(route->run(payload, kSecondMachine), MessageRoute::Outcome::kHandled);
}

}  // namespace
}  // namespace kv
