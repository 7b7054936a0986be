// This machine's end of a network session: the others that it knows, and the way to them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/stored_record.h"
#include "net/message_id.h"
#include "net/peer_id.h"
#include "platform/net_transport.h"

namespace kv {

using SessionInstanceId = std::array<std::uint8_t, 16>;

// A game that a search has found.
struct HostListEntry {
  SessionInstanceId instance{};
  std::string address;
  std::string name;
  int maxPlayers = 0;
  int currentPlayers = 0;
};

// A peer reports only from within its own operations, on the main thread: packets to
// ReceiveSessionMessage, and machines that come and go, itself included, to the session.
class NetPeer {
 public:
  virtual ~NetPeer() = default;

  [[nodiscard]] virtual bool Host(std::string_view sessionName, int maxPlayers) = 0;
  [[nodiscard]] virtual bool Connect(const HostListEntry& host) = 0;

  // Goes on until it is cancelled. Without an address it searches the local network.
  [[nodiscard]] virtual bool EnumerateHosts(std::string_view address,
                                            std::function<void(const HostListEntry&)> found) = 0;
  virtual void CancelEnumeration() = 0;

  virtual void SetLocalName(std::string_view name) = 0;
  // The room of a hosted session: what searchers are told, and how many are let in.
  virtual void SetMaxPlayers(int maxPlayers) = 0;
  virtual std::optional<std::string> GetLocalAddress() const = 0;
  // The port that this machine listens on once it hosts or has joined; 0 before.
  virtual std::uint16_t ListeningPort() const { return 0; }

  virtual bool IsPeerHost() const = 0;
  virtual PeerId LocalId() const = 0;
  virtual PeerId HostId() const = 0;
  virtual int PlayerCount() const = 0;
  // Nothing for a machine that is not in the session.
  virtual std::optional<std::string> PlayerName(PeerId player) const = 0;

  // To one other machine, or to every other. It leaves with the next pump.
  virtual void QueueNetMessage(ByteSpan message, PeerId to, Delivery delivery) = 0;
  virtual void PumpNetPeer() = 0;
};

// Where a peer listens. The game uses the defaults; tests use loopback and a free port.
struct NetPeerSettings {
  std::uint16_t port = kGamePort;
  std::string bindHost;
};

// A peer on TCP/IP.
std::unique_ptr<NetPeer> CreateNetPeer(const NetPeerSettings& settings = {});

// "host" or "host:port"; the game's port is left out.
std::optional<TransportAddress> ParsePeerAddress(std::string_view text);
std::string FormatPeerAddress(const TransportAddress& address);

}  // namespace kv
