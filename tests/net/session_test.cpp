/*
 * Drives the session, message dispatch, deferral and stamp code from outside: a test sends a
 * message or feeds in framed bytes, then reads what the session became and which packets the fake
 * peer recorded. FakeNetwork names the machine under test and seats it among three, so a slot
 * count of 4 shows that an order message ran. The session is one shared object behind
 * TheNetSession, and the deferral calls take no object either, so a test that opens a deferral has
 * to end or cancel it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "net/authority.h"
#include "net/deferred_messages.h"
#include "net/dispatch.h"
#include "net/message_stamp.h"
#include "net/messages/session.h"
#include "net/session/net_session.h"
#include "support/fake_peer.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

using testing::ElementsAre;

constexpr PeerId kNewcomer{13};

// A message whose effect is easy to see: the session ends up with this many positions.
PlayerOrderListMessage OrderOf(int count) {
  // The list names four peers whatever the count is; the count alone decides how many slots the
  // session ends up with.
  return {{kHostMachine, kSecondMachine, kThirdMachine, kNewcomer}, count};
}

TEST(LocalSession, IsItsOwnHostAndRunsEveryMessageWhateverItsAddress) {
  NetSession& session = TheNetSession();
  session.InitNetSession();
  session.SetLocalPlayerName("Mira");
  EXPECT_TRUE(IsSessionHost());
  EXPECT_TRUE(session.HostNetSession("Single", 6));
  EXPECT_EQ(session.GetPlayerCount(), 1);
  EXPECT_EQ(session.GetLocalPlayerSlot(), 0);
  EXPECT_EQ(session.GetHostPosition(), 0);
  EXPECT_EQ(session.GetPlayerName(0), "Mira");

  // With no network there is nobody to forward to, so the message runs here even though it names
  // another peer and turns runHere off.
  SendGameMessage(OrderOf(3), {.to = kNewcomer, .runHere = false});
  EXPECT_EQ(session.GetSlotCount(), 3);
  // The session outlives the test, so it is reset here to keep the hosted game from the tests that
  // follow.
  session.InitNetSession();
}

TEST(NetworkSession, AMessageGoesWhereItIsAddressed) {
  struct Case {
    PeerId self;
    SendOptions options;
    std::optional<PeerId> leavesFor;
    bool runsHere;
  };
  // A peer outside the session, such as kNewcomer, cannot be reached alone, so its message goes to
  // everyone. A message addressed to the sender itself, by id or as the host, stays off the
  // network and runs here even with runHere off.
  for (const Case& test : {
           Case{kSecondMachine, {}, kEveryPeer, true},
           Case{kSecondMachine, kToHost, kHostMachine, true},
           Case{kSecondMachine, {.to = kThirdMachine, .runHere = false}, kThirdMachine, false},
           Case{kSecondMachine, {.to = kNewcomer}, kEveryPeer, true},
           Case{kSecondMachine, {.to = kSecondMachine, .runHere = false}, std::nullopt, true},
           Case{kHostMachine, {.to = kHostPeer, .runHere = false}, std::nullopt, true},
       }) {
    FakeNetwork network(test.self);
    SendGameMessage(OrderOf(4), test.options);
    const auto& sent = network.Peer().sent;
    EXPECT_EQ(sent.empty() ? std::nullopt : std::optional(sent.front().to), test.leavesFor);
    EXPECT_EQ(TheNetSession().GetSlotCount() == 4, test.runsHere);
  }
}

TEST(NetworkSession, TheHostSeatsANewcomerLastUntilTheGameRuns) {
  FakeNetwork network(kHostMachine);
  NetSession& session = TheNetSession();
  network.Peer().players.push_back(kNewcomer);
  session.HandlePlayerCreated(kNewcomer);
  EXPECT_EQ(session.GetPositionOf(kNewcomer), 3);
  ASSERT_EQ(network.Peer().Sent<PlayerOrderListMessage>().size(), 1u);
  // The host sends out the whole order, with the newcomer behind the three machines already
  // seated.
  EXPECT_EQ(network.Peer().Sent<PlayerOrderListMessage>()[0].peers, OrderOf(4).peers);

  constexpr PeerId kLatecomer{14};
  session.MarkGameInProgress();
  network.Peer().players.push_back(kLatecomer);
  session.HandlePlayerCreated(kLatecomer);
  EXPECT_FALSE(session.GetPositionOf(kLatecomer));
  EXPECT_EQ(network.Peer().Sent<GameAlreadyRunningMessage>().size(), 1u);
  EXPECT_EQ(network.Peer().sent.back().to, kLatecomer);
}

TEST(NetworkSession, SidesFollowTheirMachinesWhenThePositionsChange) {
  FakeNetwork network(kThirdMachine);
  NetSession& session = TheNetSession();
  // The second machine drops out, so the third moves from position 2 to position 1 but keeps side
  // 2. Side 1 is left without a position, and position 2 without a side.
  session.ApplyPlayerOrderList({{kHostMachine, kThirdMachine}, 2});
  EXPECT_EQ(session.GetLocalPlayerSlot(), 1);
  EXPECT_EQ(session.GetSideAtPosition(1), 2);
  EXPECT_EQ(session.GetSideAtPosition(2), kNoPlayer);
  EXPECT_FALSE(session.GetPositionOfSide(1));
}

TEST(NetworkSession, APumpInsideAPumpWaitsUnlessForcedAndNeverClosesThePeer) {
  FakeNetwork network(kSecondMachine);
  NetSession& session = TheNetSession();
  FakePeer& peer = network.Peer();
  // This runs while the outer pump is still on the stack. The plain nested call does nothing, so
  // the count stays at 1, and the forced one raises it to 2. Leaving has been requested by then,
  // so the host's order of four is dropped and the count stays at 3.
  peer.duringPump = [&] {
    session.RequestLeaveSession();
    session.PumpNetSession();
    EXPECT_EQ(peer.pumps, 1);
    session.PumpNetSession(true);
    EXPECT_EQ(peer.pumps, 2);
    ReceiveSessionMessage(FrameMessage(OrderOf(4)), kHostMachine);
    EXPECT_EQ(session.GetSlotCount(), 3);
  };
  session.PumpNetSession();
  // The leave takes effect once the outer pump has returned, not inside it.
  EXPECT_EQ(session.GetPlayerCount(), 0);
  EXPECT_FALSE(IsSessionHost());
}

TEST(NetworkSession, OnlyAHostThatWasFoundCanBeJoined) {
  FakeNetwork network(kSecondMachine);
  NetSession& session = TheNetSession();
  std::vector<bool> known;
  ASSERT_TRUE(session.SearchHosts("", [&](const auto&, bool listed) { known.push_back(listed); }));
  // The second report of instance 1 comes back as already listed. Instance 3 is never reported, so
  // connecting to it fails and leaves no attempt pending.
  for (const std::uint8_t instance : {1, 2, 1}) network.Peer().hostFound({.instance = {instance}});
  EXPECT_THAT(known, ElementsAre(false, false, true));
  EXPECT_FALSE(session.ConnectToHost({3}));
  EXPECT_FALSE(session.IsConnecting());
  EXPECT_TRUE(session.ConnectToHost({2}));
  EXPECT_TRUE(session.IsConnecting());
}

// The host answers every request for the order to its asker, which shows what ran and when.
class DoorTest : public testing::Test {
 protected:
  static Bytes RequestOf(PeerId asker) {
    const auto bytes = FrameMessage(PlayerOrderRequest{asker});
    return {bytes.begin(), bytes.end()};
  }
  static void Ask(PeerId asker) { ReceiveSessionMessage(RequestOf(asker), asker); }

  std::vector<PeerId> Answered() {
    std::vector<PeerId> askers;
    for (const FakePeer::Packet& packet : network.Peer().sent) askers.push_back(packet.to);
    return askers;
  }

  FakeNetwork network{kHostMachine};
};

TEST_F(DoorTest, ABundleRunsInOrderUpToItsFirstBrokenEntry) {
  // Writes three real requests of six bytes, while the count and the second entry's length may be
  // false.
  const auto bundle = [](std::uint8_t count, std::uint8_t secondLength) {
    ByteWriter writer;
    writer.Write(MessageId::kBundle);
    writer.Write(count);
    for (const std::uint8_t length : {std::uint8_t{6}, secondLength, std::uint8_t{6}}) {
      writer.Write(length);
      writer.Append(RequestOf(kSecondMachine));
    }
    return writer.Written();
  };
  struct Case {
    std::uint8_t count, secondLength;
    std::size_t run;
  };
  // A count of 200 stops at the end of the data after three entries. Length 1 is too short for a
  // message. Length 14 is one byte more than the 13 left (6 + 1 + 6). Either bad length ends the
  // bundle after its first entry.
  for (const Case& test : {Case{3, 6, 3}, {2, 6, 2}, {200, 6, 3}, {3, 1, 1}, {3, 14, 1}}) {
    network.Peer().sent.clear();
    ReceiveSessionMessage(bundle(test.count, test.secondLength), kSecondMachine);
    EXPECT_EQ(Answered().size(), test.run) << +test.count << " " << +test.secondLength;
  }
}

TEST_F(DoorTest, ShortLongForgedAndStrangeMessagesAreDropped) {
  Bytes request = RequestOf(kSecondMachine);
  ReceiveSessionMessage(ByteSpan(request).first(5), kSecondMachine);
  ReceiveSessionMessage(ByteSpan(request).first(1), kSecondMachine);
  // The request names the second machine as its asker but comes from the third.
  ReceiveSessionMessage(request, kThirdMachine);
  request.resize(kMaxMessageSize + 1);
  ReceiveSessionMessage(request, kSecondMachine);
  ReceiveSessionMessage(FrameMessage(OrderOf(1)), kSecondMachine);
  TheNetSession().MarkGameInProgress();
  Ask(kNewcomer);
  EXPECT_THAT(Answered(), ElementsAre());
  EXPECT_EQ(TheNetSession().GetSlotCount(), 3);

  // Now exactly kMaxMessageSize long, the request is answered: the limit is inclusive, and bytes
  // after the message's own fields do no harm.
  request.pop_back();
  ReceiveSessionMessage(request, kSecondMachine);
  EXPECT_THAT(Answered(), ElementsAre(kSecondMachine));
}

TEST_F(DoorTest, DeferredMessagesKeepTheirOrderAndSendersAndOverflowRunsFirst) {
  BeginBattleLoadDeferral();
  Ask(kThirdMachine);
  // A deferral is already running, so this exemption does not take hold and the requests below are
  // held too. One from the third machine and kMaxDeferredMessages - 1 from the second fill the
  // queue exactly.
  BeginMessageDeferral(std::array{MessageId::kPlayerOrderRequest});
  for (int i = 1; i < kMaxDeferredMessages; ++i) Ask(kSecondMachine);
  // The host's own message is not held back, even with the queue full.
  SendGameMessage(OrderOf(4), kToHost);
  EXPECT_EQ(TheNetSession().GetSlotCount(), 4);
  EXPECT_THAT(Answered(), ElementsAre());

  // One request too many runs at once, ahead of those held. Ending the deferral then runs the rest
  // in order of arrival, so the answers begin second, third, second.
  Ask(kSecondMachine);
  EndMessageDeferral();
  const std::vector<PeerId> answered = Answered();
  ASSERT_EQ(std::ssize(answered), kMaxDeferredMessages + 1);
  EXPECT_THAT(std::span(answered).first(3),
              ElementsAre(kSecondMachine, kThirdMachine, kSecondMachine));
}

TEST_F(DoorTest, AnExemptMessageRunsAtOnceAndACancelledDeferralForgetsTheRest) {
  BeginMessageDeferral(std::array{MessageId::kPlayerOrderRequest});
  Ask(kSecondMachine);
  CancelMessageDeferral();
  BeginBattleLoadDeferral();
  Ask(kThirdMachine);
  CancelMessageDeferral();
  EndMessageDeferral();
  EXPECT_THAT(Answered(), ElementsAre(kSecondMachine));
}

TEST(MessageStamps, RiseWithinAMillisecondAndAreComparedOnlyWithTheirSenders) {
  ScratchHome home;
  FakeNetwork network(kHostMachine);
  StampHistory history;
  // The clock is not moved between the two calls, yet the second stamp must be the higher one,
  // because a stamp equal to the last is refused.
  const MessageStamp first = NextMessageStamp();
  const MessageStamp second = NextMessageStamp();
  EXPECT_TRUE(history.Accept(first));
  EXPECT_TRUE(history.Accept(second));
  EXPECT_FALSE(history.Accept(second));

  // History is kept per sender, here the peer's self, so the host's stamps do not count against
  // the second machine's. Going from 0xFFFFFFFF to 0 is accepted as a step forward.
  network.Peer().self = kSecondMachine;
  EXPECT_TRUE(history.Accept(MessageStamp{0xFFFFFFFF}));
  EXPECT_TRUE(history.Accept(MessageStamp{0}));
  network.Peer().self = kHostMachine;
  EXPECT_FALSE(history.Accept(first));
}

}  // namespace
}  // namespace kv
