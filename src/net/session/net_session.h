// The game's view of who it plays with. Skirmishes, tutorials and campaigns use a local-only
// session, in which this machine is the host and the only player.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/stored_record.h"
#include "data/players.h"
#include "net/send.h"
#include "net/session/net_peer.h"

namespace kv {

struct PlayerOrderListMessage;
struct PlayerOrderRequest;

class NetSession {
 public:
  static constexpr std::size_t kMaxListedHosts = 64;
  using HostFound = std::function<void(const HostListEntry& host, bool alreadyListed)>;

  NetSession();

  // Leaves any earlier session. Without a peer the new one is local-only.
  void InitNetSession(std::unique_ptr<NetPeer> peer = nullptr);
  void SetLocalPlayerName(std::string_view name);

  // Both succeed at once in a local-only session. Otherwise a position follows a few pumps later.
  [[nodiscard]] bool HostNetSession(std::string_view sessionName, int maxPlayers);
  [[nodiscard]] bool ConnectToHost(const SessionInstanceId& instance);
  // A host offers as many places as its game has; nobody already in is turned out.
  void SetMaxPlayers(int maxPlayers) {
    if (peer_ && IsHost()) peer_->SetMaxPlayers(maxPlayers);
  }

  [[nodiscard]] bool SearchHosts(std::string_view address, HostFound found);
  void CancelHostSearch();
  std::optional<std::string> GetLocalAddresses() const;
  // 0 while this machine neither hosts nor has joined.
  std::uint16_t GetListeningPort() const { return peer_ ? peer_->ListeningPort() : 0; }

  // Both close the peer in the next outermost pump; a leave first lets the queue go out.
  void RequestLeaveSession() { state_.leaveRequested = true; }
  void ScheduleNetPeerReset() { state_.resetPending = true; }

  // Sends what is queued and runs what has arrived. Inside a pump it does so only when forced.
  void PumpNetSession(bool force = false);
  // What SendGameMessage comes down to.
  void Send(ByteSpan message, Delivery delivery, SendOptions options);

  // From now on nobody can join, and small messages travel in bundles.
  void MarkGameInProgress() { state_.inGame = true; }
  bool IsGameInProgress() const { return state_.inGame; }
  bool IsConnecting() const { return state_.connecting; }
  bool IsLocalOnlyPeer() const { return state_.localOnly; }
  bool IsHost() const { return peer_ ? peer_->IsPeerHost() : state_.localOnly; }

  PeerId GetLocalPlayerId() const { return peer_ ? peer_->LocalId() : kHostPeer; }
  PeerId GetHostId() const { return peer_ ? peer_->HostId() : kHostPeer; }
  // The machines that the peer knows; some may have no position yet.
  int GetPlayerCount() const { return peer_ ? peer_->PlayerCount() : GetSlotCount(); }

  // Positions. When a machine leaves, those behind it move up.
  int GetSlotCount() const { return static_cast<int>(state_.seats.size()); }
  std::optional<int> GetPositionOf(PeerId player) const;
  std::optional<int> GetLocalPlayerSlot() const { return GetPositionOf(GetLocalPlayerId()); }
  std::optional<int> GetHostPosition() const { return GetPositionOf(GetHostId()); }
  std::optional<PeerId> GetPlayerIdAtPosition(int position) const;
  std::string GetPlayerName(int position) const;

  // Which side each position plays. The set-up says so when the game starts.
  void SetSideAtPosition(int position, PlayerId side);
  PlayerId GetSideAtPosition(int position) const;
  std::optional<int> GetPositionOfSide(PlayerId side) const;

  // For the peer. It still knows a destroyed player's name during the call.
  void HandlePlayerCreated(PeerId player);
  void HandlePlayerDestroyed(PeerId player);
  void HandleHostMigrated();
  // The host could not be reached, turned this machine away, or is gone with everyone else.
  void HandleSessionEnded(SessionEnd why);
  // Why the last host or connect came to nothing; none while it may still succeed.
  std::optional<SessionEnd> GetSessionEnd() const { return state_.ended; }

  // For the dispatcher.
  void ApplyPlayerOrderList(const PlayerOrderListMessage& list);
  void SendPlayerOrderList(const PlayerOrderRequest& request);

 private:
  struct Seat {
    PeerId player = kEveryPeer;
    PlayerId side = kNoPlayer;
  };

  struct State {
    bool localOnly = false;
    bool inGame = false;
    bool connecting = false;
    bool leaveRequested = false;
    bool resetPending = false;
    std::optional<SessionEnd> ended;
    std::vector<Seat> seats;
    std::vector<HostListEntry> hostList;  // What the last search found.
  };

  bool HasSeat(int position) const { return position >= 0 && position < GetSlotCount(); }
  PlayerOrderListMessage MakePlayerOrderList() const;
  bool ListHost(const HostListEntry& host);
  void ClosePeer();

  std::unique_ptr<NetPeer> peer_;
  State state_;
  std::string localName_;
  int activePumps_ = 0;
};

// Made on first use, as a local-only session.
NetSession& TheNetSession();

}  // namespace kv
