/*
 * Turns the transport's frames into bytes and back. The link frames begin with a TransportFrame
 * byte, which Start writes and which the readers expect to be already removed; the two search
 * datagrams begin with an eight-byte mark instead. Each writer puts its fields in the order in
 * which its reader takes them, so a change to one needs the same change in the other. The readers
 * test all they have read before they build a result, so a caller gets a whole frame or nothing.
 */
#include "platform/transport_frames.h"

#include <algorithm>

#include "platform/wire_frame.h"

namespace kv {
namespace {

// The query and the advert differ in their fourth byte, Q or A, so a host's answer is not taken
// for another search.
constexpr std::array<std::uint8_t, 8> kQueryMagic = {'K', 'V', '3', 'Q', 'L', 'A', 'N', '1'};
constexpr std::array<std::uint8_t, 8> kAdvertMagic = {'K', 'V', '3', 'A', 'L', 'A', 'N', '1'};

WireWriter Start(TransportFrame frame) {
  WireWriter writer;
  writer.Byte(static_cast<std::uint8_t>(frame));
  return writer;
}

// Shared by the welcome's list and the joined frame, so both describe a member in the same layout.
// An entry with the number kNoMember is refused, since it names nobody.
std::optional<MemberEntry> ReadEntry(WireReader& reader) {
  const std::optional<std::uint32_t> id = reader.U32();
  const std::optional<std::string> name = reader.Text(kMaxMemberName);
  const std::optional<std::uint32_t> ip = reader.U32();
  const std::optional<std::uint16_t> port = reader.U16();
  if (!id || !name || !ip || !port || *id == kNoMember) return std::nullopt;
  return MemberEntry{.id = *id, .name = *name, .ip = *ip, .port = *port};
}

void WriteEntry(WireWriter& writer, const MemberEntry& entry) {
  writer.U32(entry.id).Text(entry.name).U32(entry.ip).U16(entry.port);
}

}  // namespace

std::optional<HelloFrame> ReadHello(std::span<const std::uint8_t> body) {
  WireReader reader(body);
  std::optional<std::string> name = reader.Text(kMaxMemberName);
  if (!name) return std::nullopt;
  return HelloFrame{.name = std::move(*name)};
}

std::optional<WelcomeFrame> ReadWelcome(std::span<const std::uint8_t> body) {
  WireReader reader(body);
  const std::optional<std::uint32_t> self = reader.U32();
  const std::optional<std::uint32_t> host = reader.U32();
  const std::optional<std::string> hostName = reader.Text(kMaxMemberName);
  const std::optional<std::span<const std::uint8_t>> instance =
      reader.Take(SessionInstance{}.size());
  const std::optional<std::uint8_t> count = reader.Byte();
  // The newcomer and the host must both have real numbers, and different ones. The count is tested
  // before the loop, so a count of kMaxTransportMembers or more is refused before any entry is
  // read.
  if (!self || !host || !hostName || !instance || !count || *count >= kMaxTransportMembers ||
      *self == kNoMember || *host == kNoMember || *self == *host) {
    return std::nullopt;
  }
  WelcomeFrame welcome{.self = *self, .host = *host, .hostName = *hostName};
  std::ranges::copy(*instance, welcome.instance.begin());
  for (int i = 0; i < *count; ++i) {
    std::optional<MemberEntry> entry = ReadEntry(reader);
    // One bad entry spoils the whole welcome. The list may hold neither the newcomer nor the host,
    // as both are already named above.
    if (!entry || entry->id == *self || entry->id == *host) return std::nullopt;
    welcome.others.push_back(std::move(*entry));
  }
  return welcome;
}

std::optional<MemberEntry> ReadMemberJoined(std::span<const std::uint8_t> body) {
  WireReader reader(body);
  return ReadEntry(reader);
}

std::optional<MemberLeftFrame> ReadMemberLeft(std::span<const std::uint8_t> body) {
  WireReader reader(body);
  const std::optional<std::uint32_t> left = reader.U32();
  if (!left) return std::nullopt;
  return MemberLeftFrame{.id = *left};
}

// This reader cannot fail: an empty body or an unknown reason still means that the newcomer was
// turned away, so it reads as kRefused.
RefusedFrame ReadRefused(std::span<const std::uint8_t> body) {
  const bool full = !body.empty() && body[0] == static_cast<std::uint8_t>(SessionEnd::kFull);
  return {.why = full ? SessionEnd::kFull : SessionEnd::kRefused};
}

bool IsSearchQuery(std::span<const std::uint8_t> datagram) {
  // The whole datagram must match, so a query with even one byte more is not answered as one.
  return std::ranges::equal(datagram, kQueryMagic);
}

std::optional<AdvertFrame> ReadAdvert(std::span<const std::uint8_t> datagram) {
  WireReader reader(datagram);
  const std::optional<std::span<const std::uint8_t>> magic = reader.Take(kAdvertMagic.size());
  if (!magic || !std::ranges::equal(*magic, kAdvertMagic)) return std::nullopt;
  const std::optional<std::span<const std::uint8_t>> instance =
      reader.Take(SessionInstance{}.size());
  const std::optional<std::uint8_t> maxPlayers = reader.Byte();
  const std::optional<std::uint8_t> current = reader.Byte();
  std::optional<std::string> name = reader.Text(kMaxMemberName);
  if (!instance || !maxPlayers || !current || !name) return std::nullopt;
  // Numbers above kMaxTransportMembers are cut down to it, where a welcome with too large a count
  // is refused.
  AdvertFrame advert{.maxPlayers = std::min<int>(*maxPlayers, kMaxTransportMembers),
                     .currentPlayers = std::min<int>(*current, kMaxTransportMembers),
                     .name = std::move(*name)};
  std::ranges::copy(*instance, advert.instance.begin());
  return advert;
}

std::vector<std::uint8_t> WriteHello(const HelloFrame& frame) {
  return Start(TransportFrame::kHello).Text(frame.name).bytes;
}

std::vector<std::uint8_t> WriteWelcome(const WelcomeFrame& frame) {
  WireWriter writer = Start(TransportFrame::kWelcome);
  writer.U32(frame.self).U32(frame.host).Text(frame.hostName).Raw(frame.instance);
  // The count goes out as one byte, and ReadWelcome refuses kMaxTransportMembers or more, so the
  // list must stay shorter than that.
  writer.Byte(static_cast<std::uint8_t>(frame.others.size()));
  for (const MemberEntry& entry : frame.others) WriteEntry(writer, entry);
  return writer.bytes;
}

std::vector<std::uint8_t> WriteMemberJoined(const MemberEntry& frame) {
  WireWriter writer = Start(TransportFrame::kMemberJoined);
  WriteEntry(writer, frame);
  return writer.bytes;
}

std::vector<std::uint8_t> WriteMemberLeft(const MemberLeftFrame& frame) {
  return Start(TransportFrame::kMemberLeft).U32(frame.id).bytes;
}

std::vector<std::uint8_t> WriteRefused(const RefusedFrame& frame) {
  return Start(TransportFrame::kRefused).Byte(static_cast<std::uint8_t>(frame.why)).bytes;
}

// The span points at a constant that lives as long as the program, so the caller may keep it.
std::span<const std::uint8_t> SearchQuery() { return kQueryMagic; }

std::vector<std::uint8_t> WriteAdvert(const AdvertFrame& frame) {
  WireWriter writer;
  // No TransportFrame byte comes first, because ReadAdvert looks for the mark at the very start of
  // the datagram.
  writer.Raw(kAdvertMagic).Raw(frame.instance);
  writer.Byte(static_cast<std::uint8_t>(frame.maxPlayers));
  writer.Byte(static_cast<std::uint8_t>(frame.currentPlayers));
  return writer.Text(frame.name).bytes;
}

}  // namespace kv
