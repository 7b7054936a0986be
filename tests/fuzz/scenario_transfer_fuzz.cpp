// Feeds any bytes to a joining machine that is taking the scenario's file from its host, part by
// part: the host's record of the file, and then a run of packets from the host, the other member
// or a stranger. The first byte says whether the file comes while the machine joins or once it is
// on the set-up screen, and which name the record gives; then come the record's size and check
// value, and the packets, each a sender byte, a two-byte length and that many bytes. Whatever
// arrives, a file that is written is the host's very file, and it lies in the scenario folder.
// The whole program runs on the headless platform, so that a join that the host ends goes back to
// the main menu as it would in play.
//
// The installation is the game folder beside the fuzzer's build, or the one that
// KV_FUZZ_INSTALLATION names. With KV_FUZZ_SEED_FOLDER set, a whole transfer is first written
// there.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "core/files/folders.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "frontend/game_setup.h"
#include "frontend/message_box.h"
#include "frontend/setup_protocol.h"
#include "frontend/setup_session.h"
#include "net/dispatch.h"
#include "net/messages/setup.h"
#include "net/send.h"
#include "platform/files.h"
#include "support/fake_peer.h"
#include "support/game_driver.h"

namespace kv {
namespace {

constexpr PeerId kStranger{13};
constexpr PeerId kSenders[] = {kHostMachine, kThirdMachine, kStranger};
// Names a host may give, two of them leading out of the folder.
constexpr std::string_view kNames[] = {"Far Shore", "../Far Shore", "Far/Shore", "Twin Fords"};

std::filesystem::path Installation() {
  const char* named = std::getenv("KV_FUZZ_INSTALLATION");
  return named ? std::filesystem::path(named) : BuildFolder() / "game";
}

std::string UserScenario(std::string_view name) {
  return JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(name) + ".SCN");
}

template <GameMessage Message>
void Arrive(const Message& message) {
  ReceiveSessionMessage(FrameMessage(message), kHostMachine);
}

void AddPacket(Bytes& input, int sender, std::span<const std::uint8_t> bytes) {
  input.push_back(static_cast<std::uint8_t>(sender));
  input.push_back(static_cast<std::uint8_t>(bytes.size()));
  input.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
  input.insert(input.end(), bytes.begin(), bytes.end());
}

// A file of three parts, sent whole, after a part for another machine.
Bytes WholeTransfer() {
  Bytes file(2500);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 7);
  const std::uint32_t check = ComputeScenarioCheckValue(file);
  Bytes input{0};
  for (const std::size_t shift : {0, 8, 16, 24}) {
    input.push_back(static_cast<std::uint8_t>(file.size() >> shift));
  }
  for (const std::size_t shift : {0, 8, 16, 24})
    input.push_back(static_cast<std::uint8_t>(check >> shift));
  AddPacket(input, 0, FrameMessage(ScenarioFilePart{.recipient = kThirdMachine, .length = 1002}));
  for (int part = 0; part * ScenarioFilePart::kPartSize < file.size(); ++part) {
    const std::size_t at = part * ScenarioFilePart::kPartSize;
    ScenarioFilePart message{.recipient = kSecondMachine, .part = part};
    message.length = static_cast<int>(std::min(ScenarioFilePart::kPartSize, file.size() - at));
    std::copy_n(file.begin() + static_cast<std::ptrdiff_t>(at), message.length,
                message.bytes.begin());
    AddPacket(input, 0, FrameMessage(message));
  }
  return input;
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    const kv::Bytes seed = kv::WholeTransfer();
    std::ofstream(std::filesystem::path(folder) / "whole_transfer", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  constexpr std::size_t kHeader = 9;
  if (size < kHeader) return 0;
  static GameDriver game(Installation());
  static const bool started = game.Start();
  if (!started) std::abort();
  const FakeNetwork network(kSecondMachine);
  CreateUserFolders();
  SetGameMode(GameMode::kMultiplayer);
  ClearGameSetup();
  const auto word = [&](std::size_t at) {
    return static_cast<std::uint32_t>(data[at] | data[at + 1] << 8 | data[at + 2] << 16 |
                                      data[at + 3] << 24);
  };
  // Files a little over the largest that a host may send are refused at the door.
  const SetupScenarioRecord record{.fileName = kNames[data[0] >> 1 & 3],
                                   .playerCount = 2,
                                   .fileSize = static_cast<std::int32_t>(word(1) % (5 << 20)),
                                   .checkValue = word(5)};
  for (const std::string_view name : kNames) DeleteFileByName(UserScenario(name));

  if (data[0] & 1) {
    TheNetSetup().stage = SetupStage::kInSetup;
    Arrive(ScenarioChosenMessage{.scenario = record});
  } else {
    BeginJoinHandshake();
    Arrive(SlotKindsMessage{});
    Arrive(AllianceTableMessage{});
    Arrive(JoinSettingsMessage{});
    for (int row = 0; row < kSetupRowCount; ++row) Arrive(SlotTableMessage{.row = row});
    Arrive(ScenarioInfoMessage{.scenario = record});
  }
  std::span<const std::uint8_t> input(data + kHeader, size - kHeader);
  while (input.size() >= 3) {
    const PeerId sender = kSenders[input[0] % std::size(kSenders)];
    const std::size_t length = std::min<std::size_t>(input[1] | input[2] << 8, input.size() - 3);
    ReceiveSessionMessage(input.subspan(3, length), sender);
    input = input.subspan(3 + length);
  }
  // As the main loop does: what handlers put off happens now.
  ReachSafePoint();
  if (IsMessageBoxOpen()) CloseMessageBox();

  // Only the true file, under a plain name, in the player's own folder.
  for (const std::string_view name : kNames) {
    const std::optional<Bytes> written = ReadWholeFile(UserScenario(name));
    if (!written) continue;
    if (name != record.fileName.View() || !IsSafeScenarioName(name) ||
        std::ssize(*written) != record.fileSize ||
        ComputeScenarioCheckValue(*written) != record.checkValue) {
      std::abort();
    }
  }
  FinishNetworkSetup();
  ClearGameSetup();
  SetGameMode(GameMode::kNone);
  return 0;
}
