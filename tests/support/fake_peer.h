// A network that a test plays by hand: it records what leaves, and the test says what arrives.
#pragma once

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

#include "core/enums.h"
#include "net/send.h"
#include "net/session/net_peer.h"

namespace kv {

class FakePeer final : public NetPeer {
 public:
  struct Packet {
    Bytes bytes;
    PeerId to;
    Delivery delivery;
  };

  PeerId self{};
  PeerId host{};
  std::vector<PeerId> players;
  std::vector<Packet> sent;
  std::function<void(const HostListEntry&)> hostFound;
  std::function<void()> duringPump;
  int pumps = 0;
  int room = 0;  // What the host last said its session has room for.

  // The messages of one kind that have left, in order.
  template <GameMessage Message>
  std::vector<Message> Sent() const {
    std::vector<Message> messages;
    for (const Packet& packet : sent) {
      ByteReader reader(packet.bytes);
      MessageId id{};
      Message message;
      if (reader.Read(id) && id == Message::kId && reader.Read(message)) {
        messages.push_back(message);
      }
    }
    return messages;
  }

  bool Host(std::string_view, int) override { return true; }
  bool Connect(const HostListEntry&) override { return true; }
  bool EnumerateHosts(std::string_view, std::function<void(const HostListEntry&)> found) override {
    hostFound = std::move(found);
    return true;
  }
  void CancelEnumeration() override { hostFound = nullptr; }
  void SetLocalName(std::string_view) override {}
  void SetMaxPlayers(int maxPlayers) override { room = maxPlayers; }
  std::optional<std::string> GetLocalAddress() const override { return std::nullopt; }
  bool IsPeerHost() const override { return self == host; }
  PeerId LocalId() const override { return self; }
  PeerId HostId() const override { return host; }
  int PlayerCount() const override { return static_cast<int>(players.size()); }
  std::optional<std::string> PlayerName(PeerId player) const override {
    if (std::ranges::find(players, player) == players.end()) return std::nullopt;
    return "Player " + std::to_string(ToIndex(player));
  }
  void QueueNetMessage(ByteSpan message, PeerId to, Delivery delivery) override {
    sent.push_back({Bytes(message.begin(), message.end()), to, delivery});
  }
  void PumpNetPeer() override {
    ++pumps;
    if (duringPump) std::exchange(duringPump, nullptr)();
  }
};

// Three machines, in the order of their positions, which play sides 0, 1 and 2.
inline constexpr PeerId kHostMachine{10};
inline constexpr PeerId kSecondMachine{11};
inline constexpr PeerId kThirdMachine{12};

// Makes this machine one of the three while it lives.
class FakeNetwork {
 public:
  explicit FakeNetwork(PeerId self);
  FakeNetwork(const FakeNetwork&) = delete;
  ~FakeNetwork();

  FakePeer& Peer() { return *peer_; }

 private:
  FakePeer* peer_;
};

}  // namespace kv
