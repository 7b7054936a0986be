#include "platform/net_transport.h"

#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sched.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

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
