// The transport's own frames, which the game never sees: how a newcomer is let in or turned away,
// how the host tells the members who comes and goes, and the search of the local network. Each
// frame is read at this door, whatever a stranger sent, and written by the same description.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/net_transport.h"

namespace kv {

// What the first byte of every packet on a link says.
enum class TransportFrame : std::uint8_t {
  kData = 1,          // A game message.
  kHello = 2,         // Newcomer to host: its name.
  kWelcome = 3,       // Host to newcomer: its number, the host's and the members.
  kMemberJoined = 4,  // Host to members.
  kMemberLeft = 5,    // Host to members.
  kRefused = 6,       // Host to newcomer, with the reason.
};

// A member as the host describes it to the others: where it listens, so that they link to it.
struct MemberEntry {
  MemberId id = kNoMember;
  std::string name;
  std::uint32_t ip = 0;  // In network byte order, as the socket gives it.
  std::uint16_t port = 0;

  friend bool operator==(const MemberEntry&, const MemberEntry&) = default;
};

struct HelloFrame {
  std::string name;

  friend bool operator==(const HelloFrame&, const HelloFrame&) = default;
};

struct WelcomeFrame {
  MemberId self = kNoMember;
  MemberId host = kNoMember;
  std::string hostName;
  SessionInstance instance{};
  std::vector<MemberEntry> others;  // Neither the newcomer nor the host.

  friend bool operator==(const WelcomeFrame&, const WelcomeFrame&) = default;
};

struct MemberLeftFrame {
  MemberId id = kNoMember;

  friend bool operator==(const MemberLeftFrame&, const MemberLeftFrame&) = default;
};

struct RefusedFrame {
  SessionEnd why = SessionEnd::kRefused;  // kFull or kRefused; anything else reads as kRefused.

  friend bool operator==(const RefusedFrame&, const RefusedFrame&) = default;
};

// A host's answer to a search, without the address that it came from.
struct AdvertFrame {
  SessionInstance instance{};
  int maxPlayers = 0;
  int currentPlayers = 0;
  std::string name;

  friend bool operator==(const AdvertFrame&, const AdvertFrame&) = default;
};

// Each reader takes the body after the frame's first byte (the search's two have no such byte)
// and gives nothing for a frame that is short, too long in a field, or names nobody.
std::optional<HelloFrame> ReadHello(std::span<const std::uint8_t> body);
std::optional<WelcomeFrame> ReadWelcome(std::span<const std::uint8_t> body);
std::optional<MemberEntry> ReadMemberJoined(std::span<const std::uint8_t> body);
std::optional<MemberLeftFrame> ReadMemberLeft(std::span<const std::uint8_t> body);
RefusedFrame ReadRefused(std::span<const std::uint8_t> body);
bool IsSearchQuery(std::span<const std::uint8_t> datagram);
std::optional<AdvertFrame> ReadAdvert(std::span<const std::uint8_t> datagram);

// The writers give the whole frame, its first byte included.
std::vector<std::uint8_t> WriteHello(const HelloFrame& frame);
std::vector<std::uint8_t> WriteWelcome(const WelcomeFrame& frame);
std::vector<std::uint8_t> WriteMemberJoined(const MemberEntry& frame);
std::vector<std::uint8_t> WriteMemberLeft(const MemberLeftFrame& frame);
std::vector<std::uint8_t> WriteRefused(const RefusedFrame& frame);
std::span<const std::uint8_t> SearchQuery();
std::vector<std::uint8_t> WriteAdvert(const AdvertFrame& frame);

}  // namespace kv
