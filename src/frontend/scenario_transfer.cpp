// The scenario of a network set-up: the host proposes and then chooses it, and sends its file
// to every machine that lacks it. A file from a peer is written only into the player's own
// scenario folder, under a plain name, and only once it is whole and matches the host's record.
#include <algorithm>

#include "core/files/folders.h"
#include "core/system/log_file.h"
#include "core/text/game_text.h"
#include "frontend/game_setup.h"
#include "frontend/setup_protocol_internal.h"
#include "frontend/setup_session.h"
#include "net/dispatch.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/files.h"
#include "platform/platform.h"
#include "scenario/scenario_list.h"
#include "scenario/scenario_preview.h"

namespace kv {

using setup_protocol::SenderPosition;
using setup_protocol::Session;

namespace {

constexpr TextId kUnsafeNameText{2906};
constexpr TextId kTransferFailedText{2907};
constexpr std::string_view kScenarioExtension = ".SCN";
constexpr std::size_t kPartSize = ScenarioFilePart::kPartSize;

std::string FileNameOf(const SetupScenarioRecord& scenario) {
  return scenario.fileName.Text() + std::string(kScenarioExtension);
}

// Gives nothing when the name is refused, or when the file is not found, cannot be read or is
// larger than kMaxFileSize; exactly that size still passes.
std::optional<Bytes> ReadScenarioBytes(const SetupScenarioRecord& scenario) {
  if (!IsSafeScenarioName(scenario.fileName.View())) return std::nullopt;
  const std::string path = FindGameFile(FileNameOf(scenario), FileCategory::kScenario);
  if (path.empty()) return std::nullopt;
  std::optional<Bytes> bytes = ReadWholeFile(path);
  if (!bytes || bytes->size() > static_cast<std::size_t>(SetupScenarioRecord::kMaxFileSize)) {
    return std::nullopt;
  }
  return bytes;
}

// Rounds up to whole parts: with a part size P, a file of P bytes is one part and P + 1 bytes are
// two. An empty file still counts as one part, so that a part of length 0 can complete the
// transfer.
int PartCountFor(int fileSize) {
  return std::max(1, (fileSize + static_cast<int>(kPartSize) - 1) / static_cast<int>(kPartSize));
}

// Sender and receiver both work out a part's length here, so a part cut differently is dropped on
// arrival. For a file of two and a half parts, parts 0 and 1 are full, part 2 is half and part 3
// would be 0.
int PartLength(int fileSize, int part) {
  return std::clamp(fileSize - part * static_cast<int>(kPartSize), 0, static_cast<int>(kPartSize));
}

// Positions that the host has asked and that have not answered yet.
bool AllAnswered() {
  const NetSetupState& net = TheNetSetup();
  for (int position = 1; position < Session().GetSlotCount(); ++position) {
    // An answer of false is still an answer; only an empty entry keeps the host waiting.
    if (!net.answers[position]) return false;
  }
  return true;
}

void AskEveryone() {
  NetSetupState& net = TheNetSetup();
  net.answers = {};
  net.answers[0] = true;  // The host has the file it chose.
  net.scenarioReady = false;
}

// Everyone has answered the choice: those who need the file get it, then all go on.
void FinishChoice() {
  NetSetupState& net = TheNetSetup();
  for (int position = 1; position < Session().GetSlotCount(); ++position) {
    // An empty entry does not equal false, so only the machines that said they need the file are
    // sent it.
    if (net.answers[position] == false) {
      if (const std::optional<PeerId> machine = Session().GetPlayerIdAtPosition(position)) {
        SendScenarioFileTo(*machine);
      }
    }
  }
  // The round is closed before the message goes out, so a late answer finds choosing off and is
  // ignored. The parts were sent ahead of the message because each receiver takes the scenario up
  // when it arrives.
  net.answers = {};
  net.choosing = false;
  SendGameMessage(ScenarioReadyMessage{});
}

// Tells only that this machine is not the host, which keeps the receiving handlers from acting on
// the host.
bool IsFromSetupHost() { return !Session().IsHost(); }

}  // namespace

// The 32-bit FNV-1a hash: each byte is mixed in before the multiplication, and the unsigned
// product wraps at 2^32. Host and joiner must compute it alike, since the record carries the
// host's value. Empty input gives the starting value, 2166136261.
std::uint32_t ComputeScenarioCheckValue(std::span<const std::uint8_t> bytes) {
  std::uint32_t value = 2166136261u;
  for (const std::uint8_t byte : bytes) value = (value ^ byte) * 16777619u;
  return value;
}

// Checks the name as the record has it; FileNameOf adds the extension afterwards. Two dots in a
// row are refused anywhere, so a..b fails as well, and at most 63 characters pass.
bool IsSafeScenarioName(std::string_view name) {
  return IsBareFileName(name) && StaysInsideFolder(name) &&
         name.find("..") == std::string_view::npos && name.find(':') == std::string_view::npos &&
         name.front() != '.' && name.size() < 64;
}

bool IsRandomMapRecord(const SetupScenarioRecord& scenario) {
  return scenario.fileName.View() == kRandomScenarioName && scenario.fileSize == 0;
}

std::optional<SetupScenarioRecord> DescribeSetupScenario() {
  const GameSetupState& setup = TheGameSetup();
  SetupScenarioRecord scenario{.fileName = setup.scenarioName, .playerCount = setup.playerCount};
  // A random map has no file to measure: the record carries its parameters, and size and check
  // value keep their defaults.
  if (setup.IsRandomMap()) {
    const RandomMapParameters& map = setup.randomMap;
    scenario.mapWidth = map.mapSize;
    scenario.terrain = ToIndex(map.family);
    scenario.temples = map.temples;
    scenario.critters = map.critters;
    scenario.resourceLevel = map.resourceLevel;
    scenario.noWatchTowers = map.noWatchTowers;
    return scenario;
  }
  const std::optional<Bytes> bytes = ReadScenarioBytes(scenario);
  if (!bytes) return std::nullopt;
  if (const std::optional<ScenarioHeader> header = ReadScenarioFileHeader(setup.scenarioName)) {
    scenario.mapWidth = header->mapWidth;
  }
  scenario.fileSize = static_cast<std::int32_t>(bytes->size());
  scenario.checkValue = ComputeScenarioCheckValue(*bytes);
  return scenario;
}

bool HasSetupScenarioFile(const SetupScenarioRecord& scenario) {
  if (IsRandomMapRecord(scenario)) return true;  // Every machine can make one.
  const std::optional<Bytes> bytes = ReadScenarioBytes(scenario);
  return bytes && std::ssize(*bytes) == scenario.fileSize &&
         ComputeScenarioCheckValue(*bytes) == scenario.checkValue;
}

// Sends the scenario recorded in the shared network state, whatever the screen has chosen since.
// If the file cannot be read, nothing is sent.
void SendScenarioFileTo(PeerId machine) {
  const std::optional<Bytes> bytes = ReadScenarioBytes(TheNetSetup().scenario);
  if (!bytes) return;
  const int size = static_cast<int>(bytes->size());
  const int parts = PartCountFor(size);
  for (int part = 0; part < parts; ++part) {
    ScenarioFilePart message{.recipient = machine, .part = part};
    message.length = PartLength(size, part);
    std::copy_n(bytes->begin() + part * kPartSize, message.length, message.bytes.begin());
    SendGameMessage(message, {.to = machine, .runHere = false});
  }
}

// Sets up a buffer of the announced size with one flag for each part. A download already going on
// is replaced and its parts are lost.
void BeginScenarioDownload(const SetupScenarioRecord& scenario) {
  const int parts = PartCountFor(scenario.fileSize);
  TheNetSetup().incoming = IncomingScenarioFile{.scenario = scenario,
                                                .bytes = Bytes(scenario.fileSize),
                                                .partsIn = std::vector<bool>(parts),
                                                .partsMissing = parts};
}

// The host.

void ProposeSetupScenario() {
  NetSetupState& net = TheNetSetup();
  if (!Session().IsHost() || net.stage != SetupStage::kInSetup) return;
  const std::optional<SetupScenarioRecord> scenario = DescribeSetupScenario();
  if (!scenario) return;
  net.scenario = *scenario;
  if (Session().GetSlotCount() <= 1) {
    net.scenarioReady = true;
    return;
  }
  AskEveryone();
  // A proposal made in the middle of a choice takes it back to the first round.
  net.choosing = false;
  SendGameMessage(ScenarioProposalMessage{.scenario = net.scenario}, {.runHere = false});
}

void HandleScenarioProposalAnswer(const ScenarioProposalAnswer& message) {
  NetSetupState& net = TheNetSetup();
  if (!Session().IsHost() || net.choosing || net.scenarioReady) return;
  net.answers[message.position] = message.hasIt;
  if (!AllAnswered()) return;
  // The first round only establishes that everyone has replied; hasIt decides nothing yet. The
  // answers are then emptied for the second round, in which each machine says whether it needs the
  // file.
  AskEveryone();
  net.choosing = true;
  SendGameMessage(ScenarioChosenMessage{.scenario = net.scenario}, {.runHere = false});
}

// Counted only while a choice is open. The last answer to arrive, here or in
// HandleScenarioPresentMessage, sends the files and ends the round.
void HandleScenarioFileNeeded(const ScenarioFileNeeded&) {
  NetSetupState& net = TheNetSetup();
  const std::optional<int> position = SenderPosition();
  if (!Session().IsHost() || !net.choosing || !position) return;
  net.answers[*position] = false;
  if (AllAnswered()) FinishChoice();
}

void HandleScenarioPresentMessage(const ScenarioPresentMessage&) {
  NetSetupState& net = TheNetSetup();
  const std::optional<int> position = SenderPosition();
  if (!Session().IsHost() || !net.choosing || !position) return;
  net.answers[*position] = true;
  if (AllAnswered()) FinishChoice();
}

// A joiner that lacks the scenario asks for it at the end of its handshake.
void HandleScenarioFileRequest(const ScenarioFileRequest&) {
  if (Session().IsHost() && TheNetSetup().stage == SetupStage::kInSetup) {
    SendScenarioFileTo(GetMessageSender());
  }
}

// The others.

void HandleScenarioProposalMessage(const ScenarioProposalMessage& message) {
  if (!IsFromSetupHost() || GetSetupStage() != SetupStage::kInSetup) return;
  TheNetSetup().scenarioReady = false;
  SendGameMessage(ScenarioProposalAnswer{.position = Session().GetLocalPlayerSlot().value_or(0),
                                         .hasIt = HasSetupScenarioFile(message.scenario)},
                  {.to = kHostPeer, .runHere = false});
}

// A name that would lead out of the scenario folder is declined, and nothing is written.
void HandleScenarioChosenMessage(const ScenarioChosenMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (!IsFromSetupHost() || net.stage != SetupStage::kInSetup) return;
  net.scenario = message.scenario;
  net.scenarioReady = false;
  const bool has = HasSetupScenarioFile(message.scenario);
  if (!has && IsSafeScenarioName(message.scenario.fileName.View())) {
    // The buffer has to exist before the file is asked for, because parts that arrive without one
    // are dropped.
    BeginScenarioDownload(message.scenario);
    return SendGameMessage(ScenarioFileNeeded{}, {.to = kHostPeer, .runHere = false});
  }
  if (!has) WriteLogLine("Declined a scenario whose name cannot be stored");
  // Also sent after a declined name: the host waits for an answer from every position and could
  // not finish the round without it.
  SendGameMessage(ScenarioPresentMessage{}, {.to = kHostPeer, .runHere = false});
}

void HandleScenarioReadyMessage(const ScenarioReadyMessage&) {
  NetSetupState& net = TheNetSetup();
  if (net.stage != SetupStage::kInSetup) return;
  net.scenarioReady = true;
  net.ready = {};
  // The host has its scenario already; the others load it now, and a failure is left in the state
  // for TakeJoinFailure to hand out.
  if (!Session().IsHost() && !TakeSetupScenario(net.scenario)) {
    net.failure = GetGameString(kTransferFailedText);
  }
  RefreshNetworkSetupScreen();
}

void HandleScenarioInfoMessage(const ScenarioInfoMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (!IsFromSetupHost() || net.stage != SetupStage::kJoining) return;
  net.scenario = message.scenario;
  if (HasSetupScenarioFile(message.scenario)) return EnterJoinedSetup();
  if (!IsSafeScenarioName(message.scenario.fileName.View())) {
    return FailJoin(GetGameString(kUnsafeNameText));
  }
  net.stage = SetupStage::kLoadingFile;
  net.stageStartMs = ThePlatform().Milliseconds();
  BeginScenarioDownload(message.scenario);
  SendGameMessage(ScenarioFileRequest{}, {.to = kHostPeer, .runHere = false});
}

void HandleScenarioFilePart(const ScenarioFilePart& message) {
  NetSetupState& net = TheNetSetup();
  if (!IsFromSetupHost() || !net.incoming || message.recipient != Session().GetLocalPlayerId()) {
    return;
  }
  IncomingScenarioFile& file = *net.incoming;
  const int size = file.scenario.fileSize;
  // A part that is already in is dropped, since counting it twice would bring partsMissing to 0
  // with a gap left in the file.
  if (message.part >= std::ssize(file.partsIn) ||
      message.length != PartLength(size, message.part) || file.partsIn[message.part]) {
    return;
  }
  std::copy_n(message.bytes.begin(), message.length, file.bytes.begin() + message.part * kPartSize);
  file.partsIn[message.part] = true;
  // Each part restarts the stage clock, so it measures the time since the last progress and not
  // the whole transfer.
  net.stageStartMs = ThePlatform().Milliseconds();
  if (--file.partsMissing > 0) return;

  const std::string name = FileNameOf(file.scenario);
  const std::string folder = GetScenarioFolder(FolderIndex::kUser);
  const bool whole = ComputeScenarioCheckValue(file.bytes) == file.scenario.checkValue;
  // The tests run from left to right and the write comes last, so a wrong hash, a refused name or
  // a missing folder leaves the disk untouched.
  const bool written = whole && IsSafeScenarioName(file.scenario.fileName.View()) &&
                       !folder.empty() && ReplaceFile(JoinPath(folder, name), file.bytes);
  // From here on the reference to the file is dead; everything needed from it was taken out above.
  net.incoming.reset();
  if (!written) {
    WriteLogLine("The scenario from the host could not be stored");
    if (net.stage == SetupStage::kLoadingFile) FailJoin(GetGameString(kTransferFailedText));
    return;
  }
  // The list is rebuilt first, so that it takes in the new file before the set-up is entered.
  TheScenarioList().RebuildScenarioList();
  if (net.stage == SetupStage::kLoadingFile) EnterJoinedSetup();
}

}  // namespace kv
