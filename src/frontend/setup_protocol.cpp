// A network set-up once every machine is in it: its rows and rules, readiness and the start,
// leaving, the machines that ask the others to wait, and chat.
#include "frontend/setup_protocol.h"

#include <algorithm>
#include <utility>

#include "core/safe_point.h"
#include "core/text/game_text.h"
#include "frontend/game_setup.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/setup_choices.h"
#include "frontend/setup_protocol_internal.h"
#include "frontend/setup_session.h"
#include "net/dispatch.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/platform.h"
#include "scenario/random_maps/map_dice.h"

namespace kv {
namespace {

constexpr TextId kHostClosedText{2905};
constexpr TextId kHostLeftText{2901};
constexpr TextId kLeftText{237};
constexpr TextId kNetworkGameTitle{2912};

constexpr std::size_t kChatLinesKept = 3;

// The one state of the network set-up on this machine. The scenario transfer reads and changes it
// too, through TheNetSetup.
NetSetupState net;

}  // namespace

namespace setup_protocol {

std::uint32_t Now() { return ThePlatform().Milliseconds(); }
NetSession& Session() { return TheNetSession(); }
bool IsHostHere() { return Session().IsHost(); }
// -1 when this machine has no place in the session. RowOfPosition then finds no row, because
// ApplyRowRecord stores no negative player.
int LocalPosition() { return Session().GetLocalPlayerSlot().value_or(-1); }
PeerId SenderId() { return GetMessageSender(); }
std::optional<int> SenderPosition() { return Session().GetPositionOf(SenderId()); }

void SetStage(SetupStage stage) {
  net.stage = stage;
  net.stageStartMs = Now();
}

void Announce(std::string line) {
  if (net.chat.size() == kChatLinesKept) net.chat.erase(net.chat.begin());
  net.chat.push_back(std::move(line));
  RefreshNetworkSetupScreen();
}

// The host's own copy runs through the same handler as everyone else's.
void BroadcastRow(int row) {
  SendGameMessage(PlayerRowUpdate{{.row = row, .record = MakeRowRecord(row)}});
}

// The first row of the scenario that no person plays yet.
std::optional<int> FindFreeRow() {
  const GameSetupState& setup = TheGameSetup();
  // A map for two players offers only rows 0 and 1, even if later slots are marked as in use.
  for (int row = 0; row < std::min(setup.playerCount, kSetupRowCount); ++row) {
    if (setup.slots[row].inUse && setup.slots[row].kind != SetupSlotKind::kHuman) return row;
  }
  return std::nullopt;
}

// The screens change between two steps of the main loop, not inside the pump that brought the news.
void LeaveToMainMenu(TextId why) {
  EndNetworkSetup();
  RunAtSafePoint([why] {
    CloseGameSetupScreen();
    ShowMainMenu();
    ShowMessageBox({.title = GetGameString(kNetworkGameTitle), .lines = {GetGameString(why)}});
  });
}

// A position is a machine's place in the session, a row is a side of the scenario, and the two
// need not agree. The kind is tested too, since a computer's row holds playerId 0, the same number
// as the host's position.
std::optional<int> RowOfPosition(int position) {
  for (int row = 0; row < kSetupRowCount; ++row) {
    const GameSetupSlot& slot = TheGameSetup().slots[row];
    if (slot.kind == SetupSlotKind::kHuman && slot.playerId == position) return row;
  }
  return std::nullopt;
}

}  // namespace setup_protocol

using namespace setup_protocol;

namespace {

void BroadcastAllRows() {
  for (int row = 0; row < kSetupRowCount; ++row) BroadcastRow(row);
}

// The joiner's own row, as the host has put it.
std::optional<int> LocalRow() { return RowOfPosition(LocalPosition()); }

void ClearReadyMarks() { net.ready = {}; }

}  // namespace

NetSetupState& TheNetSetup() { return net; }

SetupStage GetSetupStage() { return net.stage; }
bool IsNetworkSetupActive() { return net.stage != SetupStage::kNone; }
std::optional<std::string> TakeJoinFailure() { return std::exchange(net.failure, {}); }

SetupRowRecord MakeRowRecord(int row) {
  const GameSetupSlot& slot = TheGameSetup().slots[row];
  // A slot that is not in use goes out as kind 0, whatever kind it still holds.
  return {.kind = static_cast<SetupRowKind>(slot.inUse ? ToIndex(slot.kind) : 0),
          .race = slot.race,
          .colour = slot.colour,
          .team = slot.team,
          .resourceLevel = slot.resourceLevel,
          .computerLevel = slot.computerLevel,
          .position = slot.kind == SetupSlotKind::kHuman ? slot.playerId : -1,
          .name = slot.playerName.View()};
}

void ApplyRowRecord(int row, const SetupRowRecord& record) {
  GameSetupSlot& slot = EditGameSetup().slots[row];
  // The slot's inUse mark and its race and team locks are not in the record, so they keep their
  // values here.
  slot.kind = static_cast<SetupSlotKind>(ToIndex(record.kind));
  slot.race = record.race;
  slot.colour = record.colour;
  slot.team = record.team;
  slot.resourceLevel = record.resourceLevel;
  slot.computerLevel = record.computerLevel;
  slot.playerId = std::max(record.position, 0);
  slot.playerName = record.name.View();
}

// Forgets the set-up and asks to leave the session. FinishNetworkSetup clears the same state but
// lets the session go on.
void EndNetworkSetup() {
  net = {};
  ResetSetupQueries();
  Session().RequestLeaveSession();
}

void FinishNetworkSetup() {
  net = {};
  ResetSetupQueries();
}

// All of these must hold at once: nobody is joining, no machine has asked to wait, the scenario is
// ready and no start is running. The host also applies this test to the row claims of others.
bool IsSetupInputAllowed() {
  return net.joiningPosition < 0 && net.busy == 0 && net.scenarioReady &&
         !IsNetworkGameStartUnderWay();
}

// The rows.

namespace {

// The host has taken up what was asked when the row shows it.
bool AnswersAsk(int row, const SetupRowRecord& record) {
  if (row != net.askedRowIndex || !net.askedRow) return false;
  const SetupRowRecord& asked = *net.askedRow;
  // Only these three are compared, as they are the only fields that a claim can change.
  return record.race == asked.race && record.colour == asked.colour && record.team == asked.team;
}

void ForgetAsk() {
  net.askedRow.reset();
  net.askedRowIndex = -1;
}

}  // namespace

void ApplyAskedRow(int row) {
  if (row == net.askedRowIndex && net.askedRow) ApplyRowRecord(row, *net.askedRow);
}

void HandlePlayerRowUpdate(const PlayerRowUpdate& message) {
  if (!IsNetworkSetupActive()) return;
  // Taken before the record overwrites it; the comparison below needs the former kind.
  const SetupSlotKind before = TheGameSetup().slots[message.row].kind;
  if (AnswersAsk(message.row, message.record)) ForgetAsk();
  ApplyRowRecord(message.row, message.record);
  // A row that changes hands is no longer ready.
  if (before != TheGameSetup().slots[message.row].kind) ClearReadyMarks();
  RefreshNetworkSetupScreen();
}

void SendSetupRow(int row) {
  if (!IsSetupRow(row)) return;
  if (IsHostHere()) return BroadcastRow(row);
  // Kept until the host's row shows it or a refusal comes. A newer ask replaces the older one,
  // which is why ChangeRow builds it on top of the older.
  net.askedRow = MakeRowRecord(row);
  net.askedRowIndex = row;
  SendGameMessage(SlotClaimRequest{.row = row, .record = *net.askedRow},
                  {.to = kHostPeer, .runHere = false});
}

// A player may change only its own row, and only what the scenario leaves open.
void HandleSlotClaimRequest(const SlotClaimRequest& message) {
  if (!IsHostHere() || net.stage != SetupStage::kInSetup) return;
  const std::optional<int> position = SenderPosition();
  const GameSetupSlot& slot = TheGameSetup().slots[message.row];
  const SetupRowRecord& asked = message.record;
  const bool own = position && slot.kind == SetupSlotKind::kHuman && slot.playerId == *position;
  // Kind, position and resource level must come back as they are, so a claim cannot close the row
  // or hand it over; race and team are held fixed only where locked.
  const bool allowed = own && asked.kind == SetupRowKind::kHuman && asked.position == *position &&
                       (!slot.raceLocked || asked.race == slot.race) &&
                       (!slot.teamLocked || asked.team == slot.team) &&
                       asked.resourceLevel == slot.resourceLevel && IsSetupInputAllowed();
  if (!allowed) return SendGameMessage(SlotClaimRefused{}, {.to = SenderId(), .runHere = false});
  // Starts from the host's own row and takes over just race and team. The colour must still be the
  // old one when SwapSlotColour runs, so that the side holding the wanted colour can receive it:
  // if row 0 has colour 2 and row 1 has 5, a claim by row 1 for 2 leaves row 0 with 5. Two rows
  // may change, so all are sent.
  SetupRowRecord record = MakeRowRecord(message.row);
  record.race = asked.race;
  record.team = asked.team;
  ApplyRowRecord(message.row, record);
  SwapSlotColour(message.row, asked.colour);
  BroadcastAllRows();
}

void HandleSlotClaimRefused(const SlotClaimRefused&) {
  // The host's rows stand; show them again in place of what this player picked.
  ForgetAsk();
  RefreshNetworkSetupScreen();
}

// Gives the leaver's row to the computer and closes the gap in the numbering: when position 1 of 0
// to 3 leaves, 2 becomes 1 and 3 becomes 2. The host then sends its rows so that the others show
// the same.
void HandleSetupPlayerLeft(int position) {
  if (!IsNetworkSetupActive()) return;
  GameSetupState& setup = EditGameSetup();
  for (GameSetupSlot& slot : setup.slots) {
    if (slot.kind != SetupSlotKind::kHuman) continue;
    if (slot.playerId == position) {
      Announce(FormatGameString(kLeftText, slot.playerName.View()));
      slot.kind = SetupSlotKind::kComputer;
      slot.playerName = {};
      slot.playerId = 0;
    } else if (slot.playerId > position) {
      --slot.playerId;
    }
  }
  // The marks move with the players: ready marks of no, yes, yes, no lose the entry of position 1
  // and become no, yes, no. The last entry is cleared because the shift brings nothing new into
  // it.
  std::shift_left(net.ready.begin() + position, net.ready.end(), 1);
  net.ready.back() = false;
  std::shift_left(net.admitted.begin() + position, net.admitted.end(), 1);
  net.admitted.back() = false;
  if (net.joiningPosition == position) net.joiningPosition = -1;
  if (net.joiningPosition > position) --net.joiningPosition;
  if (net.answers[position]) net.answers[position].reset();
  if (IsHostHere()) BroadcastAllRows();
  RefreshNetworkSetupScreen();
}

// A new scenario brings its own rows: the players already in the game take the first free ones.
void AnnounceSetupScenarioChoice() {
  if (!IsHostHere() || net.stage != SetupStage::kInSetup) return;
  // The list of games tells searchers how many places this map has.
  Session().SetMaxPlayers(TheGameSetup().playerCount);
  for (int position = 1; position < Session().GetSlotCount(); ++position) {
    if (!net.admitted[position]) continue;
    const std::optional<int> row = FindFreeRow();
    // With more players than rows the last ones get none. They stay in the session, but LocalRow
    // finds nothing for them when the game starts and they go back to the main menu.
    if (!row) break;
    GameSetupSlot& slot = EditGameSetup().slots[*row];
    // Marking the slot at once is what makes the next FindFreeRow go on to a later one.
    slot.kind = SetupSlotKind::kHuman;
    slot.playerId = position;
    slot.playerName = Session().GetPlayerName(position);
  }
  // Cleared here because the slots filled above already have their new kind when BroadcastAllRows
  // brings them back, so the host's handler sees no change of hands in them.
  ClearReadyMarks();
  ProposeSetupScenario();
  BroadcastAllRows();
  BroadcastAllSetupOptions();
}

void BroadcastAllSetupOptions() {
  if (!IsHostHere() || Session().GetSlotCount() <= 1) return;
  const GameSetupState& setup = TheGameSetup();
  const GameOptionsBlock& options = setup.options;
  const auto send = [](SetupOption option, int value) {
    SendGameMessage(SetupOptionMessage{.option = option, .value = value}, {.runHere = false});
  };
  send(SetupOption::kGameType, ToIndex(options.gameType));
  send(SetupOption::kBuildLevel, options.buildLevel);
  send(SetupOption::kArmyPoints, options.armyPoints);
  send(SetupOption::kFog, options.fogMode != FogMode::kOff);
  send(SetupOption::kHiddenMap, options.hiddenMap);
  send(SetupOption::kSites, options.sitesEnabled);
  send(SetupOption::kHandicap, options.handicap);
  for (const BattleRule rule : kAllBattleRules) {
    // A rule travels as an offset: the rule with index 3 is sent as kFirstRule + 3, and the
    // handler subtracts kFirstRule again.
    send(static_cast<SetupOption>(ToIndex(SetupOption::kFirstRule) + ToIndex(rule)),
         options.rules[rule]);
  }
  send(SetupOption::kTournament, setup.advanced.tournamentMode);
}

// The rules.

void SendSetupOption(SetupOption option, int value) {
  if (IsHostHere()) SendGameMessage(SetupOptionMessage{.option = option, .value = value});
}

void HandleSetupOptionMessage(const SetupOptionMessage& message) {
  if (!IsNetworkSetupActive()) return;
  GameSetupState& setup = EditGameSetup();
  GameOptionsBlock& options = setup.options;
  const int value = message.value;
  switch (message.option) {
    case SetupOption::kGameType:
      // An unknown game type leaves the choice alone, while the two numbers below are pulled into
      // range: 1500 army points become 1000.
      if (value >= 0 && value < kGameTypeCount) options.gameType = static_cast<GameType>(value);
      break;
    case SetupOption::kBuildLevel: options.buildLevel = std::clamp(value, 0, kMaxBuildLevel); break;
    case SetupOption::kArmyPoints: options.armyPoints = std::clamp(value, 0, 1000); break;
    case SetupOption::kFog: options.fogMode = value != 0 ? FogMode::kOn : FogMode::kOff; break;
    case SetupOption::kHiddenMap: options.hiddenMap = value != 0; break;
    case SetupOption::kSites: options.sitesEnabled = value != 0; break;
    case SetupOption::kHandicap: options.handicap = value != 0; break;
    case SetupOption::kTournament: setup.advanced.tournamentMode = value != 0; break;
    default: {
      // Whatever has no case above is taken for a battle rule, so a new option of another sort
      // needs its own case.
      const int rule = ToIndex(message.option) - ToIndex(SetupOption::kFirstRule);
      options.rules[static_cast<BattleRule>(rule)] = value != 0;
    }
  }
  ClearReadyMarks();
  RefreshNetworkSetupScreen();
}

// Readiness and the start.

void SetLocalSetupReady(bool ready) {
  const int position = LocalPosition();
  if (position < 0) return;
  SendGameMessage(PlayerReadyMessage{.position = position, .ready = ready},
                  {.to = kEveryPeer, .runHere = true});
}

void HandlePlayerReadyMessage(const PlayerReadyMessage& message) {
  if (net.stage != SetupStage::kInSetup) return;
  net.ready[message.position] = message.ready;
  RefreshNetworkSetupScreen();
}

bool IsPositionReady(int position) {
  // Position 0, the host, gives the start itself and needs no mark; other positions are checked
  // before they index the marks.
  return position == 0 || (IsSessionPosition(position) && net.ready[position]);
}

bool AreAllPlayersReady() {
  return std::ranges::all_of(TheGameSetup().slots, [](const GameSetupSlot& slot) {
    return !slot.IsPlaying() || slot.kind != SetupSlotKind::kHuman ||
           IsPositionReady(slot.playerId);
  });
}

void StartNetworkGame() {
  if (!IsHostHere() || !AreAllPlayersReady() || !IsSetupInputAllowed()) return;
  BeginNetworkGameStart();
}

// Which row each machine plays, the rules, the seed and the map, and then the start on every
// machine. A player who stopped being ready meanwhile stops the start.
void SendNetworkGameStart() {
  if (!IsHostHere() || !AreAllPlayersReady()) return RefreshNetworkSetupScreen();
  SlotValuesMessage rows{.hostValue = LocalRow().value_or(0)};
  for (int row = 0; row < kSetupRowCount; ++row) {
    // -1 stands for a row without a person: the host on row 0 and position 1 on row 2 give 0, -1,
    // 1.
    rows.rowValues[row] = static_cast<std::int16_t>(MakeRowRecord(row).position);
  }
  SendGameMessage(rows);
  SendGameMessage(SettingsBlockMessage{.advanced = TheGameSetup().advanced}, {.runHere = false});
  SendGameMessage(MakeSetupFlags(), {.runHere = false});
  const RandomMapParameters& map = TheGameSetup().randomMap;
  // Unlike the two messages before it, this one runs on the host too, which must seed its dice
  // from the same number. The start message comes last, after everything the machines need for it.
  SendGameMessage(RandomMapParamsMessage{.seed = GetClockSeconds(),
                                         .family = ToIndex(map.family),
                                         .mapSize = map.mapSize,
                                         .temples = map.temples,
                                         .critters = map.critters,
                                         .resourceLevel = map.resourceLevel,
                                         .noWatchTowers = map.noWatchTowers});
  SendGameMessage(StartGameMessage{});
}

// Every machine rolls the same dice from here on.
void HandleRandomMapParamsMessage(const RandomMapParamsMessage& message) {
  if (net.stage != SetupStage::kInSetup) return;
  // Done for fixed maps too; only the parameters below are limited to random ones.
  SeedDiceLcg(message.seed);
  if (TheGameSetup().IsRandomMap()) {
    SetRandomMapParameters(static_cast<TerrainFamily>(message.family), message.mapSize,
                           message.critters, message.resourceLevel, message.temples,
                           message.noWatchTowers);
  }
  // A machine that has lost its row has nothing to play.
  if (!IsHostHere() && !LocalRow()) LeaveToMainMenu(kGameStartingText);
}

// The host has closed the game, or is gone.
void HandleLeaveSetupMessage(const LeaveSetupMessage&) {
  if (IsHostHere() || !IsNetworkSetupActive()) return;
  // Before the set-up is entered, the host's closing counts as a failed join and not as leaving a
  // game.
  if (net.stage != SetupStage::kInSetup) return FailJoin(GetGameString(kHostClosedText));
  LeaveToMainMenu(kHostClosedText);
}

void HandleLeaveSetupMessage() {
  if (!IsNetworkSetupActive()) return;
  if (net.stage != SetupStage::kInSetup) return FailJoin(GetGameString(kHostLeftText));
  LeaveToMainMenu(kHostLeftText);
}

// Screens over the set-up.

void HandleBusyStartMessage(const BusyStartMessage&) {
  if (net.stage != SetupStage::kInSetup) return;
  // A count and not a flag: with two machines busy, the first to finish leaves the wait for the
  // other in place.
  ++net.busy;
  RefreshNetworkSetupScreen();
}

void HandleBusyEndMessage(const BusyEndMessage&) {
  if (net.stage != SetupStage::kInSetup) return;
  // An end can come without its start, when this machine entered the set-up in between; the count
  // then stays at 0.
  net.busy = std::max(net.busy - 1, 0);
  RefreshNetworkSetupScreen();
}

void HandleBusyQuery(const BusyQueryMessage&) {
  if (net.stage != SetupStage::kInSetup) return;
  SendGameMessage(BusyAnswerMessage{.value = net.joiningPosition >= 0 ? 1 : 0},
                  {.to = SenderId(), .runHere = false});
}

// An answer of 0 clears the whole count, however many starts were noted; any other value leaves it
// as it is.
void HandleBusyAnswer(const BusyAnswerMessage& message) {
  if (net.stage == SetupStage::kInSetup && message.value == 0) {
    net.busy = 0;
    RefreshNetworkSetupScreen();
  }
}

// Chat.

void SendSetupChatLine(std::string_view text) {
  const int position = LocalPosition();
  if (text.empty() || position < 0) return;
  // Runs here as well, so the speaker's own line reaches the chat through the same handler as
  // everyone else's.
  SendGameMessage(ChatLineMessage{.position = position, .text = text});
}

void HandleChatLineMessage(const ChatLineMessage& message) {
  if (net.stage != SetupStage::kInSetup) return;
  std::string speaker = Session().GetPlayerName(message.position);
  Announce(speaker + ": " + message.text.Text());
}

const std::vector<std::string>& GetSetupChatLines() { return net.chat; }

}  // namespace kv
