// Feeds any bytes to the readers of the transport's own frames, as a stranger on the network may
// send them to a host or a newcomer: the hello, the welcome, a member joined or left, a refusal,
// and the search of the local network with its answer. The first byte chooses the reader. What a
// reader takes must write back to a frame that reads as the same again.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/transport_frames.h"

namespace kv {
namespace {

// The writers give the frame's first byte too; the readers take what follows it.
std::span<const std::uint8_t> Body(const std::vector<std::uint8_t>& frame) {
  return std::span<const std::uint8_t>(frame).subspan(1);
}

template <typename Frame>
void MustReadBack(const std::optional<Frame>& taken, auto write, auto read) {
  if (!taken) return;
  const std::optional<Frame> again = read(write(*taken));
  if (!again || !(*again == *taken)) std::abort();
}

// Whole frames as a host sends them, each behind the byte that chooses its reader.
void WriteSeeds(const std::filesystem::path& folder) {
  const MemberEntry second{.id = 3, .name = "Brannoc", .ip = 0x0100007F, .port = 23975};
  const MemberEntry third{.id = 4, .name = "Ysolde", .ip = 0x0200A8C0, .port = 40112};
  const WelcomeFrame welcome{.self = 5,
                             .host = 2,
                             .hostName = "Host of Tidegrave",
                             .instance = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16},
                             .others = {second, third}};
  const AdvertFrame advert{
      .instance = welcome.instance, .maxPlayers = 6, .currentPlayers = 3, .name = "Lakeside"};
  const std::vector<std::uint8_t> query(SearchQuery().begin(), SearchQuery().end());
  const std::pair<std::string, std::pair<int, std::vector<std::uint8_t>>> seeds[] = {
      {"hello", {0, WriteHello({.name = "Orlaith"})}},
      {"welcome", {1, WriteWelcome(welcome)}},
      {"joined", {2, WriteMemberJoined(third)}},
      {"left", {3, WriteMemberLeft({.id = 3})}},
      {"refused", {4, WriteRefused({.why = SessionEnd::kFull})}},
      {"advert", {5, WriteAdvert(advert)}},
      {"query", {6, query}},
  };
  for (const auto& [name, seed] : seeds) {
    const auto& [reader, frame] = seed;
    std::vector<std::uint8_t> input{static_cast<std::uint8_t>(reader)};
    // The search's two have no frame byte; the others' readers take what follows it.
    const std::size_t from = reader >= 5 ? 0 : 1;
    input.insert(input.end(), frame.begin() + static_cast<std::ptrdiff_t>(from), frame.end());
    std::ofstream(folder / name, std::ios::binary)
        .write(reinterpret_cast<const char*>(input.data()),
               static_cast<std::streamsize>(input.size()));
  }
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) kv::WriteSeeds(folder);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  if (size == 0) return 0;
  const std::span<const std::uint8_t> bytes(data + 1, size - 1);
  switch (data[0] % 7) {
    case 0:
      MustReadBack(ReadHello(bytes), WriteHello,
                   [](const std::vector<std::uint8_t>& f) { return ReadHello(Body(f)); });
      break;
    case 1:
      MustReadBack(ReadWelcome(bytes), WriteWelcome,
                   [](const std::vector<std::uint8_t>& f) { return ReadWelcome(Body(f)); });
      break;
    case 2:
      MustReadBack(ReadMemberJoined(bytes), WriteMemberJoined,
                   [](const std::vector<std::uint8_t>& f) { return ReadMemberJoined(Body(f)); });
      break;
    case 3:
      MustReadBack(ReadMemberLeft(bytes), WriteMemberLeft,
                   [](const std::vector<std::uint8_t>& f) { return ReadMemberLeft(Body(f)); });
      break;
    case 4:
      MustReadBack(
          std::optional(ReadRefused(bytes)), WriteRefused,
          [](const std::vector<std::uint8_t>& f) { return std::optional(ReadRefused(Body(f))); });
      break;
    case 5:
      MustReadBack(ReadAdvert(bytes), WriteAdvert,
                   [](const std::vector<std::uint8_t>& f) { return ReadAdvert(f); });
      break;
    default:
      if (IsSearchQuery(bytes) != std::ranges::equal(bytes, SearchQuery())) std::abort();
  }
  return 0;
}
