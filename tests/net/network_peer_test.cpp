// The session on the real transport, on loopback, with a bare transport as the other machine.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>

#include "battle/battle_state.h"
#include "core/safe_point.h"
#include "net/messages/session.h"
#include "net/messages/sides.h"
#include "net/session/net_peer.h"
#include "net/session/net_session.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

// Another machine, which the test plays by hand.
struct OtherMachine final : TransportListener {
  // The transport reports to this object through the listener functions below, and does so while
  // it is pumped.
  std::unique_ptr<NetTransport> transport = CreateNetTransport(*this);
  std::vector<MemberId> members;
  std::vector<std::pair<MemberId, Bytes>> received;
  std::vector<SessionAdvert> found;

  OtherMachine() { transport->SetLocalName("Other"); }
  void OnMemberJoined(MemberId member, std::string_view) override { members.push_back(member); }
  void OnMemberLeft(MemberId member) override { std::erase(members, member); }
  void OnHostChanged(MemberId) override {}
  void OnMessage(MemberId sender, std::span<const std::uint8_t> message) override {
    // The bytes are copied, because a span does not own what it shows.
    received.emplace_back(sender, Bytes(message.begin(), message.end()));
  }
  void OnSessionEnded(SessionEnd) override {}
  void OnHostFound(const SessionAdvert& advert) override { found.push_back(advert); }

  // The messages of one kind that have arrived, bundled or not.
  template <GameMessage Message>
  std::vector<Message> Got() const {
    std::vector<Message> messages;
    const auto take = [&](ByteSpan bytes) {
      ByteReader reader(bytes);
      MessageId id{};
      Message message;
      // Another kind of message, or one whose payload cannot be read, is passed over without a
      // word, so a test sees it as not having arrived.
      if (reader.Read(id) && id == Message::kId && reader.Read(message))
        messages.push_back(message);
    };
    for (const auto& [sender, bytes] : received) {
      // A bundle starts with its id, low byte first, and then a count of its messages; anything
      // else is taken as a single message.
      if (bytes.size() < 3 || (bytes[0] | bytes[1] << 8) != ToIndex(MessageId::kBundle)) {
        take(bytes);
        continue;
      }
      // Each message in a bundle follows one byte with its length. With a length of 5 at index 3,
      // the message fills 4 to 8 and the next length is at 9. The count at index 2 is not used;
      // the walk ends with the bytes.
      for (std::size_t at = 3; at < bytes.size(); at += 1 + bytes[at]) {
        take(ByteSpan(bytes).subspan(at + 1, bytes[at]));
      }
    }
    return messages;
  }
  template <GameMessage Message>
  void Send(const Message& message) {
    // A failed assertion leaves this function but not the test that called it, which goes on with
    // the failure recorded.
    ASSERT_TRUE(transport->Send(kNoMember, FrameMessage(message), TransportDelivery::kGuaranteed));
  }
};

class NetworkPeerTest : public testing::Test {
 protected:
  NetworkPeerTest() {
    // Port 0 lets the system choose a free one, so a test has to ask the session for the port that
    // it listens on.
    session.InitNetSession(CreateNetPeer({.port = 0, .bindHost = "127.0.0.1"}));
    session.SetLocalPlayerName("Mira");
  }
  ~NetworkPeerTest() override {
    // The session belongs to the whole program, so it is set up afresh here and does not keep this
    // test's peer.
    session.InitNetSession();
    ReachSafePoint();
  }

  // Two clocks run here. The limit is in real time, as the sockets are real, while the game's
  // clock moves 10 ms a turn, however long the turn takes. The condition is checked before the
  // first pump, so one that already holds pumps nothing. The other machines move only if they are
  // passed in. False means that the time ran out.
  bool PumpUntil(const std::function<bool()>& done, std::vector<OtherMachine*> others,
                 int limitMs = 8000) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) {
        return false;
      }
      home.Machine().AdvanceClock(10);
      session.PumpNetSession();
      for (OtherMachine* other : others) other->transport->Pump(1);
    }
    return true;
  }

  ScratchHome home;
  NetSession& session = TheNetSession();
};

TEST_F(NetworkPeerTest, TheHostSeatsAJoinerAndTellsItTheOrder) {
  ASSERT_TRUE(session.HostNetSession("Lakeside", 6));
  session.PumpNetSession();
  // A host takes the first seat itself, before anyone has joined.
  ASSERT_EQ(session.GetSlotCount(), 1);
  const std::optional<PeerId> host = session.GetPlayerIdAtPosition(0);

  OtherMachine guest;
  ASSERT_TRUE(guest.transport->Connect({"127.0.0.1", session.GetListeningPort()}));
  ASSERT_TRUE(PumpUntil([&] { return !guest.Got<PlayerOrderListMessage>().empty(); }, {&guest}));
  // The order may have been sent more than once, so the latest list is the one to read.
  const PlayerOrderListMessage order = guest.Got<PlayerOrderListMessage>().back();
  EXPECT_EQ(order.count, 2);
  EXPECT_EQ(order.peers[0], host);
  EXPECT_EQ(order.peers[1], PeerId{guest.transport->LocalId()});
  EXPECT_EQ(session.GetPositionOf(PeerId{guest.transport->LocalId()}), 1);
  EXPECT_EQ(session.GetPlayerName(1), "Other");

  // Small messages of a game travel together.
  session.MarkGameInProgress();
  // What arrived during the joining is dropped, so that the first entry below belongs to the
  // running game.
  guest.received.clear();
  SendGameMessage(BattleReadyMessage{.position = 0});
  SendGameMessage(BattleReadyMessage{.position = 1});
  home.Machine().AdvanceClock(500);
  ASSERT_TRUE(PumpUntil([&] { return !guest.received.empty(); }, {&guest}));
  const Bytes& bundle = guest.received.front().second;
  ASSERT_GE(bundle.size(), 3u);
  EXPECT_EQ(bundle[0] | bundle[1] << 8, ToIndex(MessageId::kBundle));
  // Other messages may share the bundle, so its count is only a lower bound; the two that were
  // sent are counted exactly below.
  EXPECT_GE(bundle[2], 2) << "messages in the bundle";
  EXPECT_EQ(guest.Got<BattleReadyMessage>().size(), 2u);

  // One who comes once the game runs is told so, and gets no seat.
  OtherMachine late;
  ASSERT_TRUE(late.transport->Connect({"127.0.0.1", session.GetListeningPort()}));
  ASSERT_TRUE(
      PumpUntil([&] { return !late.Got<GameAlreadyRunningMessage>().empty(); }, {&guest, &late}));
  // The host and the first guest keep their two seats.
  EXPECT_EQ(session.GetSlotCount(), 2);

  guest.transport->Close();
  late.transport->Close();
  // Both transports are closed, so there is nobody else to pump; the session has to notice the
  // departures by itself.
  ASSERT_TRUE(PumpUntil([&] { return session.GetPlayerCount() == 1; }, {}));
  EXPECT_EQ(session.GetSlotCount(), 1);
}

// A bundle whose first message makes this machine answer, and so pump again, is handled whole
// before the message that the other machine sent after it.
TEST_F(NetworkPeerTest, AMachinesMessagesAreHandledInTheOrderItSentThem) {
  ASSERT_TRUE(session.HostNetSession("Lakeside", 6));
  session.PumpNetSession();
  OtherMachine guest;
  ASSERT_TRUE(guest.transport->Connect({"127.0.0.1", session.GetListeningPort()}));
  ASSERT_TRUE(PumpUntil([&] { return !guest.Got<PlayerOrderListMessage>().empty(); }, {&guest}));
  const PeerId self{guest.transport->LocalId()};
  session.SetSideAtPosition(1, 1);  // The guest speaks for the side that it plays.

  const auto named = [](std::string_view name) {
    PlayerNameMessage message{.side = 1};
    message.name = name;
    const auto framed = FrameMessage(message);
    return Bytes(framed.begin(), framed.end());
  };
  const auto request = FrameMessage(PlayerOrderRequest{.asker = self});
  const Bytes asks(request.begin(), request.end());
  const Bytes older = named("Older");
  // Written by hand in the layout that Got() reads: the id with its low byte first, then the count
  // of 2, then each message after its length. The length is one byte, so a message here can have
  // at most 255.
  Bytes bundle{ToIndex(MessageId::kBundle) & 0xFF, ToIndex(MessageId::kBundle) >> 8, 2};
  for (const Bytes& message : {asks, older}) {
    bundle.push_back(static_cast<std::uint8_t>(message.size()));
    bundle.insert(bundle.end(), message.begin(), message.end());
  }
  // Both reach the host in one pump.
  ASSERT_TRUE(guest.transport->Send(kNoMember, bundle, TransportDelivery::kGuaranteed));
  ASSERT_TRUE(guest.transport->Send(kNoMember, named("Newer"), TransportDelivery::kGuaranteed));
  // Sends both on their way before the host pumps again, so that the second is already waiting
  // while the first is handled.
  guest.transport->Pump(0);
  // The order list from the joining is still here. Without this the next wait would end at once,
  // before the host had answered the request in the bundle.
  guest.received.clear();
  ASSERT_TRUE(PumpUntil([&] { return !guest.Got<PlayerOrderListMessage>().empty(); }, {&guest}));
  // Were the later message handled inside the bundle, the older name would be written last and
  // stay, and this wait would run out.
  ASSERT_TRUE(PumpUntil([&] { return GetPlayerName(1) == "Newer"; }, {&guest}, 2000))
      << "the last name sent is the one that stays, not " << GetPlayerName(1);
}

TEST_F(NetworkPeerTest, AJoinerFindsTheGameAtAnAddressAndAsksTheHostForTheOrder) {
  OtherMachine host;
  ASSERT_TRUE(host.transport->Host("Hillside", 4, {"127.0.0.1", 0}));
  // The port is known only once the transport is hosting, so the address is put together after
  // that.
  const std::string address = "127.0.0.1:" + std::to_string(host.transport->LocalPort());

  std::vector<HostListEntry> found;
  ASSERT_TRUE(session.SearchHosts(
      address, [&](const HostListEntry& entry, bool) { found.push_back(entry); }));
  ASSERT_TRUE(PumpUntil([&] { return !found.empty(); }, {&host}));
  EXPECT_EQ(found.front().name, "Hillside");
  EXPECT_EQ(found.front().address, address);
  session.CancelHostSearch();

  ASSERT_TRUE(session.ConnectToHost(found.front().instance));
  ASSERT_TRUE(PumpUntil([&] { return !host.Got<PlayerOrderRequest>().empty(); }, {&host}));
  // The transport's own word for the sender is compared with the asker written in the message;
  // both must be this machine.
  const auto& [sender, bytes] = host.received.front();
  EXPECT_EQ(PeerId{sender}, session.GetLocalPlayerId()) << "the true sender";
  EXPECT_EQ(host.Got<PlayerOrderRequest>().front().asker, session.GetLocalPlayerId());
  EXPECT_EQ(session.GetHostId(), PeerId{host.transport->LocalId()});

  // The host's order seats this machine.
  host.Send(
      PlayerOrderListMessage{{PeerId{host.transport->LocalId()}, session.GetLocalPlayerId()}, 2});
  // The host comes first in the list and this machine second, so its slot is 1 of the two.
  ASSERT_TRUE(PumpUntil([&] { return session.GetSlotCount() == 2; }, {&host}));
  EXPECT_EQ(session.GetLocalPlayerSlot(), 1);
}

TEST_F(NetworkPeerTest, AHostThatHasGoneIsReportedAsAFailedConnect) {
  // Stands outside the block because the search writes into it and because its entry is used after
  // the host has gone.
  std::vector<HostListEntry> found;
  {
    OtherMachine host;
    ASSERT_TRUE(host.transport->Host("Gone", 4, {"127.0.0.1", 0}));
    ASSERT_TRUE(
        session.SearchHosts("127.0.0.1:" + std::to_string(host.transport->LocalPort()),
                            [&](const HostListEntry& entry, bool) { found.push_back(entry); }));
    ASSERT_TRUE(PumpUntil([&] { return !found.empty(); }, {&host}));
  }
  // Connecting only begins here, so it succeeds even with nobody at the other end; the failure
  // comes later, while the session is pumped.
  ASSERT_TRUE(session.ConnectToHost(found.front().instance));
  EXPECT_TRUE(session.IsConnecting());
  // Nobody answers, so the attempt has to run out by itself, and it is given 15 seconds in place
  // of the usual 8.
  ASSERT_TRUE(PumpUntil([&] { return session.GetSessionEnd().has_value(); }, {}, 15000));
  EXPECT_EQ(*session.GetSessionEnd(), SessionEnd::kConnectFailed);
  EXPECT_FALSE(session.IsConnecting());
}

}  // namespace
}  // namespace kv
