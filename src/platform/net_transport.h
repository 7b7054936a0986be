// Datagrams between the machines of one game, over UDP. Every machine keeps a link to every other,
// so that the game can go on when its host leaves: the oldest machine left then becomes the host.
// Every report comes from inside Pump. While the game is too busy to pump, a thread of the
// transport's own answers the network in its place, so that the links hold; it reports nothing.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

inline constexpr std::uint16_t kGamePort = 23975;
inline constexpr int kMaxTransportMembers = 6;
// A longer message is refused when sent and dropped when received.
inline constexpr std::size_t kMaxTransportMessage = 1024;
// What one member may hand to the game in one pump, so that a flood from one machine neither
// stalls the game nor starves the others; the rest of it waits, in order, for the next pumps.
inline constexpr int kMaxMessagesPerPump = 256;
inline constexpr std::size_t kMaxBytesPerPump = 64 * 1024;
// Names are cut to this many bytes.
inline constexpr std::size_t kMaxMemberName = 127;

// A machine of the session. Zero is nobody; the host numbers the others from 2 in the order in
// which they joined, so the lowest number is always the one that has been there longest.
using MemberId = std::uint32_t;
inline constexpr MemberId kNoMember = 0;

using SessionInstance = std::array<std::uint8_t, 16>;

struct TransportAddress {
  std::string host;  // A name or dotted address; empty for every address of this machine.
  std::uint16_t port = kGamePort;
};

// A game that answered a search.
struct SessionAdvert {
  SessionInstance instance{};
  std::string name;
  int maxPlayers = 0;
  int currentPlayers = 0;
  TransportAddress address;  // Where to connect.
};

enum class TransportDelivery { kMayBeLost, kGuaranteed };

// Why a machine is no longer in touch with the session.
enum class SessionEnd { kConnectFailed, kRefused, kFull, kClosed };

class TransportListener {
 public:
  virtual ~TransportListener() = default;
  // This machine too, first of all, once it hosts or has been let in.
  virtual void OnMemberJoined(MemberId member, std::string_view name) = 0;
  virtual void OnMemberLeft(MemberId member) = 0;
  virtual void OnHostChanged(MemberId host) = 0;
  virtual void OnMessage(MemberId sender, std::span<const std::uint8_t> message) = 0;
  virtual void OnSessionEnded(SessionEnd why) = 0;
  virtual void OnHostFound(const SessionAdvert& advert) = 0;
};

class NetTransport {
 public:
  virtual ~NetTransport() = default;

  // Each of these closes an earlier session. Port 0 takes any free port (for tests).
  [[nodiscard]] virtual bool Host(std::string_view sessionName, int maxPlayers,
                                  const TransportAddress& bindTo) = 0;
  // Succeeds when the attempt has begun; the outcome is reported from a later pump.
  [[nodiscard]] virtual bool Connect(const TransportAddress& host,
                                     std::string_view bindHost = {}) = 0;
  // Leaves politely: the others learn of it at once rather than after a time-out.
  virtual void Close() = 0;

  // Asks one address, or with an empty host every machine of the local network, until stopped.
  [[nodiscard]] virtual bool StartSearch(const TransportAddress& where) = 0;
  virtual void StopSearch() = 0;

  virtual void SetLocalName(std::string_view name) = 0;
  // Until a session is full or a game runs, the host tells searchers how many have joined.
  virtual void SetOpenToSearches(bool open) = 0;
  // The host's room, as searchers are told it and newcomers are let in; those already in stay.
  virtual void SetMaxMembers(int maxPlayers) = 0;

  // To one member, or with kNoMember to all the others. False for a message too long to go.
  virtual bool Send(MemberId to, std::span<const std::uint8_t> message,
                    TransportDelivery delivery) = 0;
  // Reports what has happened; waits up to `waitMs` for the first event.
  virtual void Pump(int waitMs = 0) = 0;

  virtual MemberId LocalId() const = 0;
  virtual MemberId HostId() const = 0;
  virtual bool IsHost() const { return LocalId() != kNoMember && LocalId() == HostId(); }
  // The port that the local end listens on, once it hosts or connects.
  virtual std::uint16_t LocalPort() const = 0;
};

std::unique_ptr<NetTransport> CreateNetTransport(TransportListener& listener);

// For tests of a poor network: this share of the datagrams that reach any transport of this
// process, in per cent, is thrown away unread, as a lossy link would do. Zero loses nothing.
void SetIncomingDatagramLoss(int percent);

// This machine's first IPv4 address other than loopback, as dotted text.
std::optional<std::string> FindLocalAddress();
// Whether an IPv4 address, in network byte order, is loopback or one of this machine's own.
bool IsOwnMachineAddress(std::uint32_t host);

// The broadcast address of every IPv4 interface that is up and can broadcast, in network byte
// order, each once.
std::vector<std::uint32_t> FindBroadcastAddresses();

}  // namespace kv
