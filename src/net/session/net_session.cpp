/*
 * Puts one NetPeer, or none, behind a single set of calls for hosting, searching, sending and
 * pumping. Without a peer a local-only session runs each sent message here at once; with one,
 * messages are queued on the peer and travel in its pumps. InitNetSession chooses between the two.
 * Closing a peer leaves the session neither local-only nor connected, so hosting and connecting
 * then fail until InitNetSession runs again.
 */
#include "net/session/net_session.h"

#include <algorithm>
#include <utility>

#include "core/component.h"
#include "core/safe_point.h"
#include "net/dispatch.h"

namespace kv {

NetSession& TheNetSession() {
  if (!Component<NetSession>::Exists()) Component<NetSession>::Create();
  return Component<NetSession>::Get();
}

// A send before any session exists creates a local-only one, so the message is handled before this
// returns.
void SendMessageBytes(ByteSpan message, Delivery delivery, SendOptions options) {
  TheNetSession().Send(message, delivery, options);
}

NetSession::NetSession() { InitNetSession(); }

void NetSession::InitNetSession(std::unique_ptr<NetPeer> peer) {
  // ClosePeer must see the old peer and state, so the state is cleared after it. That drops the
  // host list too, while the local name and the pump count stay, for this may run inside a pump
  // that has yet to count down.
  ClosePeer();
  state_ = {};
  peer_ = std::move(peer);
  if (peer_) {
    peer_->SetLocalName(localName_);
  } else {
    state_.localOnly = true;
    state_.seats.push_back({.player = GetLocalPlayerId()});
  }
}

// A handler may ask for this from inside the peer's own pump.
void NetSession::ClosePeer() {
  state_.resetPending = false;
  // A local-only session returns here and so keeps its one seat.
  if (!peer_) return;
  peer_->CancelEnumeration();
  DestroyAtSafePoint(std::move(peer_));
  state_.seats.clear();
}

void NetSession::SetLocalPlayerName(std::string_view name) {
  localName_ = name;
  if (peer_) peer_->SetLocalName(name);
}

bool NetSession::HostNetSession(std::string_view sessionName, int maxPlayers) {
  state_.connecting = true;
  // Cleared before the peer is called, since the peer may report an end from within that very
  // call.
  state_.ended.reset();
  return peer_ ? peer_->Host(sessionName, maxPlayers) : state_.localOnly;
}

bool NetSession::ConnectToHost(const SessionInstanceId& instance) {
  if (!peer_) return state_.localOnly;
  const auto listed = std::ranges::find(state_.hostList, instance, &HostListEntry::instance);
  if (listed == state_.hostList.end()) return false;
  const HostListEntry host = *listed;  // The list may grow while the peer connects.
  state_.ended.reset();
  if (!peer_->Connect(host)) return false;
  state_.connecting = true;
  return true;
}

// The old list goes even when no search can start. The callback holds this session, which is why
// ClosePeer cancels the search before it gives the peer away.
bool NetSession::SearchHosts(std::string_view address, HostFound found) {
  state_.hostList.clear();
  return peer_ && peer_->EnumerateHosts(
                      address, [this, found = std::move(found)](const HostListEntry& host) {
                        found(host, ListHost(host));
                      });
}

// True when the host was listed already.
bool NetSession::ListHost(const HostListEntry& host) {
  const auto listed = std::ranges::find(state_.hostList, host.instance, &HostListEntry::instance);
  if (listed != state_.hostList.end()) {
    *listed = host;
    return true;
  }
  // A host beyond the 64th still reaches the callback but is not kept, so ConnectToHost will not
  // find it.
  if (state_.hostList.size() < kMaxListedHosts) state_.hostList.push_back(host);
  return false;
}

void NetSession::CancelHostSearch() {
  if (peer_) peer_->CancelEnumeration();
}

std::optional<std::string> NetSession::GetLocalAddresses() const {
  return peer_ ? peer_->GetLocalAddress() : std::nullopt;
}

void NetSession::PumpNetSession(bool force) {
  const bool outermost = activePumps_ == 0;
  if (!outermost && !force) return;

  // A pending reset skips the pump and drops what is queued, whereas a leave is looked at only
  // after the pump. A forced inner pump does neither, as the outer one is still using the peer.
  const bool closed = outermost && state_.resetPending;
  if (peer_ && !closed) {
    ++activePumps_;
    peer_->PumpNetPeer();
    --activePumps_;
  }
  if (outermost && (std::exchange(state_.leaveRequested, false) || state_.resetPending))
    ClosePeer();
}

void NetSession::Send(ByteSpan message, Delivery delivery, SendOptions options) {
  const PeerId self = GetLocalPlayerId();
  if (state_.localOnly) return ReceiveSessionMessage(message, self);

  // On the host, a message for kHostPeer stays here and runs even when runHere is false.
  const bool onlyHere = options.to == kHostPeer ? IsHost() : options.to == self;
  if (peer_ && !onlyHere && peer_->PlayerCount() > 1) {
    PeerId to = options.to == kHostPeer ? peer_->HostId() : options.to;
    // A target that the peer does not know, such as one that has just left, turns the message into
    // one for every peer.
    if (to != kEveryPeer && !peer_->PlayerName(to)) to = kEveryPeer;
    peer_->QueueNetMessage(message, to, delivery);
    // An urgent message leaves before its own handler can send anything else.
    if (delivery == Delivery::kUrgent) peer_->PumpNetPeer();
  }
  if (onlyHere || options.runHere) ReceiveSessionMessage(message, self);
  // Checked again, because the handler just run may have closed the peer.
  if (peer_) peer_->PumpNetPeer();
}

}  // namespace kv
