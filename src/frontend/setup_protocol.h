// The set-up of a network game as the machines agree on it: joining, the rows, the rules, chat,
// the scenario and its file, readiness and the start. The host holds the true set-up and tells
// the others; the messages' door has already checked who sent them.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/messages/setup.h"

namespace kv {

// Where this machine stands in a network set-up.
enum class SetupStage {
  kNone,         // No network set-up under way.
  kJoining,      // Connected, and going through the handshake with the host.
  kLoadingFile,  // Receiving the scenario from the host before the set-up screen opens.
  kInSetup,      // On the set-up screen.
};

SetupStage GetSetupStage();
bool IsNetworkSetupActive();
// Why a join came to nothing, as a text for the player, once; empty while it may still succeed.
std::optional<std::string> TakeJoinFailure();

// The host's set-up screen opens with the hero in the first row.
void BeginHostedSetup();
// Once the session has seated this machine, it asks the host to let it in. The handshake gives
// up when the host stays silent for too long.
void BeginJoinHandshake();
void CheckJoinHandshake();
// Leaves the network set-up on this machine, and the session with it.
void EndNetworkSetup();
// The battle begins: the set-up's messages no longer apply, but the session stays.
void FinishNetworkSetup();

// On the set-up screen.
void SendSetupChatLine(std::string_view text);
const std::vector<std::string>& GetSetupChatLines();
// The host changes a row or a rule: every machine hears of it. A client asks the host instead.
void SendSetupRow(int row);
void SendSetupOption(SetupOption option, int value);
void ProposeSetupScenario();
// The host has chosen a scenario: the players keep rows in it, and everyone hears of it.
void AnnounceSetupScenarioChoice();
void BroadcastAllSetupOptions();
// A client's readiness; the host's start waits for every human row's player.
void SetLocalSetupReady(bool ready);
bool IsPositionReady(int position);
bool AreAllPlayersReady();
// The host's start: the seed and map, and then the start on every machine.
void StartNetworkGame();
// From the host's start until the battle begins: the machines confirm their rows, and every
// machine shows that the game is ready for a few seconds.
bool IsNetworkGameStartUnderWay();
int GetGameReadySecondsLeft();
// Ends the game-ready screen once it has shown long enough, and the host then starts the game;
// or gives up waiting for a machine that does not confirm its row.
void CheckGameReadyCount();
// Whether the host may change the set-up now: no machine is joining or receiving a file.
bool IsSetupInputAllowed();
// The machine at this position has left the set-up.
void HandleSetupPlayerLeft(int position);
void ClearRemoteSlotAnswers(int position);

// The hero that the machine at a position has shown, once it has answered.
std::optional<PlayerInfoMessage> GetPlayerHeroSummary(int position);

// The check value of a scenario file, for telling whether two machines have the same one.
std::uint32_t ComputeScenarioCheckValue(std::span<const std::uint8_t> bytes);
// Whether a name from a peer may become a file in the player's scenario folder.
bool IsSafeScenarioName(std::string_view name);
// The record of the set-up's scenario as this machine has it.
std::optional<SetupScenarioRecord> DescribeSetupScenario();

// The handlers of the set-up messages.
void HandlePlayerRowUpdate(const PlayerRowUpdate& message);
void HandleJoinRequest(const JoinRequestMessage& message);
void HandleJoinSettings(const JoinSettingsMessage& message);
void HandleJoinerIdentity(const JoinerIdentityMessage& message);
void HandleSlotTableMessage(const SlotTableMessage& message);
void HandleSetupOptionMessage(const SetupOptionMessage& message);
void HandleJoinStartMessage(const JoinStartMessage& message);
void HandleSlotKindsMessage(const SlotKindsMessage& message);
void IgnoreSetupMessage3009(const SetupSignal<MessageId{3009}>& message);
void IgnoreSetupMessage3010(const SetupSignal<MessageId{3010}>& message);
void HandleJoinRefusedMessage(const JoinRefusedMessage& message);
void HandleChatLineMessage(const ChatLineMessage& message);
void HandleLeaveSetupMessage(const LeaveSetupMessage& message);
void HandleScenarioChosenMessage(const ScenarioChosenMessage& message);
void HandleScenarioInfoMessage(const ScenarioInfoMessage& message);
void HandleScenarioInfoRequest(const ScenarioInfoRequest& message);
void HandleScenarioFileNeeded(const ScenarioFileNeeded& message);
void HandleScenarioPresentMessage(const ScenarioPresentMessage& message);
void HandleScenarioReadyMessage(const ScenarioReadyMessage& message);
void HandleScenarioFilePart(const ScenarioFilePart& message);
void HandleScenarioProposalMessage(const ScenarioProposalMessage& message);
void HandleScenarioProposalAnswer(const ScenarioProposalAnswer& message);
void HandleScenarioFileRequest(const ScenarioFileRequest& message);
void HandleBusyStartMessage(const BusyStartMessage& message);
void HandleBusyEndMessage(const BusyEndMessage& message);
void HandlePlayerReadyMessage(const PlayerReadyMessage& message);
void HandleRandomMapParamsMessage(const RandomMapParamsMessage& message);
void HandleBusyQuery(const BusyQueryMessage& message);
void HandleBusyAnswer(const BusyAnswerMessage& message);
void HandleKickMessage(const KickMessage& message);
void HandleAllianceTableRequest(const AllianceTableRequest& message);
void HandleAllianceTableMessage(const AllianceTableMessage& message);
void HandlePlayerInfoRequest(const PlayerInfoRequest& message);
void HandlePlayerInfoMessage(const PlayerInfoMessage& message);
void HandleSlotClaimRequest(const SlotClaimRequest& message);
void HandleComputerSlotSettings(const ComputerSlotSettings& message);
void HandleSlotRequestMessage(const SlotRequestMessage& message);
void HandleSlotRequestAnswer(const SlotRequestAnswer& message);
void HandleGameReadyMessage(const GameReadyMessage& message);
void HandleSlotClaimRefused(const SlotClaimRefused& message);
void HandleSlotQuery(const SlotQueryMessage& message);
void HandleSlotQueryAnswer(const SlotQueryAnswer& message);
void HandleSlotValuesMessage(const SlotValuesMessage& message);
void HandleSettingsBlockMessage(const SettingsBlockMessage& message);
void HandleSetupFlagsMessage(const SetupFlagsMessage& message);
void HandleLoadProgressMessage(const LoadProgressMessage& message);
void HandleLoadDoneMessage(const LoadDoneMessage& message);

}  // namespace kv
