// Joining a network set-up. A joiner walks through a fixed handshake with the host, one answer for
// each question:
//   3007 -> 3008 slot kinds -> 3032 -> 3033 alliances -> 3002 -> 3003 rules -> 3004 -> 3005 rows
//   -> 3017 -> 3016 scenario, and then the file if the joiner lacks it.
// Meanwhile the host lets nobody else in, and changes nothing.

#include "frontend/setup_protocol.h"

#include <optional>
#include <string>
#include <utility>

#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/text/game_text.h"
#include "frontend/game_setup.h"
#include "frontend/setup_choices.h"
#include "frontend/setup_protocol_internal.h"
#include "frontend/setup_session.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/send.h"
#include "net/session/net_session.h"

namespace kv {

using namespace setup_protocol;

namespace {

// Runs both ends of the handshake that brings a machine into a network set-up. The joiner's
// handlers accept an answer only in the stage kJoining, write it into the shared game set-up,
// restart the waiting time and ask the next question. The host's handlers answer only the one
// position noted in joiningPosition, which is set by the first question and released by the last
// answer or a refusal. CheckJoinHandshake has to be called again and again while joining, since it
// alone ends a wait for a silent host.
constexpr TextId kGameFullText{2902};
constexpr TextId kHostBusyText{2928};
constexpr TextId kHostSilentText{2904};
constexpr TextId kJoinedText{2908};
// A host that has not let this machine in by then never will.
constexpr std::uint32_t kJoinPatienceMs = 20000;

// A newcomer may ask before the host's own set-up screen is up.
std::optional<PeerId> earlyJoiner;

void AnswerJoinStart(PeerId joiner, int position);

}  // namespace

void BeginHostedSetup() {
  NetSetupState& net = TheNetSetup();
  // Wipes everything known of earlier joiners. earlyJoiner is kept outside this state so that it
  // survives the reset.
  net = {};
  ResetSetupQueries();
  SetStage(SetupStage::kInSetup);
  SetGameMode(GameMode::kMultiplayer);
  OpenGameSetupScreen(GameSetupRequest{.localOnly = false}, GetCurrentHero(), false);
  // Emptied as it is read, so the newcomer is answered once. Its position is looked up afresh, and
  // if it no longer has one the question is dropped.
  const std::optional<PeerId> joiner = std::exchange(earlyJoiner, std::nullopt);
  if (const std::optional<int> position = joiner ? Session().GetPositionOf(*joiner) : std::nullopt)
    AnswerJoinStart(*joiner, *position);
}

void BeginJoinHandshake() {
  NetSetupState& net = TheNetSetup();
  net = {};
  ResetSetupQueries();
  SetStage(SetupStage::kJoining);
  SetGameMode(GameMode::kMultiplayer);
  // Comes before the fields below, as it would wipe the hero's name and the two flags again.
  ClearGameSetup();
  EditGameSetup().host = false;
  EditGameSetup().localSession = false;
  EditGameSetup().heroName = GetCurrentHero().name;
  // Sent last: the answer is accepted only when the stage is already kJoining.
  SendGameMessage(JoinStartMessage{.value = LocalPosition()}, {.to = kHostPeer, .urgent = true});
}

// Sets the stage to kNone before leaving, so answers still on their way are ignored and the time
// check does not fail the join a second time. The reason is kept in net.failure.
void FailJoin(std::string why) {
  NetSetupState& net = TheNetSetup();
  net.failure = std::move(why);
  net.stage = SetupStage::kNone;
  net.incoming.reset();
  Session().RequestLeaveSession();
}

void CheckJoinHandshake() {
  NetSetupState& net = TheNetSetup();
  const bool waiting = net.stage == SetupStage::kJoining || net.stage == SetupStage::kLoadingFile;
  // Each answer handled resets stageStartMs, so the limit holds for one step and not for the whole
  // handshake: two answers that take 15 seconds each are both in time.
  if (waiting && Now() - net.stageStartMs > kJoinPatienceMs)
    FailJoin(GetGameString(kHostSilentText));
}

void EnterJoinedSetup() {
  NetSetupState& net = TheNetSetup();
  SetStage(SetupStage::kInSetup);
  net.incoming.reset();
  RunAtSafePoint([] {
    // The stage is set at once but the screen opens later. A kick or a leave in between changes
    // the stage, and then the screen must not open any more.
    if (TheNetSetup().stage == SetupStage::kInSetup) {
      OpenGameSetupScreen(GameSetupRequest{.localOnly = false}, GetCurrentHero(), false);
    }
  });
}

namespace {

// The host answers a newcomer, or turns it away.
void AnswerJoinStart(PeerId joiner, int position) {
  NetSetupState& net = TheNetSetup();
  const SendOptions toJoiner{.to = joiner, .urgent = true, .runHere = false};
  // The same joiner asking again passes and gets its answer anew; only a different one is turned
  // away. This refusal travels as a kick whose value is kBusy, which HandleKickMessage tells apart
  // from other kicks.
  if (net.joiningPosition >= 0 && net.joiningPosition != position) {
    return SendGameMessage(KickMessage{.value = ToIndex(JoinRefusal::kBusy)}, toJoiner);
  }
  // A position admitted before still counts as having a place, so a full table does not refuse it.
  if (!net.admitted[position] && !FindFreeRow()) {
    return SendGameMessage(JoinRefusedMessage{.why = JoinRefusal::kFull}, toJoiner);
  }
  // From here on the host answers this position's questions. The busy notice that follows is ended
  // in HandleScenarioInfoRequest, or in HandleJoinerIdentity when no row is left.
  net.joiningPosition = position;
  SendGameMessage(BusyStartMessage{}, {.runHere = false});
  SlotKindsMessage kinds;
  const GameSetupState& setup = TheGameSetup();
  for (int row = 0; row < kSetupRowCount; ++row) {
    kinds.kinds[row] = MakeRowRecord(row).kind;
    kinds.computerLevels[row] = setup.slots[row].computerLevel;
    kinds.computers[row] = setup.aiSettings[row];
  }
  SendGameMessage(kinds, toJoiner);
}

}  // namespace

// A newcomer may ask before the host's own set-up screen is up; it is answered once it is.
void HandleJoinStartMessage(const JoinStartMessage&) {
  NetSetupState& net = TheNetSetup();
  const std::optional<int> position = SenderPosition();
  if (!IsHostHere() || !position) return;
  // Holds one newcomer, so a later one asking this early takes the place of the first.
  // BeginHostedSetup picks it up.
  if (net.stage == SetupStage::kNone && !Session().IsLocalOnlyPeer()) earlyJoiner = SenderId();
  if (net.stage == SetupStage::kInSetup) AnswerJoinStart(SenderId(), *position);
}

void HandleSlotKindsMessage(const SlotKindsMessage& message) {
  NetSetupState& net = TheNetSetup();
  // Answers that arrive after the join has failed or finished must not touch the set-up.
  if (net.stage != SetupStage::kJoining) return;
  GameSetupState& setup = EditGameSetup();
  for (int row = 0; row < kSetupRowCount; ++row) {
    // Converted by number, so the kinds in the message have to be numbered as SetupSlotKind is.
    setup.slots[row].kind = static_cast<SetupSlotKind>(ToIndex(message.kinds[row]));
    setup.slots[row].computerLevel = message.computerLevels[row];
    setup.aiSettings[row] = message.computers[row];
  }
  net.stageStartMs = Now();
  SendGameMessage(AllianceTableRequest{}, {.to = kHostPeer, .urgent = true});
}

namespace {

// A question counts only on the host and only from the position being let in; -1 stands for
// nobody. Other senders get no reply, and neither does the joiner once it is in.
bool IsJoinerAsking() {
  NetSetupState& net = TheNetSetup();
  return IsHostHere() && net.joiningPosition >= 0 && SenderPosition() == net.joiningPosition;
}

}  // namespace

void HandleAllianceTableRequest(const AllianceTableRequest&) {
  if (!IsJoinerAsking()) return;
  const GameSetupState& setup = TheGameSetup();
  AllianceTableMessage table;
  for (int row = 0; row < kSetupRowCount; ++row) {
    table.teams[row] = setup.slots[row].team;
    table.colours[row] = setup.slots[row].colour;
  }
  table.optionWords = {setup.options.buildLevel, setup.options.armyPoints,
                       ToIndex(setup.options.gameType)};
  SendGameMessage(table, {.to = SenderId(), .runHere = false});
}

void HandleAllianceTableMessage(const AllianceTableMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (net.stage != SetupStage::kJoining) return;
  GameSetupState& setup = EditGameSetup();
  for (int row = 0; row < kSetupRowCount; ++row) {
    setup.slots[row].team = message.teams[row];
    setup.slots[row].colour = message.colours[row];
  }
  net.stageStartMs = Now();
  SendGameMessage(JoinRequestMessage{}, {.to = kHostPeer, .urgent = true});
}

void HandleJoinRequest(const JoinRequestMessage&) {
  if (!IsJoinerAsking()) return;
  SendGameMessage(JoinSettingsMessage{.options = TheGameSetup().options},
                  {.to = SenderId(), .runHere = false});
}

void HandleJoinSettings(const JoinSettingsMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (net.stage != SetupStage::kJoining) return;
  // Replaces the whole options block, not just single fields.
  EditGameSetup().options = message.options;
  net.stageStartMs = Now();
  SendGameMessage(JoinerIdentityMessage{.value = LocalPosition()},
                  {.to = kHostPeer, .urgent = true});
}

// The joiner takes the first row that no person plays; everyone else learns of it at once.
void HandleJoinerIdentity(const JoinerIdentityMessage&) {
  NetSetupState& net = TheNetSetup();
  if (!IsJoinerAsking()) return;
  // A position that already has a row keeps it, so a repeated question does not take up a second
  // one.
  std::optional<int> row = RowOfPosition(net.joiningPosition);
  if (!row) row = FindFreeRow();
  const PeerId joiner = SenderId();
  // The first check was several messages ago, and the free row may have gone since. The host must
  // release the position and end the busy notice here, or nobody else could join.
  if (!row) {
    net.joiningPosition = -1;
    SendGameMessage(BusyEndMessage{}, {.runHere = false});
    return SendGameMessage(JoinRefusedMessage{.why = JoinRefusal::kFull}, {.to = joiner});
  }
  GameSetupSlot& slot = EditGameSetup().slots[*row];
  slot.kind = SetupSlotKind::kHuman;
  // Taken from the host's own note of who is joining, not from the number in the message.
  slot.playerId = net.joiningPosition;
  slot.playerName = Session().GetPlayerName(net.joiningPosition);
  net.admitted[net.joiningPosition] = true;
  BroadcastRow(*row);
  // Sent in rising order because the joiner takes the last row as the sign that the table is
  // complete.
  for (int each = 0; each < kSetupRowCount; ++each) {
    SendGameMessage(SlotTableMessage{.row = each, .record = MakeRowRecord(each)},
                    {.to = joiner, .runHere = false});
  }
}

void HandleSlotTableMessage(const SlotTableMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (net.stage != SetupStage::kJoining) return;
  ApplyRowRecord(message.row, message.record);
  net.stageStartMs = Now();
  // With eight rows, for example, the next question would go out on row 7; the rows before it only
  // restart the waiting time.
  if (message.row == kSetupRowCount - 1) {
    SendGameMessage(ScenarioInfoRequest{}, {.to = kHostPeer, .urgent = true});
  }
}

// The last answer of the handshake: the newcomer is in, and the host is free again.
void HandleScenarioInfoRequest(const ScenarioInfoRequest&) {
  NetSetupState& net = TheNetSetup();
  if (!IsJoinerAsking()) return;
  const PeerId joiner = SenderId();
  // Read before joiningPosition is cleared, since the name is looked up by it.
  const std::string name = Session().GetPlayerName(net.joiningPosition);
  net.joiningPosition = -1;
  SendGameMessage(ScenarioInfoMessage{.scenario = net.scenario}, {.to = joiner, .runHere = false});
  SendGameMessage(BusyEndMessage{}, {.runHere = false});
  Announce(FormatGameString(kJoinedText, name));
}

void HandleJoinRefusedMessage(const JoinRefusedMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (net.stage != SetupStage::kJoining) return;
  // Any reason other than kFull is shown as a game that is already starting.
  FailJoin(GetGameString(message.why == JoinRefusal::kFull ? kGameFullText : kGameStartingText));
}

// What a kick means depends on the stage. While joining or loading the file it fails the join,
// with its own words for a busy host; inside the set-up it leads back to the main menu; in other
// stages it does nothing.
void HandleKickMessage(const KickMessage& message) {
  NetSetupState& net = TheNetSetup();
  if (net.stage == SetupStage::kJoining || net.stage == SetupStage::kLoadingFile) {
    const bool busy = message.value == ToIndex(JoinRefusal::kBusy);
    return FailJoin(GetGameString(busy ? kHostBusyText : kGameStartingText));
  }
  if (net.stage == SetupStage::kInSetup) LeaveToMainMenu(kGameStartingText);
}

}  // namespace kv
