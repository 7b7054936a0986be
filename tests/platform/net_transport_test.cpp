#include "platform/net_transport.h"

#include <arpa/inet.h>
#include <enet/enet.h>
#include <enet/protocol.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "platform/transport_frames.h"

namespace kv {
namespace {

using ::testing::ElementsAreArray;

// One machine, with what it has been told.
struct Endpoint final : TransportListener {
  std::unique_ptr<NetTransport> transport = CreateNetTransport(*this);
  std::vector<MemberId> members;
  std::map<MemberId, std::string> names;
  std::vector<MemberId> left;
  std::vector<MemberId> hostChanges;
  std::map<MemberId, std::vector<std::vector<std::uint8_t>>> received;
  std::optional<SessionEnd> ended;
  std::vector<SessionAdvert> found;

  explicit Endpoint(std::string_view name) { transport->SetLocalName(name); }

  void OnMemberJoined(MemberId member, std::string_view name) override {
    members.push_back(member);
    names[member] = name;
  }
  void OnMemberLeft(MemberId member) override {
    left.push_back(member);
    std::erase(members, member);
  }
  void OnHostChanged(MemberId host) override { hostChanges.push_back(host); }
  void OnMessage(MemberId sender, std::span<const std::uint8_t> message) override {
    received[sender].emplace_back(message.begin(), message.end());
  }
  void OnSessionEnded(SessionEnd why) override { ended = why; }
  void OnHostFound(const SessionAdvert& advert) override { found.push_back(advert); }
};

// Pumps every machine until the condition holds, for a few seconds at most.
bool PumpUntil(std::span<Endpoint* const> endpoints, const std::function<bool()>& done,
               int limitMs = 8000) {
  const auto start = std::chrono::steady_clock::now();
  while (!done()) {
    if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) {
      return false;
    }
    for (Endpoint* endpoint : endpoints) endpoint->transport->Pump(1);
  }
  return true;
}

TransportAddress LoopbackHost() { return {.host = "127.0.0.1", .port = 0}; }

// A host and some others, all joined on loopback.
struct Session {
  std::vector<std::unique_ptr<Endpoint>> owned;
  std::vector<Endpoint*> all;

  explicit Session(int machines) {
    for (int i = 0; i < machines; ++i) {
      owned.push_back(std::make_unique<Endpoint>("Player " + std::to_string(i)));
      all.push_back(owned.back().get());
    }
    EXPECT_TRUE(all[0]->transport->Host("Lakeside", kMaxTransportMembers, LoopbackHost()));
    for (int i = 1; i < machines; ++i) {
      EXPECT_TRUE(all[i]->transport->Connect({"127.0.0.1", Port()}));
      // One at a time, as players join.
      EXPECT_TRUE(PumpUntil(all, [&] { return all[i]->transport->LocalId() != kNoMember; }));
    }
    EXPECT_TRUE(PumpUntil(all, [&] { return EveryoneSees(machines); }));
  }

  std::uint16_t Port() const { return all[0]->transport->LocalPort(); }
  bool EveryoneSees(int count) const {
    return std::ranges::all_of(all, [&](Endpoint* e) { return std::ssize(e->members) == count; });
  }
};

std::vector<std::uint8_t> Numbered(int sender, int number) {
  return {static_cast<std::uint8_t>(sender), static_cast<std::uint8_t>(number),
          static_cast<std::uint8_t>(number >> 8)};
}

TEST(NetTransport, TwoMachinesLearnEachOtherAndTheHost) {
  Session session(2);
  Endpoint& host = *session.all[0];
  Endpoint& guest = *session.all[1];
  EXPECT_TRUE(host.transport->IsHost());
  EXPECT_FALSE(guest.transport->IsHost());
  EXPECT_EQ(guest.transport->HostId(), host.transport->LocalId());
  EXPECT_EQ(host.members.front(), host.transport->LocalId()) << "itself first";
  EXPECT_EQ(guest.members.front(), guest.transport->LocalId());
  EXPECT_EQ(guest.names[host.transport->LocalId()], "Player 0");
  EXPECT_EQ(host.names[guest.transport->LocalId()], "Player 1");
}

// Six machines, each sending numbered messages to all the others: each arrives from its true
// sender, the guaranteed ones all and in order.
TEST(NetTransport, SixMachinesGetEveryGuaranteedMessageInOrderFromItsTrueSender) {
  Session session(kMaxTransportMembers);
  constexpr int kMessages = 200;
  for (int number = 0; number < kMessages; ++number) {
    for (int i = 0; i < kMaxTransportMembers; ++i) {
      ASSERT_TRUE(session.all[i]->transport->Send(kNoMember, Numbered(i, number),
                                                  TransportDelivery::kGuaranteed));
    }
    if (number % 20 == 0) {
      for (Endpoint* endpoint : session.all) endpoint->transport->Pump(0);
    }
  }
  const auto allIn = [&] {
    for (Endpoint* receiver : session.all) {
      for (Endpoint* sender : session.all) {
        if (sender == receiver) continue;
        if (std::ssize(receiver->received[sender->transport->LocalId()]) < kMessages) return false;
      }
    }
    return true;
  };
  ASSERT_TRUE(PumpUntil(session.all, allIn));
  for (int r = 0; r < kMaxTransportMembers; ++r) {
    for (int s = 0; s < kMaxTransportMembers; ++s) {
      if (r == s) continue;
      std::vector<std::vector<std::uint8_t>> expected;
      for (int number = 0; number < kMessages; ++number) expected.push_back(Numbered(s, number));
      EXPECT_THAT(session.all[r]->received[session.all[s]->transport->LocalId()],
                  ElementsAreArray(expected))
          << "machine " << r << " from " << s;
    }
  }
}

// A machine that is busy for longer than a link's time-out, as one that builds a battle is, stays
// in the session for everyone, the host among them; what was sent to it meanwhile reaches it
// afterwards, all of it and in order.
TEST(NetTransport, AMachineBusyForLongerThanTheTimeOutStaysInTheSession) {
  constexpr int kBusyMs = 9000;
  Session session(3);
  for (Endpoint* busy : {session.all[0], session.all[2]}) {
    std::vector<Endpoint*> others;
    for (Endpoint* endpoint : session.all) {
      if (endpoint != busy) others.push_back(endpoint);
    }
    const MemberId busyId = busy->transport->LocalId();
    int sent = 0;
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < std::chrono::milliseconds(kBusyMs)) {
      for (Endpoint* other : others) {
        ASSERT_TRUE(
            other->transport->Send(busyId, Numbered(0, sent), TransportDelivery::kGuaranteed));
        other->transport->Pump(20);
      }
      ++sent;
    }
    for (Endpoint* other : others) EXPECT_THAT(other->left, ::testing::IsEmpty());
    const auto allIn = [&] {
      return std::ranges::all_of(others, [&](Endpoint* other) {
        return std::ssize(busy->received[other->transport->LocalId()]) == sent;
      });
    };
    ASSERT_TRUE(PumpUntil(session.all, allIn));
    std::vector<std::vector<std::uint8_t>> expected;
    for (int number = 0; number < sent; ++number) expected.push_back(Numbered(0, number));
    for (Endpoint* other : others) {
      EXPECT_THAT(busy->received[other->transport->LocalId()], ElementsAreArray(expected));
    }
    busy->received.clear();
    EXPECT_THAT(busy->left, ::testing::IsEmpty());
    EXPECT_TRUE(session.EveryoneSees(3));
  }
}

// A newcomer speaks as soon as it is let in, perhaps before the host has told the others of it.
TEST(NetTransport, WhatANewcomerSaysAtOnceReachesEveryMember) {
  Session session(4);
  Endpoint late("Late");
  ASSERT_TRUE(late.transport->Connect({"127.0.0.1", session.Port()}));
  std::vector<Endpoint*> all = session.all;
  all.push_back(&late);
  ASSERT_TRUE(PumpUntil(all, [&] { return late.transport->LocalId() != kNoMember; }));
  ASSERT_TRUE(late.transport->Send(kNoMember, Numbered(9, 1), TransportDelivery::kGuaranteed));
  const MemberId id = late.transport->LocalId();
  ASSERT_TRUE(PumpUntil(all, [&] {
    return std::ranges::all_of(session.all,
                               [&](Endpoint* e) { return e->received[id].size() == 1; });
  }));
}

TEST(NetTransport, AMessageToOneMemberReachesOnlyThatMember) {
  Session session(3);
  const MemberId third = session.all[2]->transport->LocalId();
  ASSERT_TRUE(
      session.all[1]->transport->Send(third, Numbered(1, 7), TransportDelivery::kMayBeLost));
  ASSERT_TRUE(PumpUntil(session.all, [&] { return !session.all[2]->received.empty(); }));
  for (int i = 0; i < 20; ++i) {
    for (Endpoint* endpoint : session.all) endpoint->transport->Pump(1);
  }
  EXPECT_TRUE(session.all[0]->received.empty());
  EXPECT_EQ(session.all[2]->received[session.all[1]->transport->LocalId()].size(), 1u);
}

// A member that sends a flood is heard a share at a time, in order, and the others meanwhile.
TEST(NetTransport, AFloodFromOneMemberIsTakenAShareAPumpAndStarvesNobody) {
  Session session(3);
  Endpoint& host = *session.all[0];
  constexpr int kFlood = 3000;
  const std::vector<std::uint8_t> body(200, 7);
  for (int number = 0; number < kFlood; ++number) {
    std::vector<std::uint8_t> message = Numbered(1, number);
    message.insert(message.end(), body.begin(), body.end());
    ASSERT_TRUE(session.all[1]->transport->Send(host.transport->LocalId(), message,
                                                TransportDelivery::kMayBeLost));
    if (number % 100 == 0) session.all[1]->transport->Pump(0);
  }
  session.all[1]->transport->Pump(0);
  ASSERT_TRUE(session.all[2]->transport->Send(host.transport->LocalId(), Numbered(2, 1),
                                              TransportDelivery::kGuaranteed));
  session.all[2]->transport->Pump(0);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));  // It all waits at the host.

  const MemberId flooder = session.all[1]->transport->LocalId();
  const MemberId other = session.all[2]->transport->LocalId();
  std::vector<std::size_t> perPump;
  int pumpsUntilTheOther = 0;
  for (int pump = 0; pump < 100; ++pump) {
    const std::size_t before = host.received[flooder].size();
    host.transport->Pump(0);
    perPump.push_back(host.received[flooder].size() - before);
    if (host.received[other].empty()) ++pumpsUntilTheOther;
  }
  EXPECT_EQ(pumpsUntilTheOther, 0) << "the other member's word came with the first pump";
  EXPECT_LE(std::ranges::max(perPump), static_cast<std::size_t>(kMaxMessagesPerPump));
  const std::vector<std::vector<std::uint8_t>>& taken = host.received[flooder];
  EXPECT_GT(taken.size(), static_cast<std::size_t>(kMaxMessagesPerPump)) << "the share was reached";
  for (std::size_t i = 1; i < taken.size(); ++i) {
    ASSERT_LT(taken[i - 1][1] | taken[i - 1][2] << 8, taken[i][1] | taken[i][2] << 8) << i;
  }
}

TEST(NetTransport, RefusesAMessageLongerThanAGameMessage) {
  Session session(2);
  const std::vector<std::uint8_t> tooLong(kMaxTransportMessage + 1, 1);
  EXPECT_FALSE(session.all[1]->transport->Send(kNoMember, tooLong, TransportDelivery::kGuaranteed));
}

TEST(NetTransport, ASeventhMachineIsTurnedAwayAndToldWhy) {
  Session session(kMaxTransportMembers);
  Endpoint late("Late");
  ASSERT_TRUE(late.transport->Connect({"127.0.0.1", session.Port()}));
  std::vector<Endpoint*> all = session.all;
  all.push_back(&late);
  ASSERT_TRUE(PumpUntil(all, [&] { return late.ended.has_value(); }));
  EXPECT_EQ(*late.ended, SessionEnd::kFull);
  EXPECT_TRUE(session.EveryoneSees(kMaxTransportMembers));
}

TEST(NetTransport, ConnectingWhereNobodyHostsFailsWithinTheTimeLimit) {
  Endpoint nobody("Listener");
  ASSERT_TRUE(nobody.transport->Host("Nobody", 2, LoopbackHost()));
  const std::uint16_t port = nobody.transport->LocalPort();
  nobody.transport->Close();

  Endpoint guest("Guest");
  ASSERT_TRUE(guest.transport->Connect({"127.0.0.1", port}));
  Endpoint* all[] = {&guest};
  ASSERT_TRUE(PumpUntil(
      all, [&] { return guest.ended.has_value(); }, 15000));
  EXPECT_EQ(*guest.ended, SessionEnd::kConnectFailed);
}

TEST(NetTransport, AMachineThatLeavesIsGoneForEveryone) {
  Session session(3);
  const MemberId second = session.all[1]->transport->LocalId();
  session.all[1]->transport->Close();
  std::vector<Endpoint*> rest = {session.all[0], session.all[2]};
  ASSERT_TRUE(PumpUntil(rest, [&] {
    return std::ranges::all_of(rest, [](Endpoint* e) { return e->members.size() == 2; });
  }));
  for (Endpoint* endpoint : rest) EXPECT_THAT(endpoint->left, ::testing::Contains(second));
}

// A machine that is killed says nothing; the others notice its silence within a few seconds.
TEST(NetTransport, AMachineThatIsKilledIsGoneForEveryoneSoon) {
  Session session(2);
  const std::uint16_t port = session.Port();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Endpoint doomed("Doomed");
    if (!doomed.transport->Connect({"127.0.0.1", port})) _exit(1);
    Endpoint* self[] = {&doomed};
    PumpUntil(
        self, [&] { return doomed.members.size() == 3; }, 5000);
    for (;;) doomed.transport->Pump(10);  // Until it is killed.
  }
  ASSERT_TRUE(PumpUntil(session.all, [&] { return session.EveryoneSees(3); }));
  ASSERT_EQ(kill(child, SIGKILL), 0);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  const auto killed = std::chrono::steady_clock::now();
  ASSERT_TRUE(PumpUntil(
      session.all, [&] { return session.EveryoneSees(2); }, 15000));
  EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(10));
}

// A player who resigns says so and leaves at once: what it said last still reaches everyone,
// before they learn that it has gone.
TEST(NetTransport, WhatALeavingMachineSaysLastArrivesBeforeItsDeparture) {
  Session session(2);
  const std::uint16_t port = session.Port();
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Endpoint leaving("Leaving");
    if (!leaving.transport->Connect({"127.0.0.1", port})) _exit(1);
    Endpoint* self[] = {&leaving};
    // Once each of the others has been heard, the links to all of them are made.
    if (!PumpUntil(
            self, [&] { return leaving.received.size() == 2; }, 5000))
      _exit(2);
    for (int number = 0; number < 20; ++number) {
      (void)leaving.transport->Send(kNoMember, Numbered(9, number), TransportDelivery::kGuaranteed);
    }
    leaving.transport->Close();
    _exit(0);
  }
  ASSERT_TRUE(PumpUntil(session.all, [&] { return session.EveryoneSees(3); }));
  const MemberId leaver = session.all[0]->members.back();
  for (Endpoint* endpoint : session.all) {
    (void)endpoint->transport->Send(leaver, Numbered(0, 0), TransportDelivery::kGuaranteed);
  }
  ASSERT_TRUE(PumpUntil(session.all, [&] { return session.EveryoneSees(2); }));
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  for (Endpoint* endpoint : session.all) {
    EXPECT_THAT(endpoint->left, ::testing::Contains(leaver));
    EXPECT_EQ(endpoint->received[leaver].size(), 20u);
  }
}

// When the host goes, the machine that joined first takes over on every machine, and lets a
// newcomer in.
TEST(NetTransport, TheOldestMachineTakesOverFromALeavingHostAndAdmitsNewcomers) {
  Session session(4);
  const MemberId oldest = session.all[1]->transport->LocalId();
  session.all[0]->transport->Close();
  std::vector<Endpoint*> rest(session.all.begin() + 1, session.all.end());
  ASSERT_TRUE(PumpUntil(rest, [&] {
    return std::ranges::all_of(rest, [](Endpoint* e) { return !e->hostChanges.empty(); });
  }));
  for (Endpoint* endpoint : rest) {
    EXPECT_EQ(endpoint->transport->HostId(), oldest);
    EXPECT_EQ(endpoint->members.size(), 3u);
  }
  EXPECT_TRUE(session.all[1]->transport->IsHost());

  Endpoint late("Late");
  ASSERT_TRUE(late.transport->Connect({"127.0.0.1", session.all[1]->transport->LocalPort()}));
  rest.push_back(&late);
  ASSERT_TRUE(PumpUntil(rest, [&] {
    return std::ranges::all_of(rest, [](Endpoint* e) { return e->members.size() == 4; });
  }));
  EXPECT_EQ(late.transport->HostId(), oldest);
}

TEST(NetTransport, ASearchAtAnAddressFindsTheGameThere) {
  Session session(2);
  Endpoint searcher("Searcher");
  ASSERT_TRUE(searcher.transport->StartSearch({"127.0.0.1", session.Port()}));
  std::vector<Endpoint*> all = session.all;
  all.push_back(&searcher);
  ASSERT_TRUE(PumpUntil(all, [&] { return !searcher.found.empty(); }));
  const SessionAdvert& advert = searcher.found.front();
  EXPECT_EQ(advert.name, "Lakeside");
  EXPECT_EQ(advert.maxPlayers, kMaxTransportMembers);
  EXPECT_EQ(advert.currentPlayers, 2);
  EXPECT_EQ(advert.address.host, "127.0.0.1");
  EXPECT_EQ(advert.address.port, session.Port());

  // Found games may be joined.
  searcher.transport->StopSearch();
  ASSERT_TRUE(searcher.transport->Connect(advert.address));
  ASSERT_TRUE(PumpUntil(all, [&] { return session.EveryoneSees(3); }));
}

TEST(NetTransport, AClosedGameDoesNotAnswerSearches) {
  Session session(2);
  session.all[0]->transport->SetOpenToSearches(false);
  Endpoint searcher("Searcher");
  ASSERT_TRUE(searcher.transport->StartSearch({"127.0.0.1", session.Port()}));
  std::vector<Endpoint*> all = session.all;
  all.push_back(&searcher);
  EXPECT_FALSE(PumpUntil(
      all, [&] { return !searcher.found.empty(); }, 500));
}

// Datagrams that are neither a search nor ENet's own harm nobody.
TEST(NetTransport, RubbishAtTheGamePortChangesNothing) {
  Session session(2);
  const int raw = socket(AF_INET, SOCK_DGRAM, 0);
  ASSERT_GE(raw, 0);
  sockaddr_in to{};
  to.sin_family = AF_INET;
  to.sin_port = htons(session.Port());
  to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::uint32_t seed = 12345;
  for (int i = 0; i < 300; ++i) {
    std::vector<std::uint8_t> junk(1 + i % 200);
    for (std::uint8_t& byte : junk)
      byte = static_cast<std::uint8_t>((seed = seed * 1103515245 + 12345) >> 16);
    sendto(raw, junk.data(), junk.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  close(raw);
  ASSERT_TRUE(
      session.all[1]->transport->Send(kNoMember, Numbered(1, 1), TransportDelivery::kGuaranteed));
  ASSERT_TRUE(PumpUntil(session.all, [&] { return !session.all[0]->received.empty(); }));
  EXPECT_EQ(session.all[0]->received.size(), 1u);
  EXPECT_TRUE(session.EveryoneSees(2));
}

// Runs a test in a child process, in a network namespace of its own with loopback up, where every
// address of 127.0.0.0/8 is this machine's: so each stranger can come from an address of its own.
// The child's exit code is its result; 77 means that namespaces are not available here.
int InANetworkOfItsOwn(const std::function<int()>& test) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child < 0) return 1;
  if (child == 0) {
    if (unshare(CLONE_NEWNET) != 0 || std::system("ip link set lo up") != 0) _exit(77);
    const int code = test();
    std::fflush(nullptr);
    _exit(code);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return 1;
  return WEXITSTATUS(status);
}

#define EXPECT_PASSES_IN_A_NETWORK_OF_ITS_OWN(test)                              \
  do {                                                                           \
    const int code = InANetworkOfItsOwn(test);                                   \
    if (code == 77) GTEST_SKIP() << "network namespaces are not available here"; \
    EXPECT_EQ(code, 0);                                                          \
  } while (false)

ENetAddress At(std::string_view host, std::uint16_t port) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, std::string(host).c_str());
  address.port = port;
  return address;
}

// Links that connect to the host and never say who they are, each from an address of its own.
// A link that the host closes connects again at once, as a stubborn stranger would.
class SilentLinks {
 public:
  SilentLinks(int count, std::uint16_t port) : target_(At("127.0.0.1", port)) {
    for (int i = 0; i < count; ++i) {
      const ENetAddress from = At("127.0.0." + std::to_string(10 + i), 0);
      ENetHost* link = enet_host_create(&from, 1, 1, 0, 0);
      if (!link) continue;
      links_.push_back(link);
      enet_host_connect(link, &target_, 1, 0);
    }
  }
  SilentLinks(const SilentLinks&) = delete;
  ~SilentLinks() {
    for (ENetHost* link : links_) enet_host_destroy(link);
  }

  void Pump() {
    for (ENetHost* link : links_) {
      ENetEvent event;
      while (enet_host_service(link, &event, 0) > 0) {
        if (event.type == ENET_EVENT_TYPE_CONNECT) ++connects;
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        if (event.type == ENET_EVENT_TYPE_DISCONNECT) enet_host_connect(link, &target_, 1, 0);
      }
    }
  }
  bool Valid() const { return !links_.empty(); }

  int connects = 0;

 private:
  ENetAddress target_;
  std::vector<ENetHost*> links_;
};

int PlayerJoinsPastTwelveSilentLinks() {
  if (enet_initialize() != 0) return 10;
  Endpoint host("Host");
  if (!host.transport->Host("Crowded", kMaxTransportMembers, {"127.0.0.1", 0})) return 11;
  SilentLinks silent(12, host.transport->LocalPort());
  if (!silent.Valid()) return 12;
  const auto pumpAll = [&](const std::function<bool()>& done, int limitMs, Endpoint* also) {
    const auto start = std::chrono::steady_clock::now();
    while (!done()) {
      if (std::chrono::steady_clock::now() - start > std::chrono::milliseconds(limitMs)) {
        return false;
      }
      host.transport->Pump(1);
      silent.Pump();
      if (also) also->transport->Pump(0);
    }
    return true;
  };
  // Every slot that the host has is taken, or tried, by a silent link.
  pumpAll([&] { return silent.connects >= 12; }, 3000, nullptr);
  Endpoint player("Player");
  const auto asked = std::chrono::steady_clock::now();
  if (!player.transport->Connect({"127.0.0.1", host.transport->LocalPort()}, "127.0.0.1"))
    return 13;
  if (!pumpAll([&] { return host.members.size() == 2 && player.members.size() == 2; }, 5000,
               &player)) {
    return 14;
  }
  std::fprintf(stderr, "joined past %d silent links in %lld ms\n", silent.connects,
               static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                          std::chrono::steady_clock::now() - asked)
                                          .count()));
  if (host.names[player.transport->LocalId()] != "Player") return 15;
  // Nor does a stranger ever count as a member, however long it stays.
  pumpAll([] { return false; }, 4000, &player);
  return host.members.size() == 2 && player.members.size() == 2 && !player.ended ? 0 : 16;
}

TEST(NetTransport, APlayerJoinsWhileTwelveSilentLinksBesiegeTheHost) {
  EXPECT_PASSES_IN_A_NETWORK_OF_ITS_OWN(PlayerJoinsPastTwelveSilentLinks);
}

// A datagram socket of the test's own, bound to a loopback address.
class RawSocket {
 public:
  explicit RawSocket(std::string_view from) : socket_(socket(AF_INET, SOCK_DGRAM, 0)) {
    sockaddr_in address{.sin_family = AF_INET};
    inet_pton(AF_INET, std::string(from).c_str(), &address.sin_addr);
    bound_ = bind(socket_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  RawSocket(const RawSocket&) = delete;
  ~RawSocket() { close(socket_); }

  bool Bound() const { return bound_; }
  void SendTo(std::uint16_t port, std::span<const std::uint8_t> bytes) const {
    sockaddr_in to{.sin_family = AF_INET, .sin_port = htons(port)};
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sendto(socket_, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
  }
  // Waits up to the limit for a datagram.
  std::optional<std::vector<std::uint8_t>> Receive(int limitMs) const {
    pollfd wait{.fd = socket_, .events = POLLIN};
    if (poll(&wait, 1, limitMs) != 1) return std::nullopt;
    std::vector<std::uint8_t> bytes(2048);
    const ssize_t length = recv(socket_, bytes.data(), bytes.size(), 0);
    if (length < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
  }

 private:
  int socket_;
  bool bound_ = false;
};

// ENet's request for a new link, as a stranger may send it in thousands, each with a connect id
// of its own, so that each would take a slot of its own.
std::vector<std::uint8_t> ConnectRequest(std::uint32_t connectId) {
  struct {
    ENetProtocolHeader header;
    ENetProtocolConnect connect;
  } __attribute__((packed)) request{};
  request.header.peerID =
      htons(int{ENET_PROTOCOL_MAXIMUM_PEER_ID} | ENET_PROTOCOL_HEADER_FLAG_SENT_TIME);
  request.connect.header.command =
      int{ENET_PROTOCOL_COMMAND_CONNECT} | ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE;
  request.connect.header.channelID = 0xFF;
  request.connect.header.reliableSequenceNumber = htons(1);
  request.connect.incomingSessionID = request.connect.outgoingSessionID = 0xFF;
  request.connect.mtu = htonl(1400);
  request.connect.windowSize = htonl(ENET_PROTOCOL_MAXIMUM_WINDOW_SIZE);
  request.connect.channelCount = htonl(1);
  request.connect.packetThrottleInterval = htonl(ENET_PEER_PACKET_THROTTLE_INTERVAL);
  request.connect.packetThrottleAcceleration = htonl(2);
  request.connect.packetThrottleDeceleration = htonl(2);
  request.connect.connectID = htonl(connectId);
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(&request);
  return {bytes, bytes + sizeof request};
}

// A pump that runs long, as one does under a flood, still answers a searcher that asks no faster
// than a few times in each interface tick: what it may be answered is counted by the clock.
TEST(NetTransport, ASearcherIsAnsweredAllThroughALongPump) {
  Endpoint host("Host");
  ASSERT_TRUE(host.transport->Host("Slow", kMaxTransportMembers, LoopbackHost()));
  const std::uint16_t port = host.transport->LocalPort();
  constexpr int kSearches = 10;
  std::atomic<int> answered = 0;
  std::atomic<bool> done = false;
  std::thread searcher([&] {
    const RawSocket socket("127.0.0.1");
    for (int i = 0; i < kSearches; ++i) {
      socket.SendTo(port, SearchQuery());
      const auto answer = socket.Receive(1000);
      if (answer && ReadAdvert(*answer)) ++answered;
      std::this_thread::sleep_for(std::chrono::milliseconds(40));
    }
    done = true;
  });
  host.transport->Pump(800);
  while (!done) host.transport->Pump(10);
  searcher.join();
  EXPECT_EQ(answered, kSearches);
}

// A hundred thousand datagrams in four seconds from one stranger: rubbish, searches and requests
// for links, a quarter each, and rubbish that looks like ENet's own. Faster than this, a machine
// busy on every core cannot take them in: there even a bare loop of reads alone, with nothing
// else to do, lost some of 100,000 datagrams sent at 50,000 a second, and the system lets a
// socket queue no more than a fifth of a second of them.
void Flood(std::uint16_t port) {
  constexpr int kDatagrams = 100'000;
  constexpr int kPerSecond = 25'000;
  const RawSocket flooder("127.0.0.2");
  std::uint32_t seed = 777;
  const auto next = [&] { return (seed = seed * 1103515245 + 12345) >> 8; };
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kDatagrams; ++i) {
    std::vector<std::uint8_t> datagram;
    switch (i % 4) {
      case 0: datagram.resize(1 + next() % 200); break;
      case 1: datagram.assign(SearchQuery().begin(), SearchQuery().end()); break;
      case 2: datagram = ConnectRequest(static_cast<std::uint32_t>(i)); break;
      default: datagram.resize(4 + next() % 60);
    }
    for (std::size_t at = i % 4 == 1 || i % 4 == 2 ? datagram.size() : 0; at < datagram.size();
         ++at) {
      datagram[at] = static_cast<std::uint8_t>(next());
    }
    flooder.SendTo(port, datagram);
    if (i % 100 == 0) {
      std::this_thread::sleep_until(start +
                                    std::chrono::microseconds(i * 1'000'000LL / kPerSecond));
    }
  }
}

// What the kernel threw away at a socket of this network namespace bound to the port, because
// its receive queue was full.
long KernelDropsAt(std::uint16_t port) {
  std::FILE* table = std::fopen("/proc/net/udp", "r");
  if (!table) return -1;
  char line[512];
  long drops = -1;
  while (std::fgets(line, sizeof line, table)) {
    // The line ends with the count of drops, after the socket's address in memory.
    unsigned localPort = 0;
    long count = 0;
    if (std::sscanf(line, " %*d: %*x:%x %*x:%*x %*x %*x:%*x %*x:%*x %*x %*u %*u %*u %*d %*x %ld",
                    &localPort, &count) == 2 &&
        localPort == port) {
      drops = count;
    }
  }
  std::fclose(table);
  return drops;
}

// The game answers a search within 100 ms through the flood. The checking build runs each of the
// host's pumps five to ten times slower under load, so there it must answer every search, but may
// take longer over it.
#if defined(__SANITIZE_ADDRESS__)
constexpr int kSlowestAnswerMs = 500;
#else
constexpr int kSlowestAnswerMs = 100;
#endif

int HostAnswersThroughAFlood() {
  if (enet_initialize() != 0) return 10;
  Endpoint host("Host");
  if (!host.transport->Host("Flooded", kMaxTransportMembers, {"127.0.0.1", 0})) return 11;
  const std::uint16_t port = host.transport->LocalPort();
  std::atomic<bool> flooding = true;
  std::atomic<bool> searching = true;
  std::vector<int> answerMs;
  int unanswered = 0;
  std::thread searcher([&] {
    const RawSocket socket("127.0.0.3");
    while (flooding) {
      const auto asked = std::chrono::steady_clock::now();
      socket.SendTo(port, SearchQuery());
      const auto answer = socket.Receive(1000);
      if (answer && ReadAdvert(*answer)) {
        answerMs.push_back(static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                std::chrono::steady_clock::now() - asked)
                                                .count()));
      } else {
        ++unanswered;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    searching = false;
  });
  std::thread flood([&] {
    Flood(port);
    flooding = false;
  });
  // Both machines pump as the game does, on its 50 ms interface timer.
  Endpoint player("Player");
  bool asked = false;
  const auto start = std::chrono::steady_clock::now();
  auto joined = start;
  auto lastPump = start;
  std::chrono::steady_clock::duration longestGap{};
  std::chrono::steady_clock::duration longestPump{};
  while (std::chrono::steady_clock::now() - start < std::chrono::seconds(8) &&
         (searching || player.members.size() < 2)) {
    if (!asked && std::chrono::steady_clock::now() - start > std::chrono::milliseconds(500)) {
      asked = player.transport->Connect({"127.0.0.1", port}, "127.0.0.1");
    }
    const auto pumped = std::chrono::steady_clock::now();
    longestGap = std::max(longestGap, pumped - lastPump);
    lastPump = pumped;
    host.transport->Pump(0);
    longestPump = std::max(longestPump, std::chrono::steady_clock::now() - pumped);
    player.transport->Pump(0);
    if (player.members.size() < 2) joined = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  flooding = false;
  flood.join();
  searcher.join();
  const long dropped = KernelDropsAt(port);
  const auto ms = [](auto duration) {
    return static_cast<long long>(
        std::chrono::duration_cast<std::chrono::milliseconds>(duration).count());
  };
  const int slowest = answerMs.empty() ? -1 : std::ranges::max(answerMs);
  std::ranges::sort(answerMs);
  std::fprintf(
      stderr,
      "through the flood: %zu searches answered, %d not, median %d ms, slowest %d ms; "
      "joined %lld ms after the request; the host pumped at most %lld ms apart, a pump took at "
      "most %lld ms, the kernel dropped %ld datagrams at its socket\n",
      answerMs.size(), unanswered, answerMs.empty() ? -1 : answerMs[answerMs.size() / 2], slowest,
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(joined - start).count() - 500),
      ms(longestGap), ms(longestPump), dropped);
  if (player.members.size() != 2 || host.members.size() != 2) return 12;
  if (unanswered > 0 || answerMs.empty()) return 13;
  return slowest <= kSlowestAnswerMs ? 0 : 14;
}

TEST(NetTransport, AFloodLeavesTheHostAnsweringSearchesAndAdmittingAPlayer) {
  EXPECT_PASSES_IN_A_NETWORK_OF_ITS_OWN(HostAnswersThroughAFlood);
}

// A search of the whole local network, in a network namespace of the test's own, made in a child
// process so that the broadcast never leaves it.
TEST(NetTransport, ABroadcastSearchFindsAGameOnTheLocalNetwork) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (unshare(CLONE_NEWNET) != 0) _exit(77);
    // Loopback alone, with a route for the broadcast.
    if (std::system("ip link set lo up && ip route add default dev lo") != 0) _exit(77);
    Endpoint host("Host");
    Endpoint searcher("Searcher");
    const std::uint16_t port = 23975;
    if (!host.transport->Host("Broadcast", 4, {.host = "", .port = port})) _exit(1);
    if (!searcher.transport->StartSearch({.host = "", .port = port})) _exit(2);
    Endpoint* all[] = {&host, &searcher};
    if (!PumpUntil(
            all, [&] { return !searcher.found.empty(); }, 4000))
      _exit(3);
    if (searcher.found.front().name != "Broadcast") _exit(4);
    searcher.transport->StopSearch();
    if (!searcher.transport->Connect(searcher.found.front().address)) _exit(5);
    if (!PumpUntil(
            all, [&] { return host.members.size() == 2; }, 4000))
      _exit(6);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Two machines in network namespaces of the test's own, joined by one virtual cable and with no
// default route, as on a network without a router: the whole network's broadcast has no way out
// there, so only the cable's own broadcast address finds the game. The host runs in a process of
// its own, since a process is in one namespace at a time.
int SearchAcrossACable() {
  if (unshare(CLONE_NEWNET) != 0) return 77;
  int ready[2];
  int cabled[2];
  if (pipe(ready) != 0 || pipe(cabled) != 0) return 10;
  const pid_t hostProcess = fork();
  if (hostProcess < 0) return 11;
  if (hostProcess == 0) {
    char byte = 0;
    if (unshare(CLONE_NEWNET) != 0 || write(ready[1], &byte, 1) != 1) _exit(20);
    if (read(cabled[0], &byte, 1) != 1 || byte != 1) _exit(21);
    if (std::system("ip link set lo up && ip addr add 198.18.0.2/24 dev kvcable1 && "
                    "ip link set kvcable1 up") != 0)
      _exit(22);
    Endpoint host("Host");
    if (!host.transport->Host("Cable", 4, {.host = "", .port = kGamePort})) _exit(23);
    Endpoint* all[] = {&host};
    _exit(PumpUntil(
              all, [&] { return host.members.size() == 2; }, 10000)
              ? 0
              : 24);
  }
  const auto finish = [&](int code) {
    if (code != 0) kill(hostProcess, SIGKILL);
    int status = 0;
    waitpid(hostProcess, &status, 0);
    if (code != 0) return code;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 25;
  };
  char byte = 0;
  if (read(ready[0], &byte, 1) != 1) return finish(12);
  const std::string cable =
      "ip link set lo up && ip link add kvcable0 type veth peer name "
      "kvcable1 netns " +
      std::to_string(hostProcess) +
      " && ip addr add 198.18.0.1/24 dev kvcable0 && ip link set kvcable0 up";
  const bool made = std::system(cable.c_str()) == 0;
  byte = made ? 1 : 0;
  if (write(cabled[1], &byte, 1) != 1 || !made) return finish(77);
  if (std::system("ip route show default | grep -q .") == 0) return finish(13);

  Endpoint searcher("Searcher");
  if (!searcher.transport->StartSearch({.host = "", .port = kGamePort})) return finish(14);
  Endpoint* all[] = {&searcher};
  if (!PumpUntil(
          all, [&] { return !searcher.found.empty(); }, 6000))
    return finish(3);
  const SessionAdvert found = searcher.found.front();
  if (found.name != "Cable" || found.address.host != "198.18.0.2") return finish(4);
  searcher.transport->StopSearch();
  if (!searcher.transport->Connect(found.address)) return finish(5);
  if (!PumpUntil(
          all, [&] { return searcher.members.size() == 2; }, 6000))
    return finish(6);
  return finish(0);
}

TEST(NetTransport, ASearchWithoutADefaultRouteFindsAGameOnEachInterface) {
  std::fflush(nullptr);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(SearchAcrossACable());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "network namespaces are not available here";
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace kv
