// Feeds any bytes to a host on the set-up screen of a network game, as if they came from the
// other machines in its session, a stranger among them: joins, claims of rows, requests for the
// scenario's file and its parts, readiness and chat. Each input is a run of packets: a sender
// byte, a two-byte length and that many bytes. The set-up lasts a few hundred inputs, so that
// later messages find the rows and answers that earlier ones left; setup_host_fuzz.dict holds the
// message ids. The whole program runs on the headless platform, so that a set-up that ends goes
// back to the main menu as it would in play; the next input then finds a set-up again.
//
// The installation is the game folder beside the fuzzer's build, or the one that
// KV_FUZZ_INSTALLATION names. With KV_FUZZ_SEED_FOLDER set, a whole join is first written there.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <span>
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
// The host hears itself only through its own sends, never from the network.
constexpr PeerId kSenders[] = {kSecondMachine, kThirdMachine, kStranger};
constexpr std::string_view kScenario = "Fuzz Field";

std::filesystem::path Installation() {
  const char* named = std::getenv("KV_FUZZ_INSTALLATION");
  return named ? std::filesystem::path(named) : BuildFolder() / "game";
}

// The host's own scenario, of a few parts, which a joiner may ask for.
Bytes ScenarioFile() {
  Bytes file(2600);
  for (std::size_t i = 0; i < file.size(); ++i) file[i] = static_cast<std::uint8_t>(i * 13);
  return file;
}

// A host with the first row, a computer in the second and a scenario chosen.
class HostInSetup {
 public:
  HostInSetup() {
    CreateUserFolders();
    SetGameMode(GameMode::kMultiplayer);
    ClearGameSetup();
    const Bytes file = ScenarioFile();
    const std::string path =
        JoinPath(GetScenarioFolder(FolderIndex::kUser), std::string(kScenario) + ".SCN");
    if (!ReplaceFile(path, file)) std::abort();
    GameSetupState& setup = EditGameSetup();
    setup.playerCount = 2;
    setup.localSession = false;
    setup.scenarioName = kScenario;
    for (int row = 0; row < 2; ++row) {
      setup.slots[row] = {.inUse = true, .colour = row, .kind = SetupSlotKind::kComputer};
    }
    setup.slots[0].kind = SetupSlotKind::kHuman;
    setup.slots[0].playerName = "Ysolde";
    NetSetupState& net = TheNetSetup();
    net.stage = SetupStage::kInSetup;
    net.scenario = {.fileName = kScenario,
                    .playerCount = 2,
                    .fileSize = static_cast<std::int32_t>(file.size()),
                    .checkValue = ComputeScenarioCheckValue(file)};
  }
  HostInSetup(const HostInSetup&) = delete;
  ~HostInSetup() {
    FinishNetworkSetup();
    ClearGameSetup();
    SetGameMode(GameMode::kNone);
  }

  // False once the set-up has ended: the main menu has then taken the session back.
  bool Receive(std::span<const std::uint8_t> input) {
    while (input.size() >= 3) {
      const PeerId sender = kSenders[input[0] % std::size(kSenders)];
      const std::size_t length = std::min<std::size_t>(input[1] | input[2] << 8, input.size() - 3);
      ReceiveSessionMessage(input.subspan(3, length), sender);
      input = input.subspan(3 + length);
    }
    // As the main loop does: what handlers put off happens now.
    ReachSafePoint();
    if (IsMessageBoxOpen()) CloseMessageBox();
    if (GetSetupStage() == SetupStage::kNone) return false;
    network_.Peer().sent.clear();
    return true;
  }

 private:
  FakeNetwork network_{kHostMachine};
};

// The second machine joins, asks for the scenario's file, takes its row, says hello and is ready.
Bytes WholeJoin() {
  Bytes input;
  const auto add = [&](int sender, const auto& message) {
    const auto bytes = FrameMessage(message);
    input.push_back(static_cast<std::uint8_t>(sender));
    input.push_back(static_cast<std::uint8_t>(bytes.size()));
    input.push_back(static_cast<std::uint8_t>(bytes.size() >> 8));
    input.insert(input.end(), bytes.begin(), bytes.end());
  };
  add(0, JoinStartMessage{});
  add(0, AllianceTableRequest{});
  add(0, JoinRequestMessage{});
  add(0, JoinerIdentityMessage{.value = 1});
  add(0, ScenarioInfoRequest{});
  add(0, ScenarioFileRequest{});
  add(0, SlotClaimRequest{.row = 1, .record = {.kind = SetupRowKind::kHuman, .position = 1}});
  add(0, ChatLineMessage{.position = 1, .text = "Well met"});
  add(0, PlayerReadyMessage{.position = 1, .ready = true});
  add(1, JoinStartMessage{});
  add(2, ChatLineMessage{.position = 0, .text = "Not the host"});
  return input;
}

}  // namespace
}  // namespace kv

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* folder = std::getenv("KV_FUZZ_SEED_FOLDER")) {
    const kv::Bytes seed = kv::WholeJoin();
    std::ofstream(std::filesystem::path(folder) / "whole_join", std::ios::binary)
        .write(reinterpret_cast<const char*>(seed.data()),
               static_cast<std::streamsize>(seed.size()));
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  constexpr int kInputsPerSetup = 300;
  static GameDriver game(Installation());
  static const bool started = game.Start();
  if (!started) std::abort();
  static std::unique_ptr<HostInSetup> host;
  static int inputs = 0;
  if (!host || inputs++ % kInputsPerSetup == 0) {
    host.reset();
    host = std::make_unique<HostInSetup>();
  }
  if (!host->Receive(std::span<const std::uint8_t>(data, size))) host.reset();
  return 0;
}
