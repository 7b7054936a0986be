// The transport on ENet. One ENet host per machine both listens and makes the links to the
// others. A newcomer connects to the host, says its name, and gets its number and the list of
// members; it then links to each member itself. Only the host lets newcomers in, and only the
// host's word changes who is in the session, except that a link that breaks means its member left.
//
// The host's door is open to anyone on the network, so nobody may hold it: a newcomer has a few
// seconds to say its name, one machine holds only a few of the links that are not yet members,
// and one link is always kept free for the next newcomer. Nor may one machine's flood starve the
// others: each member's messages are taken up to a share in each pump, and the rest wait.

#include <enet/enet.h>
#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

#include "platform/enet_link.h"
#include "platform/net_transport.h"
#include "platform/transport_frames.h"

namespace kv {
namespace enet_link {
namespace {

std::string AddressText(const ENetAddress& address) {
  char text[64] = {};
  if (enet_address_get_host_ip(&address, text, sizeof text) != 0) return {};
  return text;
}

std::optional<ENetAddress> Resolve(const TransportAddress& where) {
  ENetAddress address{};
  address.host = ENET_HOST_ANY;
  address.port = where.port;
  if (!where.host.empty() && enet_address_set_host(&address, where.host.c_str()) != 0) {
    return std::nullopt;
  }
  return address;
}

// A link comes from the socket that the host saw. Several games on one machine see each other from
// loopback or from the machine's own address, whichever the link was opened to; there the port
// alone tells one socket from another.
bool SameAddress(const ENetAddress& a, const ENetAddress& b) {
  if (a.port != b.port) return false;
  return a.host == b.host || (IsOwnMachineAddress(a.host) && IsOwnMachineAddress(b.host));
}

std::string Bounded(std::string_view name) {
  std::string bounded(name.substr(0, kMaxMemberName));
  std::erase(bounded, '\0');
  return bounded;
}

// The registry and the loss below are shared by the transports of a process, and their keepers.
std::mutex& SharedLock() {
  static std::mutex lock;
  return lock;
}

// A child forked while a keeper held the shared lock would find it held for ever.
void LockShared() { SharedLock().lock(); }
void UnlockShared() { SharedLock().unlock(); }

bool EnsureEnet() {
  static const bool ready = [] {
    pthread_atfork(LockShared, UnlockShared, UnlockShared);
    return enet_initialize() == 0;
  }();
  return ready;
}

// ENet's host has no room for a pointer of ours, and its intercept hook gets only the host.
std::vector<std::pair<ENetHost*, EnetTransport*>>& Registry() {
  static std::vector<std::pair<ENetHost*, EnetTransport*>> registry;
  return registry;
}

struct DatagramLoss {
  int percent = 0;
  std::minstd_rand dice{static_cast<std::minstd_rand::result_type>(getpid())};
};

DatagramLoss& Loss() {
  static DatagramLoss loss;
  return loss;
}

// ENet takes a datagram that the hook claims as dealt with, and forgets it.
bool LoseDatagram() {
  DatagramLoss& loss = Loss();
  return loss.percent > 0 && static_cast<int>(loss.dice() % 100) < loss.percent;
}

int InterceptDatagram(ENetHost* host, ENetEvent*) {
  EnetTransport* owner = nullptr;
  {
    const std::lock_guard lock(SharedLock());
    if (LoseDatagram()) return 1;
    for (auto& [enetHost, transport] : Registry()) {
      if (enetHost == host) owner = transport;
    }
  }
  // The owner's host lock is held already, by whoever is servicing its host.
  return owner ? owner->Intercept() : 0;
}

std::int64_t SteadyMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

}  // namespace
}  // namespace enet_link

void SetIncomingDatagramLoss(int percent) {
  const std::lock_guard lock(enet_link::SharedLock());
  enet_link::Loss().percent = std::clamp(percent, 0, 100);
}

namespace enet_link {

void EnetTransport::SetLocalName(std::string_view name) { name_ = Bounded(name); }

bool EnetTransport::OpenHost(const TransportAddress& bindTo) {
  Close();
  if (!EnsureEnet()) return false;
  std::optional<ENetAddress> address = Resolve(bindTo);
  if (!address) return false;
  host_ = enet_host_create(&*address, kLinkSlots, 1, 0, 0);
  if (!host_) return false;
  host_->maximumPacketSize = kMaxPacketBytes;
  host_->maximumWaitingData = kMaxWaitingBytes;
  host_->intercept = InterceptDatagram;
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, kReceiveBufferBytes);
  {
    const std::lock_guard lock(SharedLock());
    Registry().emplace_back(host_, this);
  }
  NotePump();
  StartKeeper();
  return true;
}

bool EnetTransport::Host(std::string_view sessionName, int maxPlayers,
                         const TransportAddress& bindTo) {
  const std::lock_guard lock(hostLock_);
  if (!OpenHost(bindTo)) return false;
  sessionName_ = Bounded(sessionName);
  maxPlayers_ = std::clamp(maxPlayers, 1, kMaxTransportMembers);
  std::random_device entropy;
  for (std::uint8_t& byte : instance_) byte = static_cast<std::uint8_t>(entropy());
  localId_ = hostId_ = nextId_++;
  role_ = Role::kMember;
  open_ = true;
  reports_.push_back([this, id = localId_, name = name_] { listener_.OnMemberJoined(id, name); });
  return true;
}

bool EnetTransport::Connect(const TransportAddress& host, std::string_view bindHost) {
  const std::lock_guard lock(hostLock_);
  std::optional<ENetAddress> target = Resolve(host);
  if (!target || target->host == ENET_HOST_ANY) return false;
  if (!OpenHost({.host = std::string(bindHost), .port = 0})) return false;
  joinLink_ = enet_host_connect(host_, &*target, 1, kNewcomer);
  if (!joinLink_) {
    Close();
    return false;
  }
  enet_peer_timeout(joinLink_, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
  role_ = Role::kJoining;
  return true;
}

// A link closed at once throws away what it still holds, and a message that arrives together
// with the close is lost as well; so each link first closes once the other end has taken
// everything, or the grace runs out.
void EnetTransport::LetLastMessagesGo() {
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer& peer = host_->peers[i];
    if (peer.state == ENET_PEER_STATE_CONNECTED) enet_peer_disconnect_later(&peer, 0);
  }
  const auto draining = [this] {
    return std::any_of(host_->peers, host_->peers + host_->peerCount, [](const ENetPeer& peer) {
      return peer.state == ENET_PEER_STATE_DISCONNECT_LATER;
    });
  };
  const enet_uint32 start = enet_time_get();
  while (draining() && enet_time_get() - start < kLeaveGraceMs) {
    ENetEvent event;
    if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_RECEIVE) {
      enet_packet_destroy(event.packet);
    }
  }
  enet_host_flush(host_);
}

void EnetTransport::Close() {
  const std::lock_guard lock(hostLock_);
  if (host_) {
    // What came in while the game was away is not the game's business any more.
    DropHeldEvents();
    LetLastMessagesGo();
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& peer = host_->peers[i];
      if (peer.state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(&peer, 0);
    }
    {
      const std::lock_guard shared(SharedLock());
      std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
    }
    enet_host_destroy(host_);
    host_ = nullptr;
  }
  role_ = Role::kIdle;
  localId_ = hostId_ = kNoMember;
  nextId_ = 2;
  joinLink_ = nullptr;
  newcomers_.clear();
  strangers_.clear();
  answered_.clear();
  cooling_.clear();
  backlogFull_ = false;
  earlyLinks_.clear();
  earlyMessages_.clear();
  members_.clear();
  reports_.clear();
}

Member* EnetTransport::FindMember(MemberId id) {
  const auto member = std::ranges::find(members_, id, &Member::id);
  return member == members_.end() ? nullptr : &*member;
}

Member* EnetTransport::FindByLink(const ENetPeer* peer) {
  const auto member = std::ranges::find(members_, peer, &Member::link);
  return member == members_.end() ? nullptr : &*member;
}

void EnetTransport::SendFrame(ENetPeer* peer, const std::vector<std::uint8_t>& frame,
                              bool reliable) {
  ENetPacket* packet =
      enet_packet_create(frame.data(), frame.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (packet && enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
}

void EnetTransport::SendData(Member& member, std::span<const std::uint8_t> message,
                             TransportDelivery delivery) {
  if (!member.linked) {
    if (member.waiting.size() < kMaxWaitingMessages) {
      member.waiting.emplace_back(std::vector<std::uint8_t>(message.begin(), message.end()),
                                  delivery);
    }
    return;
  }
  std::vector<std::uint8_t> frame{static_cast<std::uint8_t>(Frame::kData)};
  frame.insert(frame.end(), message.begin(), message.end());
  SendFrame(member.link, frame, delivery == TransportDelivery::kGuaranteed);
}

bool EnetTransport::Send(MemberId to, std::span<const std::uint8_t> message,
                         TransportDelivery delivery) {
  const std::lock_guard lock(hostLock_);
  NotePump();
  if (message.size() > kMaxTransportMessage || role_ != Role::kMember) return false;
  for (Member& member : members_) {
    if (to == kNoMember || member.id == to) SendData(member, message, delivery);
  }
  return true;
}

void EnetTransport::Pump(int waitMs) {
  const std::lock_guard lock(hostLock_);
  NotePump();
  while (!reports_.empty()) {
    const std::function<void()> report = std::move(reports_.front());
    reports_.pop_front();
    report();
  }
  PollSearch();
  if (!host_) return;
  DeliverBacklogs();
  TakeHeldEvents();
  if (!host_) return;
  // What the keeper holds goes first; ENet is asked for more once it is all taken.
  ENetEvent event;
  int result =
      backlogFull_ || !held_.empty()
          ? 0
          : enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(waitMs, 0)));
  for (int round = 1; host_ && !backlogFull_ && held_.empty(); ++round) {
    while (result > 0 && host_ && !backlogFull_) {
      Dispatch(event);
      result = host_ && !backlogFull_ ? enet_host_check_events(host_, &event) : 0;
    }
    if (!host_ || backlogFull_ || round >= kReadRounds || !SocketHasMore()) break;
    KeepALinkFree();
    result = enet_host_service(host_, &event, 0);
  }
  if (!host_) return;
  DropMembersPastTheirGrace();
  LetSilentNewcomersGo();
  KeepALinkFree();
  enet_host_flush(host_);
  NotePump();
}

void EnetTransport::Dispatch(const ENetEvent& event) {
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: OnConnect(event); break;
    case ENET_EVENT_TYPE_RECEIVE:
      OnReceive(event);
      enet_packet_destroy(event.packet);
      break;
    case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event); break;
    case ENET_EVENT_TYPE_NONE: break;
  }
}

void EnetTransport::TakeHeldEvents() {
  while (!held_.empty() && host_ && !backlogFull_) {
    const ENetEvent event = held_.front();
    held_.pop_front();
    if (event.type == ENET_EVENT_TYPE_RECEIVE) heldBytes_ -= event.packet->dataLength;
    Dispatch(event);
  }
}

void EnetTransport::DropHeldEvents() {
  for (const ENetEvent& event : held_) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
  }
  held_.clear();
  heldBytes_ = 0;
}

void EnetTransport::NotePump() { lastPumpMs_ = SteadyMilliseconds(); }

void EnetTransport::StartKeeper() {
  if (keeper_.joinable()) return;
  stopKeeper_ = false;
  keeper_ = std::thread([this] { RunKeeper(); });
}

void EnetTransport::StopKeeper() {
  {
    const std::lock_guard lock(keeperLock_);
    stopKeeper_ = true;
  }
  keeperWake_.notify_all();
  if (keeper_.joinable()) keeper_.join();
}

void EnetTransport::RunKeeper() {
  std::unique_lock wake(keeperLock_);
  while (!keeperWake_.wait_for(wake, std::chrono::milliseconds(kKeeperPeriodMs),
                               [this] { return stopKeeper_; })) {
    const std::int64_t away = SteadyMilliseconds() - lastPumpMs_;
    if (away < kKeeperIdleMs || away > kKeeperLimitMs) continue;
    std::unique_lock host(hostLock_, std::try_to_lock);
    if (host.owns_lock()) KeepLinks();
  }
}

// ENet acknowledges, resends and pings as it is serviced; what it reports waits for the game,
// which alone decides what it means. A flood that the game would hold back stops the keeper too.
void EnetTransport::KeepLinks() {
  if (!host_) return;
  ENetEvent event;
  while (heldBytes_ < kMaxBacklogBytes && enet_host_service(host_, &event, 0) > 0) {
    if (event.type == ENET_EVENT_TYPE_RECEIVE) heldBytes_ += event.packet->dataLength;
    held_.push_back(event);
  }
  enet_host_flush(host_);
}

void EnetTransport::OnConnect(const ENetEvent& event) {
  ENetPeer* peer = event.peer;
  enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
  if (peer == joinLink_) return SendFrame(peer, WriteHello({.name = name_}), true);
  // A link that this machine opened to a member.
  if (Member* member = FindByLink(peer)) return MarkLinked(*member, peer);
  if (event.data == kNewcomer) {
    if (!IsHost()) return Refuse(peer, SessionEnd::kRefused);
    // The room is counted when the newcomer says who it is.
    newcomers_.push_back({.peer = peer, .connectId = peer->connectID, .since = enet_time_get()});
    return;
  }
  // A member links to this machine. It must be the one that the host announced, from the same
  // address; a claim that comes before the announcement waits for it.
  Member* claimed = FindMember(event.data);
  if (claimed && !claimed->link && SameAddress(claimed->address, peer->address)) {
    return MarkLinked(*claimed, peer);
  }
  if (!claimed && role_ == Role::kMember && earlyLinks_.size() < kMaxTransportMembers) {
    peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(event.data));
    earlyLinks_.push_back(peer);
    return;
  }
  enet_peer_disconnect_later(peer, 0);
}

// Sends what waited for the link.
void EnetTransport::MarkLinked(Member& member, ENetPeer* link) {
  member.link = link;
  member.linked = true;
  while (!member.waiting.empty()) {
    auto [bytes, delivery] = std::move(member.waiting.front());
    member.waiting.pop_front();
    SendData(member, bytes, delivery);
  }
}

void EnetTransport::Refuse(ENetPeer* peer, SessionEnd why) {
  SendFrame(peer, WriteRefused({.why = why}), true);
  enet_peer_disconnect_later(peer, 0);
}

void EnetTransport::OnReceive(const ENetEvent& event) {
  const std::span<const std::uint8_t> packet(event.packet->data, event.packet->dataLength);
  if (packet.empty()) return;
  const auto frame = static_cast<Frame>(packet[0]);
  const std::span<const std::uint8_t> body = packet.subspan(1);

  if (event.peer == joinLink_ && role_ == Role::kJoining) {
    if (frame == Frame::kWelcome) return TakeWelcome(body);
    if (frame == Frame::kRefused) {
      joinLink_ = nullptr;
      return EndSession(ReadRefused(body).why);
    }
    return;
  }
  if (std::ranges::find(earlyLinks_, event.peer) != earlyLinks_.end()) {
    auto& early = earlyMessages_[event.peer];
    if (frame == Frame::kData && !body.empty() && body.size() <= kMaxTransportMessage &&
        early.size() < kMaxWaitingMessages) {
      early.emplace_back(body.begin(), body.end());
    }
    return;
  }
  if (std::ranges::find(newcomers_, event.peer, &Stranger::peer) != newcomers_.end()) {
    if (frame == Frame::kHello) AdmitNewcomer(event.peer, body);
    return;
  }
  Member* member = FindByLink(event.peer);
  if (!member || !member->linked) return;
  const MemberId sender = member->id;
  if (frame == Frame::kData) {
    if (!body.empty() && body.size() <= kMaxTransportMessage) TakeData(*member, body);
    return;
  }
  // Only the host says who is in the session.
  if (sender != hostId_) return;
  if (frame == Frame::kMemberJoined) return TakeMemberJoined(body);
  if (frame == Frame::kMemberLeft) {
    const std::optional<MemberLeftFrame> left = ReadMemberLeft(body);
    if (!left || left->id == localId_) return;
    // The host may hear a leaver go before this machine has heard the last of what the leaver
    // sent it directly; that link is given the grace that a leaver gives its own links.
    Member* gone = FindMember(left->id);
    if (gone && gone->link && gone->link->state == ENET_PEER_STATE_CONNECTED) {
      if (!gone->goneBy) gone->goneBy = SteadyMilliseconds() + 2 * kLeaveGraceMs;
      return;
    }
    DropMember(left->id);
  }
}

void EnetTransport::AdmitNewcomer(ENetPeer* peer, std::span<const std::uint8_t> body) {
  Forget(newcomers_, peer);
  const std::optional<HelloFrame> hello = ReadHello(body);
  if (!hello) return Refuse(peer, SessionEnd::kRefused);
  if (static_cast<int>(members_.size()) + 1 >= maxPlayers_) return Refuse(peer, SessionEnd::kFull);

  const MemberEntry entry{
      .id = nextId_++, .name = hello->name, .ip = peer->address.host, .port = peer->address.port};
  WelcomeFrame welcome{
      .self = entry.id, .host = localId_, .hostName = name_, .instance = instance_};
  const std::vector<std::uint8_t> joined = WriteMemberJoined(entry);
  for (Member& member : members_) {
    welcome.others.push_back({.id = member.id,
                              .name = member.name,
                              .ip = member.address.host,
                              .port = member.address.port});
    if (member.linked) SendFrame(member.link, joined, true);
  }
  SendFrame(peer, WriteWelcome(welcome), true);
  AddMember(
      {.id = entry.id, .name = entry.name, .address = peer->address, .link = peer, .linked = true});
}

void EnetTransport::TakeWelcome(std::span<const std::uint8_t> body) {
  const std::optional<WelcomeFrame> welcome = ReadWelcome(body);
  if (!welcome) return;
  instance_ = welcome->instance;
  localId_ = welcome->self;
  hostId_ = welcome->host;
  role_ = Role::kMember;
  listener_.OnMemberJoined(localId_, name_);
  ENetPeer* hostLink = std::exchange(joinLink_, nullptr);
  AddMember({.id = welcome->host,
             .name = welcome->hostName,
             .address = hostLink->address,
             .link = hostLink,
             .linked = true});
  for (const MemberEntry& entry : welcome->others) {
    Member member{
        .id = entry.id, .name = entry.name, .address = {.host = entry.ip, .port = entry.port}};
    member.link = enet_host_connect(host_, &member.address, 1, localId_);
    if (member.link) AddMember(std::move(member));
  }
}

void EnetTransport::TakeMemberJoined(std::span<const std::uint8_t> body) {
  const std::optional<MemberEntry> entry = ReadMemberJoined(body);
  if (!entry || entry->id == localId_ || FindMember(entry->id) ||
      members_.size() + 1 >= kMaxTransportMembers) {
    return;
  }
  const MemberId id = entry->id;
  Member member{.id = id, .name = entry->name, .address = {.host = entry->ip, .port = entry->port}};
  const auto early = std::ranges::find_if(earlyLinks_, [&](ENetPeer* peer) {
    return reinterpret_cast<std::uintptr_t>(peer->data) == id &&
           SameAddress(peer->address, member.address);
  });
  ENetPeer* link = nullptr;
  if (early != earlyLinks_.end()) {
    link = *early;
    earlyLinks_.erase(early);
  }
  AddMember(std::move(member));
  if (!link) return;
  MarkLinked(members_.back(), link);
  const auto waited = earlyMessages_.extract(link);
  if (waited.empty()) return;
  for (const std::vector<std::uint8_t>& message : waited.mapped()) listener_.OnMessage(id, message);
}

void EnetTransport::AddMember(Member member) {
  const MemberId id = member.id;
  const std::string name = member.name;
  members_.push_back(std::move(member));
  listener_.OnMemberJoined(id, name);
}

void EnetTransport::DropMembersPastTheirGrace() {
  const std::int64_t now = SteadyMilliseconds();
  std::vector<MemberId> gone;
  for (const Member& member : members_) {
    if (member.goneBy && *member.goneBy <= now) gone.push_back(member.id);
  }
  for (const MemberId id : gone) DropMember(id);
}

// What a member sent before it left still reaches the game, and before the news that it left.
void EnetTransport::DropMember(MemberId id) {
  Member* member = FindMember(id);
  if (!member) return;
  DeliverBacklog(*member, true);
  if (member->link) enet_peer_disconnect_later(member->link, 0);
  std::erase_if(members_, [id](const Member& m) { return m.id == id; });
  if (IsHost()) {
    const std::vector<std::uint8_t> left = WriteMemberLeft({.id = id});
    for (Member& other : members_) {
      if (other.linked) SendFrame(other.link, left, true);
    }
  }
  listener_.OnMemberLeft(id);
  if (id == hostId_) ChooseNewHost();
}

// The one that has been in the session longest takes over; every machine comes to the same choice.
void EnetTransport::ChooseNewHost() {
  MemberId oldest = localId_;
  for (const Member& member : members_) oldest = std::min(oldest, member.id);
  hostId_ = oldest;
  // A machine left alone keeps its count; there is nobody else to number after.
  if (IsHost() && !members_.empty()) {
    nextId_ = std::max(nextId_, 1 + std::ranges::max(members_, {}, &Member::id).id);
  }
  listener_.OnHostChanged(hostId_);
}

void EnetTransport::OnDisconnect(const ENetEvent& event) {
  ENetPeer* peer = event.peer;
  Forget(newcomers_, peer);
  std::erase(earlyLinks_, peer);
  earlyMessages_.erase(peer);
  if (peer == joinLink_) {
    joinLink_ = nullptr;
    return EndSession(SessionEnd::kConnectFailed);
  }
  if (Member* member = FindByLink(peer)) {
    member->link = nullptr;
    member->linked = false;
    DropMember(member->id);
  }
}

void EnetTransport::EndSession(SessionEnd why) {
  Close();
  listener_.OnSessionEnded(why);
}

bool EnetTransport::StartSearch(const TransportAddress& where) {
  StopSearch();
  if (!EnsureEnet()) return false;
  std::optional<ENetAddress> target = Resolve(where);
  if (!target) return false;
  searchEverywhere_ = target->host == ENET_HOST_ANY;
  if (searchEverywhere_) target->host = ENET_HOST_BROADCAST;
  searchSocket_ = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
  if (searchSocket_ == ENET_SOCKET_NULL) return false;
  enet_socket_set_option(searchSocket_, ENET_SOCKOPT_NONBLOCK, 1);
  enet_socket_set_option(searchSocket_, ENET_SOCKOPT_BROADCAST, 1);
  ENetAddress any{.host = ENET_HOST_ANY, .port = 0};
  if (enet_socket_bind(searchSocket_, &any) != 0) {
    StopSearch();
    return false;
  }
  searchTarget_ = *target;
  querySent_ = false;
  return true;
}

void EnetTransport::StopSearch() {
  if (searchSocket_ != ENET_SOCKET_NULL) enet_socket_destroy(searchSocket_);
  searchSocket_ = ENET_SOCKET_NULL;
}

// The whole network's broadcast needs a default route, so a search of the local network also asks
// each interface's own broadcast address; an interface may have come up since the last round. A
// host hears the query on one of its interfaces and answers the sender's own address, which lies
// on that interface's network. A send that has no way out is simply not made.
void EnetTransport::SendQueries() {
  const std::span<const std::uint8_t> magic = SearchQuery();
  ENetBuffer query{.data = const_cast<std::uint8_t*>(magic.data()), .dataLength = magic.size()};
  enet_socket_send(searchSocket_, &searchTarget_, &query, 1);
  if (!searchEverywhere_) return;
  for (const std::uint32_t broadcast : FindBroadcastAddresses()) {
    if (broadcast == ENET_HOST_BROADCAST) continue;
    const ENetAddress target{.host = broadcast, .port = searchTarget_.port};
    enet_socket_send(searchSocket_, &target, &query, 1);
  }
}

void EnetTransport::PollSearch() {
  if (searchSocket_ == ENET_SOCKET_NULL) return;
  const std::uint32_t now = enet_time_get();
  if (!querySent_ || now - lastQuery_ >= kQueryIntervalMs) {
    SendQueries();
    lastQuery_ = now;
    querySent_ = true;
  }
  std::array<std::uint8_t, 512> bytes{};
  for (int i = 0; i < 64 && searchSocket_ != ENET_SOCKET_NULL; ++i) {
    ENetAddress from{};
    ENetBuffer buffer{.data = bytes.data(), .dataLength = bytes.size()};
    const int length = enet_socket_receive(searchSocket_, &from, &buffer, 1);
    if (length <= 0) return;
    const std::optional<AdvertFrame> advert =
        ReadAdvert(std::span<const std::uint8_t>(bytes).first(static_cast<std::size_t>(length)));
    if (!advert) continue;
    listener_.OnHostFound({.instance = advert->instance,
                           .name = advert->name,
                           .maxPlayers = advert->maxPlayers,
                           .currentPlayers = advert->currentPlayers,
                           .address = {.host = AddressText(from), .port = from.port}});
  }
}

}  // namespace enet_link

std::unique_ptr<NetTransport> CreateNetTransport(TransportListener& listener) {
  return std::make_unique<enet_link::EnetTransport>(listener);
}

}  // namespace kv
