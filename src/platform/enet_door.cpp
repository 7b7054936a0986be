// The host's door: links that are not yet a member's are held to a few seconds and a few a
// machine, with a slot always free; what a member sends is handed on a share a pump; and the
// searches of the local network are answered, a few a machine.

#include <enet/enet.h>
#include <enet/time.h>

#include <algorithm>
#include <span>

#include "platform/enet_link.h"
#include "platform/transport_frames.h"

namespace kv::enet_link {

void Forget(std::vector<Stranger>& strangers, const ENetPeer* peer) {
  std::erase_if(strangers, [peer](const Stranger& stranger) { return stranger.peer == peer; });
}

namespace {

bool IsClosing(const ENetPeer& peer) {
  switch (peer.state) {
    case ENET_PEER_STATE_DISCONNECT_LATER:
    case ENET_PEER_STATE_DISCONNECTING:
    case ENET_PEER_STATE_ACKNOWLEDGING_DISCONNECT:
    case ENET_PEER_STATE_ZOMBIE: return true;
    default: return false;
  }
}

// Whether a datagram asks ENet for a new link; its header is read as ENet writes it.
bool IsConnectRequest(std::span<const std::uint8_t> datagram) {
  if (datagram.size() < 2) return false;
  const int header = datagram[0] << 8 | datagram[1];
  if ((header & ENET_PROTOCOL_MAXIMUM_PEER_ID) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
  if (header & ENET_PROTOCOL_HEADER_FLAG_COMPRESSED) return false;
  const std::size_t command = header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME ? 4 : 2;
  return datagram.size() > command &&
         (datagram[command] & ENET_PROTOCOL_COMMAND_MASK) == ENET_PROTOCOL_COMMAND_CONNECT;
}

}  // namespace

bool EnetTransport::SocketHasMore() const {
  enet_uint32 condition = ENET_SOCKET_WAIT_RECEIVE;
  return enet_socket_wait(host_->socket, &condition, 0) == 0 &&
         (condition & ENET_SOCKET_WAIT_RECEIVE) != 0;
}

bool EnetTransport::IsKnownLink(const ENetPeer* peer) const {
  return peer == joinLink_ || std::ranges::find(members_, peer, &Member::link) != members_.end() ||
         std::ranges::find(earlyLinks_, peer) != earlyLinks_.end();
}

bool EnetTransport::IsStranger(const ENetPeer& peer) const {
  return peer.state != ENET_PEER_STATE_DISCONNECTED && !IsKnownLink(&peer);
}

// Brings the list of strangers up to date with ENet's slots: a slot that has been freed or taken
// by a new link since is forgotten, and a link that is new and not a member's is noted.
void EnetTransport::NoteStrangers() {
  const auto gone = [this](const Stranger& stranger) {
    return !IsStranger(*stranger.peer) || stranger.peer->connectID != stranger.connectId;
  };
  std::erase_if(strangers_, gone);
  std::erase_if(newcomers_, gone);
  const enet_uint32 now = enet_time_get();
  for (std::size_t i = 0; i < host_->peerCount; ++i) {
    ENetPeer* peer = &host_->peers[i];
    if (!IsStranger(*peer)) continue;
    if (std::ranges::find(strangers_, peer, &Stranger::peer) != strangers_.end()) continue;
    strangers_.push_back({.peer = peer, .connectId = peer->connectID, .since = now});
  }
}

// Counted from ENet's slots as they are now, since it is asked for every request for a link that a
// flood brings: the address is compared first, as few slots share one.
int EnetTransport::StrangersAt(std::uint32_t ip) const {
  return static_cast<int>(std::count_if(
      host_->peers, host_->peers + host_->peerCount,
      [this, ip](const ENetPeer& peer) { return peer.address.host == ip && IsStranger(peer); }));
}

// The stranger's machine is not told: it learns of it only by its own time-out, and it may not
// knock again for a while.
void EnetTransport::CloseStranger(ENetPeer* peer) {
  const enet_uint32 now = enet_time_get();
  std::erase_if(cooling_, [now](const auto& entry) { return !ENET_TIME_LESS(now, entry.second); });
  if (cooling_.size() < kCoolingMachines) cooling_[peer->address.host] = now + kCoolingMs;
  Forget(strangers_, peer);
  Forget(newcomers_, peer);
  enet_peer_reset(peer);
}

void EnetTransport::LetSilentNewcomersGo() {
  const enet_uint32 now = enet_time_get();
  for (const Stranger& newcomer : std::vector(newcomers_)) {
    if (now - newcomer.since >= kIntroductionMs) CloseStranger(newcomer.peer);
  }
}

// Closes strangers until a slot is free: first those already closing, then the one that has held
// its slot longest.
void EnetTransport::KeepALinkFree() {
  NoteStrangers();
  const auto freeSlots = [this] {
    return static_cast<std::size_t>(std::count_if(
        host_->peers, host_->peers + host_->peerCount,
        [](const ENetPeer& peer) { return peer.state == ENET_PEER_STATE_DISCONNECTED; }));
  };
  while (freeSlots() < kFreeLinkSlots && !strangers_.empty()) {
    auto victim =
        std::ranges::find_if(strangers_, [](const Stranger& s) { return IsClosing(*s.peer); });
    if (victim == strangers_.end())
      victim = std::ranges::min_element(strangers_, {}, &Stranger::since);
    CloseStranger(victim->peer);
  }
}

// A member's message goes to the game at once while the member is within its share of the pump;
// beyond it, the message waits its turn behind the others.
void EnetTransport::TakeData(Member& member, std::span<const std::uint8_t> message) {
  const bool withinShare = member.backlog.empty() &&
                           member.messagesThisUpdate < kMaxMessagesPerPump &&
                           member.bytesThisUpdate + message.size() <= kMaxBytesPerPump;
  if (withinShare) {
    ++member.messagesThisUpdate;
    member.bytesThisUpdate += message.size();
    return listener_.OnMessage(member.id, message);
  }
  member.backlog.emplace_back(message.begin(), message.end());
  member.backlogBytes += message.size();
  if (member.backlogBytes >= kMaxBacklogBytes) backlogFull_ = true;
}

void EnetTransport::DeliverBacklog(Member& member, bool whole) {
  while (!member.backlog.empty()) {
    const std::size_t size = member.backlog.front().size();
    if (!whole && (member.messagesThisUpdate >= kMaxMessagesPerPump ||
                   member.bytesThisUpdate + size > kMaxBytesPerPump)) {
      return;
    }
    const std::vector<std::uint8_t> message = std::move(member.backlog.front());
    member.backlog.pop_front();
    member.backlogBytes -= size;
    ++member.messagesThisUpdate;
    member.bytesThisUpdate += size;
    listener_.OnMessage(member.id, message);
  }
}

// A new pump: each member's share starts again, and what waited from the last goes first.
void EnetTransport::DeliverBacklogs() {
  for (Member& member : members_) {
    member.messagesThisUpdate = 0;
    member.bytesThisUpdate = 0;
  }
  for (std::size_t i = 0; i < members_.size(); ++i) DeliverBacklog(members_[i], false);
  backlogFull_ = std::ranges::any_of(
      members_, [](const Member& member) { return member.backlogBytes >= kMaxBacklogBytes; });
}

// A search is answered, a few times in a window for each address; a request for a new link from a
// machine that already holds its share of strangers' slots is not let through.
int EnetTransport::Intercept() {
  const std::span<const std::uint8_t> datagram(host_->receivedData, host_->receivedDataLength);
  const std::uint32_t from = host_->receivedAddress.host;
  if (IsConnectRequest(datagram)) {
    const auto cooling = cooling_.find(from);
    if (cooling != cooling_.end() && ENET_TIME_LESS(enet_time_get(), cooling->second)) return 1;
    return StrangersAt(from) >= kStrangersPerMachine ? 1 : 0;
  }
  return IsSearchQuery(datagram) ? AnswerQuery() : 0;
}

int EnetTransport::AnswerQuery() {
  if (!IsHost() || !open_) return 1;
  const std::uint32_t from = host_->receivedAddress.host;
  const enet_uint32 now = enet_time_get();
  if (now - answerWindow_ >= kAnswerWindowMs) {
    answered_.clear();
    answerWindow_ = now;
  }
  if (!answered_.contains(from) && answered_.size() >= kAnsweredMachines) return 1;
  if (++answered_[from] > kAnswersPerMachine) return 1;
  std::vector<std::uint8_t> advert =
      WriteAdvert({.instance = instance_,
                   .maxPlayers = maxPlayers_,
                   .currentPlayers = static_cast<int>(members_.size() + 1),
                   .name = sessionName_});
  ENetBuffer buffer{.data = advert.data(), .dataLength = advert.size()};
  enet_socket_send(host_->socket, &host_->receivedAddress, &buffer, 1);
  return 1;
}

}  // namespace kv::enet_link
