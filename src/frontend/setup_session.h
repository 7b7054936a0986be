// What this machine keeps of a network set-up beside the set-up's choices: how far it has got,
// who is ready, the chat, and a scenario file on its way.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/stored_record.h"
#include "frontend/setup_protocol.h"
#include "net/peer_id.h"

namespace kv {

struct IncomingScenarioFile {
  SetupScenarioRecord scenario;
  Bytes bytes;
  std::vector<bool> partsIn;
  int partsMissing = 0;
};

struct NetSetupState {
  SetupStage stage = SetupStage::kNone;
  std::uint32_t stageStartMs = 0;  // When the handshake or the file began; for giving up.
  std::optional<std::string> failure;
  std::array<bool, kMaxSessionPlayers> ready{};     // By session position.
  std::array<bool, kMaxSessionPlayers> admitted{};  // Given a row by the host's handshake.
  std::vector<std::string> chat;
  SetupScenarioRecord scenario;  // What the host has chosen.
  bool scenarioReady = true;     // Every machine has it.
  std::optional<IncomingScenarioFile> incoming;
  // The host's count of answers to a proposal or a choice, by position; none while not asked.
  std::array<std::optional<bool>, kMaxSessionPlayers> answers{};
  bool choosing = false;     // The host waits for answers to a choice rather than a proposal.
  int joiningPosition = -1;  // The host lets one machine in at a time.
  int busy = 0;              // Machines that have asked everyone to wait.
  // What a client last asked of its own row and has not yet seen the host agree to or refuse:
  // a second pick before the answer builds on it, rather than undoing the first.
  std::optional<SetupRowRecord> askedRow;
  int askedRowIndex = -1;
};

NetSetupState& TheNetSetup();

// Between the set-up's files.
SetupRowRecord MakeRowRecord(int row);
void ApplyRowRecord(int row, const SetupRowRecord& record);
// A client's picks for its own row that the host has not answered yet, laid over the row.
void ApplyAskedRow(int row);
void RefreshNetworkSetupScreen();
void FailJoin(std::string why);
void EnterJoinedSetup();
// Sends the scenario file of the set-up to one machine.
void SendScenarioFileTo(PeerId machine);
// The scenario's file on this machine, if it has the host's very file.
// No file, but the choices of a random map.
bool IsRandomMapRecord(const SetupScenarioRecord& scenario);
bool HasSetupScenarioFile(const SetupScenarioRecord& scenario);
// Points the set-up at the chosen scenario, keeping the host's rows; false when this machine
// cannot read it. The set-up screen's own.
bool TakeSetupScenario(const SetupScenarioRecord& scenario);
void BeginScenarioDownload(const SetupScenarioRecord& scenario);
// The host's start: every machine says which row it plays, then the game-ready screen shows on
// each for a moment, and then the host sends the start itself.
void BeginNetworkGameStart();
void SendNetworkGameStart();
// Forgets the questions of an earlier set-up, and closes the screens that they opened.
void ResetSetupQueries();
SetupFlagsMessage MakeSetupFlags();

}  // namespace kv
