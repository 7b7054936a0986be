// The transport on ENet. One ENet host per machine both listens and makes the links to the
// others. A newcomer connects to the host, says its name, and gets its number and the list of
// members; it then links to each member itself. Only the host lets newcomers in, and only the
// host's word changes who is in the session, except that a link that breaks means its member left.

#include <enet/enet.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include "platform/net_transport.h"
#include "platform/wire_frame.h"

namespace kv {
namespace {

// What the first byte of every packet on a link says.
enum class Frame : std::uint8_t {
  kData = 1,          // A game message.
  kHello = 2,         // Newcomer to host: its name.
  kWelcome = 3,       // Host to newcomer: its number, the host's and the members.
  kMemberJoined = 4,  // Host to members.
  kMemberLeft = 5,    // Host to members.
  kRefused = 6,       // Host to newcomer, with the reason.
};

// The connect data of a link says who opens it; a newcomer says nobody.
constexpr std::uint32_t kNewcomer = 0;

constexpr std::array<std::uint8_t, 8> kQueryMagic = {'K', 'V', '3', 'Q', 'L', 'A', 'N', '1'};
constexpr std::array<std::uint8_t, 8> kAdvertMagic = {'K', 'V', '3', 'A', 'L', 'A', 'N', '1'};

constexpr std::size_t kLinkSlots = kMaxTransportMembers + 4;  // Room to turn late-comers away.
constexpr int kQueryIntervalMs = 1000;
// A silent link counts as broken after this long.
constexpr enet_uint32 kTimeoutMinimumMs = 2000;
constexpr enet_uint32 kTimeoutMaximumMs = 6000;
// Rubbish of any size is refused before ENet gathers it.
constexpr std::size_t kMaxPacketBytes = 4096;
constexpr std::size_t kMaxWaitingBytes = 64 * 1024;
// Messages for a member whose link is still being made.
constexpr std::size_t kMaxWaitingMessages = 512;
// How long a machine that leaves waits for the others to take what it sent last.
constexpr enet_uint32 kLeaveGraceMs = 1000;

bool EnsureEnet() {
  static const bool ready = enet_initialize() == 0;
  return ready;
}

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

bool SameAddress(const ENetAddress& a, const ENetAddress& b) {
  return a.host == b.host && a.port == b.port;
}

std::string Bounded(std::string_view name) {
  std::string bounded(name.substr(0, kMaxMemberName));
  std::erase(bounded, '\0');
  return bounded;
}

struct Member {
  MemberId id = kNoMember;
  std::string name;
  ENetAddress address{};
  ENetPeer* link = nullptr;
  bool linked = false;
  std::deque<std::pair<std::vector<std::uint8_t>, TransportDelivery>> waiting;
};

class EnetTransport;

// ENet's host has no room for a pointer of ours, and its intercept hook gets only the host.
std::vector<std::pair<ENetHost*, EnetTransport*>>& Registry() {
  static std::vector<std::pair<ENetHost*, EnetTransport*>> registry;
  return registry;
}

class EnetTransport final : public NetTransport {
 public:
  explicit EnetTransport(TransportListener& listener) : listener_(listener) {}
  ~EnetTransport() override {
    Close();
    StopSearch();
  }

  bool Host(std::string_view sessionName, int maxPlayers, const TransportAddress& bindTo) override;
  bool Connect(const TransportAddress& host, std::string_view bindHost) override;
  void Close() override;
  bool StartSearch(const TransportAddress& where) override;
  void StopSearch() override;
  void SetLocalName(std::string_view name) override { name_ = Bounded(name); }
  void SetOpenToSearches(bool open) override { open_ = open; }
  bool Send(MemberId to, std::span<const std::uint8_t> message,
            TransportDelivery delivery) override;
  void Pump(int waitMs) override;
  MemberId LocalId() const override { return localId_; }
  MemberId HostId() const override { return hostId_; }
  std::uint16_t LocalPort() const override { return host_ ? host_->address.port : 0; }

  int AnswerQuery();

 private:
  enum class Role { kIdle, kJoining, kMember };

  bool OpenHost(const TransportAddress& bindTo);
  void LetLastMessagesGo();
  Member* FindMember(MemberId id);
  Member* FindByLink(const ENetPeer* peer);
  void SendFrame(ENetPeer* peer, const std::vector<std::uint8_t>& frame, bool reliable);
  void SendData(Member& member, std::span<const std::uint8_t> message, TransportDelivery delivery);

  void OnConnect(const ENetEvent& event);
  void OnReceive(const ENetEvent& event);
  void OnDisconnect(const ENetEvent& event);
  void AdmitNewcomer(ENetPeer* peer, std::span<const std::uint8_t> hello);
  void TakeWelcome(std::span<const std::uint8_t> welcome);
  void TakeMemberJoined(std::span<const std::uint8_t> frame);
  void Refuse(ENetPeer* peer, SessionEnd why);
  void MarkLinked(Member& member, ENetPeer* link);
  void AddMember(Member member);
  void DropMember(MemberId id);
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
  std::vector<ENetPeer*> newcomers_;   // Connected to this host, name not yet given.
  std::vector<ENetPeer*> earlyLinks_;  // From members that the host has not yet announced.
  // What those members have sent already, for once the host has announced them.
  std::map<ENetPeer*, std::deque<std::vector<std::uint8_t>>> earlyMessages_;
  std::vector<Member> members_;  // The others.
  std::deque<std::function<void()>> reports_;

  ENetSocket searchSocket_ = ENET_SOCKET_NULL;
  ENetAddress searchTarget_{};
  bool searchEverywhere_ = false;
  std::uint32_t lastQuery_ = 0;
  bool querySent_ = false;
};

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

int InterceptQuery(ENetHost* host, ENetEvent*) {
  if (LoseDatagram()) return 1;
  for (auto& [enetHost, transport] : Registry()) {
    if (enetHost == host) return transport->AnswerQuery();
  }
  return 0;
}

}  // namespace

void SetIncomingDatagramLoss(int percent) { Loss().percent = std::clamp(percent, 0, 100); }

namespace {

bool EnetTransport::OpenHost(const TransportAddress& bindTo) {
  Close();
  if (!EnsureEnet()) return false;
  std::optional<ENetAddress> address = Resolve(bindTo);
  if (!address) return false;
  host_ = enet_host_create(&*address, kLinkSlots, 1, 0, 0);
  if (!host_) return false;
  host_->maximumPacketSize = kMaxPacketBytes;
  host_->maximumWaitingData = kMaxWaitingBytes;
  host_->intercept = InterceptQuery;
  Registry().emplace_back(host_, this);
  return true;
}

bool EnetTransport::Host(std::string_view sessionName, int maxPlayers,
                         const TransportAddress& bindTo) {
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
  if (host_) {
    LetLastMessagesGo();
    for (std::size_t i = 0; i < host_->peerCount; ++i) {
      ENetPeer& peer = host_->peers[i];
      if (peer.state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(&peer, 0);
    }
    std::erase_if(Registry(), [this](const auto& entry) { return entry.second == this; });
    enet_host_destroy(host_);
    host_ = nullptr;
  }
  role_ = Role::kIdle;
  localId_ = hostId_ = kNoMember;
  nextId_ = 2;
  joinLink_ = nullptr;
  newcomers_.clear();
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
  WireWriter frame;
  frame.Byte(static_cast<std::uint8_t>(Frame::kData)).Raw(message);
  SendFrame(member.link, frame.bytes, delivery == TransportDelivery::kGuaranteed);
}

bool EnetTransport::Send(MemberId to, std::span<const std::uint8_t> message,
                         TransportDelivery delivery) {
  if (message.size() > kMaxTransportMessage || role_ != Role::kMember) return false;
  for (Member& member : members_) {
    if (to == kNoMember || member.id == to) SendData(member, message, delivery);
  }
  return true;
}

void EnetTransport::Pump(int waitMs) {
  while (!reports_.empty()) {
    const std::function<void()> report = std::move(reports_.front());
    reports_.pop_front();
    report();
  }
  PollSearch();
  if (!host_) return;
  ENetEvent event;
  int result = enet_host_service(host_, &event, static_cast<enet_uint32>(std::max(waitMs, 0)));
  while (result > 0 && host_) {
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT: OnConnect(event); break;
      case ENET_EVENT_TYPE_RECEIVE:
        OnReceive(event);
        enet_packet_destroy(event.packet);
        break;
      case ENET_EVENT_TYPE_DISCONNECT: OnDisconnect(event); break;
      case ENET_EVENT_TYPE_NONE: break;
    }
    result = host_ ? enet_host_check_events(host_, &event) : 0;
  }
  if (host_) enet_host_flush(host_);
}

void EnetTransport::OnConnect(const ENetEvent& event) {
  ENetPeer* peer = event.peer;
  enet_peer_timeout(peer, 0, kTimeoutMinimumMs, kTimeoutMaximumMs);
  if (peer == joinLink_) {
    WireWriter hello;
    hello.Byte(static_cast<std::uint8_t>(Frame::kHello)).Text(name_);
    SendFrame(peer, hello.bytes, true);
    return;
  }
  // A link that this machine opened to a member.
  if (Member* member = FindByLink(peer)) return MarkLinked(*member, peer);
  if (event.data == kNewcomer) {
    const bool room = static_cast<int>(members_.size() + newcomers_.size()) + 1 < maxPlayers_;
    if (!IsHost()) return Refuse(peer, SessionEnd::kRefused);
    if (!room) return Refuse(peer, SessionEnd::kFull);
    newcomers_.push_back(peer);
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
  WireWriter frame;
  frame.Byte(static_cast<std::uint8_t>(Frame::kRefused)).Byte(static_cast<std::uint8_t>(why));
  SendFrame(peer, frame.bytes, true);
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
      const bool full = !body.empty() && body[0] == static_cast<std::uint8_t>(SessionEnd::kFull);
      return EndSession(full ? SessionEnd::kFull : SessionEnd::kRefused);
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
  if (std::ranges::find(newcomers_, event.peer) != newcomers_.end()) {
    if (frame == Frame::kHello) AdmitNewcomer(event.peer, body);
    return;
  }
  Member* member = FindByLink(event.peer);
  if (!member || !member->linked) return;
  const MemberId sender = member->id;
  if (frame == Frame::kData) {
    if (!body.empty() && body.size() <= kMaxTransportMessage) listener_.OnMessage(sender, body);
    return;
  }
  // Only the host says who is in the session.
  if (sender != hostId_) return;
  if (frame == Frame::kMemberJoined) return TakeMemberJoined(body);
  if (frame == Frame::kMemberLeft) {
    WireReader reader(body);
    const std::optional<std::uint32_t> left = reader.U32();
    if (left && *left != localId_) DropMember(*left);
  }
}

void EnetTransport::AdmitNewcomer(ENetPeer* peer, std::span<const std::uint8_t> hello) {
  std::erase(newcomers_, peer);
  WireReader reader(hello);
  const std::optional<std::string> name = reader.Text(kMaxMemberName);
  if (!name) return Refuse(peer, SessionEnd::kRefused);

  const MemberId id = nextId_++;
  WireWriter welcome;
  welcome.Byte(static_cast<std::uint8_t>(Frame::kWelcome)).U32(id).U32(localId_);
  welcome.Text(name_).Raw(instance_).Byte(static_cast<std::uint8_t>(members_.size()));
  WireWriter joined;
  joined.Byte(static_cast<std::uint8_t>(Frame::kMemberJoined));
  joined.U32(id).Text(*name).U32(peer->address.host).U16(peer->address.port);
  for (Member& member : members_) {
    welcome.U32(member.id).Text(member.name).U32(member.address.host).U16(member.address.port);
    if (member.linked) SendFrame(member.link, joined.bytes, true);
  }
  SendFrame(peer, welcome.bytes, true);
  AddMember({.id = id, .name = *name, .address = peer->address, .link = peer, .linked = true});
}

void EnetTransport::TakeWelcome(std::span<const std::uint8_t> welcome) {
  WireReader reader(welcome);
  const std::optional<std::uint32_t> self = reader.U32();
  const std::optional<std::uint32_t> host = reader.U32();
  const std::optional<std::string> hostName = reader.Text(kMaxMemberName);
  const std::optional<std::span<const std::uint8_t>> instance = reader.Take(instance_.size());
  const std::optional<std::uint8_t> count = reader.Byte();
  if (!self || !host || !hostName || !instance || !count || *count >= kMaxTransportMembers ||
      *self == kNoMember || *host == kNoMember || *self == *host) {
    return;
  }
  std::vector<Member> others;
  for (int i = 0; i < *count; ++i) {
    Member member;
    const std::optional<std::uint32_t> id = reader.U32();
    const std::optional<std::string> name = reader.Text(kMaxMemberName);
    const std::optional<std::uint32_t> ip = reader.U32();
    const std::optional<std::uint16_t> port = reader.U16();
    if (!id || !name || !ip || !port || *id == kNoMember || *id == *self || *id == *host) return;
    others.push_back({.id = *id, .name = *name, .address = {.host = *ip, .port = *port}});
  }
  std::ranges::copy(*instance, instance_.begin());
  localId_ = *self;
  hostId_ = *host;
  role_ = Role::kMember;
  listener_.OnMemberJoined(localId_, name_);
  ENetPeer* hostLink = std::exchange(joinLink_, nullptr);
  AddMember({.id = *host,
             .name = *hostName,
             .address = hostLink->address,
             .link = hostLink,
             .linked = true});
  for (Member& member : others) {
    member.link = enet_host_connect(host_, &member.address, 1, localId_);
    if (member.link) AddMember(std::move(member));
  }
}

void EnetTransport::TakeMemberJoined(std::span<const std::uint8_t> frame) {
  WireReader reader(frame);
  const std::optional<std::uint32_t> id = reader.U32();
  const std::optional<std::string> name = reader.Text(kMaxMemberName);
  const std::optional<std::uint32_t> ip = reader.U32();
  const std::optional<std::uint16_t> port = reader.U16();
  if (!id || !name || !ip || !port || *id == kNoMember || *id == localId_ || FindMember(*id) ||
      members_.size() + 1 >= kMaxTransportMembers) {
    return;
  }
  Member member{.id = *id, .name = *name, .address = {.host = *ip, .port = *port}};
  const auto early = std::ranges::find_if(earlyLinks_, [&](ENetPeer* peer) {
    return reinterpret_cast<std::uintptr_t>(peer->data) == *id &&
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
  for (const std::vector<std::uint8_t>& message : waited.mapped())
    listener_.OnMessage(*id, message);
}

void EnetTransport::AddMember(Member member) {
  const MemberId id = member.id;
  const std::string name = member.name;
  members_.push_back(std::move(member));
  listener_.OnMemberJoined(id, name);
}

void EnetTransport::DropMember(MemberId id) {
  Member* member = FindMember(id);
  if (!member) return;
  if (member->link) enet_peer_disconnect_later(member->link, 0);
  std::erase_if(members_, [id](const Member& m) { return m.id == id; });
  if (IsHost()) {
    WireWriter left;
    left.Byte(static_cast<std::uint8_t>(Frame::kMemberLeft)).U32(id);
    for (Member& other : members_) {
      if (other.linked) SendFrame(other.link, left.bytes, true);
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
  std::erase(newcomers_, peer);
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

int EnetTransport::AnswerQuery() {
  const std::span<const std::uint8_t> query(host_->receivedData, host_->receivedDataLength);
  if (query.size() != kQueryMagic.size() || !std::ranges::equal(query, kQueryMagic)) return 0;
  if (!IsHost() || !open_) return 1;
  WireWriter advert;
  advert.Raw(kAdvertMagic).Raw(instance_).Byte(static_cast<std::uint8_t>(maxPlayers_));
  advert.Byte(static_cast<std::uint8_t>(members_.size() + 1)).Text(sessionName_);
  ENetBuffer buffer{.data = advert.bytes.data(), .dataLength = advert.bytes.size()};
  enet_socket_send(host_->socket, &host_->receivedAddress, &buffer, 1);
  return 1;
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
  ENetBuffer query{.data = const_cast<std::uint8_t*>(kQueryMagic.data()),
                   .dataLength = kQueryMagic.size()};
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
    WireReader reader(std::span<const std::uint8_t>(bytes).first(static_cast<std::size_t>(length)));
    const std::optional<std::span<const std::uint8_t>> magic = reader.Take(kAdvertMagic.size());
    if (!magic || !std::ranges::equal(*magic, kAdvertMagic)) continue;
    SessionAdvert advert;
    const std::optional<std::span<const std::uint8_t>> instance = reader.Take(16);
    const std::optional<std::uint8_t> maxPlayers = reader.Byte();
    const std::optional<std::uint8_t> current = reader.Byte();
    const std::optional<std::string> name = reader.Text(kMaxMemberName);
    if (!instance || !maxPlayers || !current || !name) continue;
    std::ranges::copy(*instance, advert.instance.begin());
    advert.maxPlayers = std::min<int>(*maxPlayers, kMaxTransportMembers);
    advert.currentPlayers = std::min<int>(*current, kMaxTransportMembers);
    advert.name = *name;
    advert.address = {.host = AddressText(from), .port = from.port};
    listener_.OnHostFound(advert);
  }
}

}  // namespace

std::unique_ptr<NetTransport> CreateNetTransport(TransportListener& listener) {
  return std::make_unique<EnetTransport>(listener);
}

}  // namespace kv
