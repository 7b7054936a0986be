// The transport on ENet, shared by its two files: the links and members, and the door that keeps
// strangers and floods in their place.
#pragma once

#include <enet/enet.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/net_transport.h"
#include "platform/transport_frames.h"

namespace kv::enet_link {

using Frame = TransportFrame;

// The connect data of a link says who opens it; a newcomer says nobody.
inline constexpr std::uint32_t kNewcomer = 0;

inline constexpr std::size_t kLinkSlots =
    kMaxTransportMembers + 4;  // Room to turn late-comers away.
inline constexpr int kQueryIntervalMs = 1000;
// A silent link counts as broken after this long.
inline constexpr enet_uint32 kTimeoutMinimumMs = 2000;
inline constexpr enet_uint32 kTimeoutMaximumMs = 6000;
// Rubbish of any size is refused before ENet gathers it.
inline constexpr std::size_t kMaxPacketBytes = 4096;
inline constexpr std::size_t kMaxWaitingBytes = 64 * 1024;
// Messages for a member whose link is still being made.
inline constexpr std::size_t kMaxWaitingMessages = 512;
// How long a machine that leaves waits for the others to take what it sent last.
inline constexpr enet_uint32 kLeaveGraceMs = 1000;

// A newcomer says its name as soon as its link is made; one that stays silent this long is let go.
inline constexpr enet_uint32 kIntroductionMs = 3000;
// Links that are not yet a member's, from one address at once: a machine that joins needs one.
inline constexpr int kStrangersPerMachine = 3;
// ENet ignores a newcomer that finds every slot taken, so this many always stay free.
inline constexpr std::size_t kFreeLinkSlots = 1;
// A machine whose stranger was closed may not open another for a while, so that a newcomer that
// knocks less often than it finds the free slot too. Machines remembered at most.
inline constexpr enet_uint32 kCoolingMs = 2000;
inline constexpr std::size_t kCoolingMachines = 256;
// While a member has this much waiting, the pump takes nothing more from the network: ENet then
// holds the rest, up to kMaxWaitingBytes a link, and makes the sender wait.
inline constexpr std::size_t kMaxBacklogBytes = 256 * 1024;
// Datagrams that one pump reads at most, in ENet's rounds of 256, so that a flood that fills the
// socket between two pumps is drained and a newcomer's datagram finds room.
inline constexpr int kReadRounds = 64;
// Room in the socket for what arrives between two pumps while a stranger floods it, so that a
// newcomer's datagram is not lost among its; the system may grant less.
inline constexpr int kReceiveBufferBytes = 4 * 1024 * 1024;
// While the game is busy for longer than this between two pumps, say while it builds a battle, the
// keeper answers the others in its place, so that they do not take this machine for gone. A game
// that has not pumped for a minute is taken to be stuck, and its links are left to time out.
inline constexpr int kKeeperIdleMs = 250;
inline constexpr int kKeeperPeriodMs = 50;
inline constexpr int kKeeperLimitMs = 60000;
// Searches answered in each window of this many milliseconds: for each address, and addresses in
// all. The window is the interface timer's, but it is counted by the clock, not by the pumps, so
// that a pump that runs long under a flood does not turn an honest searcher away.
inline constexpr enet_uint32 kAnswerWindowMs = 50;
inline constexpr int kAnswersPerMachine = 4;
inline constexpr std::size_t kAnsweredMachines = 64;

struct Member {
  MemberId id = kNoMember;
  std::string name;
  ENetAddress address{};
  ENetPeer* link = nullptr;
  bool linked = false;
  std::deque<std::pair<std::vector<std::uint8_t>, TransportDelivery>> waiting;
  // What it sent that the game has not yet been given, and what it was given in this pump.
  std::deque<std::vector<std::uint8_t>> backlog;
  std::size_t backlogBytes = 0;
  int messagesThisUpdate = 0;
  std::size_t bytesThisUpdate = 0;
  // When the host has said that it left while its own link still stood: the link's last words
  // are awaited until then.
  std::optional<std::int64_t> goneBy;
};

// A link that is not yet a member's: a newcomer that has not said its name, a link half made, or
// one that is closing. The connect id tells a slot's new link from its old one.
struct Stranger {
  ENetPeer* peer = nullptr;
  enet_uint32 connectId = 0;
  enet_uint32 since = 0;
};

void Forget(std::vector<Stranger>& strangers, const ENetPeer* peer);

class EnetTransport final : public NetTransport {
 public:
  explicit EnetTransport(TransportListener& listener) : listener_(listener) {}
  ~EnetTransport() override {
    StopKeeper();
    Close();
    StopSearch();
  }

  bool Host(std::string_view sessionName, int maxPlayers, const TransportAddress& bindTo) override;
  bool Connect(const TransportAddress& host, std::string_view bindHost) override;
  void Close() override;
  bool StartSearch(const TransportAddress& where) override;
  void StopSearch() override;
  void SetLocalName(std::string_view name) override;
  void SetOpenToSearches(bool open) override {
    const std::lock_guard lock(hostLock_);
    open_ = open;
  }
  void SetMaxMembers(int maxPlayers) override {
    const std::lock_guard lock(hostLock_);
    maxPlayers_ = std::clamp(maxPlayers, 1, kMaxTransportMembers);
  }
  bool Send(MemberId to, std::span<const std::uint8_t> message,
            TransportDelivery delivery) override;
  void Pump(int waitMs) override;
  MemberId LocalId() const override { return localId_; }
  MemberId HostId() const override { return hostId_; }
  std::uint16_t LocalPort() const override {
    const std::lock_guard lock(hostLock_);
    return host_ ? host_->address.port : 0;
  }

  // Looks at a datagram before ENet does: 1 when it has been dealt with.
  int Intercept();

 private:
  enum class Role { kIdle, kJoining, kMember };

  bool OpenHost(const TransportAddress& bindTo);
  void LetLastMessagesGo();
  Member* FindMember(MemberId id);
  Member* FindByLink(const ENetPeer* peer);
  void Dispatch(const ENetEvent& event);
  void TakeHeldEvents();
  void DropHeldEvents();
  void NotePump();
  void StartKeeper();
  void StopKeeper();
  void RunKeeper();
  void KeepLinks();
  void SendFrame(ENetPeer* peer, const std::vector<std::uint8_t>& frame, bool reliable);
  void SendData(Member& member, std::span<const std::uint8_t> message, TransportDelivery delivery);

  void OnConnect(const ENetEvent& event);
  void OnReceive(const ENetEvent& event);
  void OnDisconnect(const ENetEvent& event);
  void AdmitNewcomer(ENetPeer* peer, std::span<const std::uint8_t> hello);
  void TakeWelcome(std::span<const std::uint8_t> welcome);
  void TakeMemberJoined(std::span<const std::uint8_t> frame);
  void Refuse(ENetPeer* peer, SessionEnd why);
  bool IsKnownLink(const ENetPeer* peer) const;
  void NoteStrangers();
  int StrangersAt(std::uint32_t ip) const;
  bool IsStranger(const ENetPeer& peer) const;
  void LetSilentNewcomersGo();
  void KeepALinkFree();
  void CloseStranger(ENetPeer* peer);
  void TakeData(Member& member, std::span<const std::uint8_t> message);
  void DeliverBacklogs();
  void DeliverBacklog(Member& member, bool whole);
  bool SocketHasMore() const;
  int AnswerQuery();
  void MarkLinked(Member& member, ENetPeer* link);
  void AddMember(Member member);
  void DropMember(MemberId id);
  void DropMembersPastTheirGrace();
  void ChooseNewHost();
  void EndSession(SessionEnd why);
  void PollSearch();
  void SendQueries();

  TransportListener& listener_;
  ENetHost* host_ = nullptr;
  Role role_ = Role::kIdle;
  MemberId localId_ = kNoMember;
  MemberId hostId_ = kNoMember;
  MemberId nextId_ = 2;
  std::string name_;
  std::string sessionName_;
  int maxPlayers_ = kMaxTransportMembers;
  bool open_ = true;
  SessionInstance instance_{};
  ENetPeer* joinLink_ = nullptr;
  std::vector<Stranger> newcomers_;  // Connected to this host, name not yet given.
  std::vector<Stranger> strangers_;  // Every link that is not a member's, newcomers among them.
  std::map<std::uint32_t, int> answered_;         // Searches answered in this window, by address.
  enet_uint32 answerWindow_ = 0;                  // When it began.
  std::map<std::uint32_t, enet_uint32> cooling_;  // Until when, by address.
  bool backlogFull_ = false;
  std::vector<ENetPeer*> earlyLinks_;  // From members that the host has not yet announced.
  // What those members have sent already, for once the host has announced them.
  std::map<ENetPeer*, std::deque<std::vector<std::uint8_t>>> earlyMessages_;
  std::vector<Member> members_;  // The others.
  std::deque<std::function<void()>> reports_;

  // Whatever uses the ENet host holds this lock: the game, or the keeper while the game is away.
  mutable std::recursive_mutex hostLock_;
  // What ENet reported while the keeper held the links, for the game's next pump, in order.
  std::deque<ENetEvent> held_;
  std::size_t heldBytes_ = 0;
  std::atomic<std::int64_t> lastPumpMs_{0};
  std::thread keeper_;
  std::mutex keeperLock_;
  std::condition_variable keeperWake_;
  bool stopKeeper_ = false;

  ENetSocket searchSocket_ = ENET_SOCKET_NULL;
  ENetAddress searchTarget_{};
  bool searchEverywhere_ = false;
  std::uint32_t lastQuery_ = 0;
  bool querySent_ = false;
};

}  // namespace kv::enet_link
