// Joining a network set-up, its rows and rules, readiness and the start.
//
// A joiner walks through a fixed handshake with the host, one answer for each question:
//   3007 -> 3008 slot kinds -> 3032 -> 3033 alliances -> 3002 -> 3003 rules -> 3004 -> 3005 rows
//   -> 3017 -> 3016 scenario, and then the file if the joiner lacks it.
// Meanwhile the host lets nobody else in, and changes nothing.
#include "frontend/setup_protocol.h"

#include <algorithm>
#include <utility>

#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/text/game_text.h"
#include "frontend/game_setup.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "frontend/message_box.h"
#include "frontend/setup_choices.h"
#include "frontend/setup_session.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/dispatch.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/platform.h"
#include "scenario/random_maps/map_dice.h"

namespace kv {
namespace {

constexpr TextId kGameFullText{2902};
constexpr TextId kGameStartingText{2903};
constexpr TextId kHostBusyText{2928};
constexpr TextId kHostSilentText{2904};
constexpr TextId kHostClosedText{2905};
constexpr TextId kHostLeftText{2901};
constexpr TextId kJoinedText{2908};
constexpr TextId kLeftText{237};
constexpr TextId kNetworkGameTitle{2912};

// A host that has not let this machine in by then never will.
constexpr std::uint32_t kJoinPatienceMs = 20000;
constexpr std::size_t kChatLinesKept = 3;

NetSetupState net;
std::optional<PeerId> earlyJoiner;

void AnswerJoinStart(PeerId joiner, int position);

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

NetSession& Session() { return TheNetSession(); }

bool IsHostHere() { return Session().IsHost(); }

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

void BroadcastAllRows() {
  for (int row = 0; row < kSetupRowCount; ++row) BroadcastRow(row);
}

// The first row of the scenario that no person plays yet.
std::optional<int> FindFreeRow() {
  const GameSetupState& setup = TheGameSetup();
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

std::optional<int> RowOfPosition(int position) {
  for (int row = 0; row < kSetupRowCount; ++row) {
    const GameSetupSlot& slot = TheGameSetup().slots[row];
    if (slot.kind == SetupSlotKind::kHuman && slot.playerId == position) return row;
  }
  return std::nullopt;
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
  slot.kind = static_cast<SetupSlotKind>(ToIndex(record.kind));
  slot.race = record.race;
  slot.colour = record.colour;
  slot.team = record.team;
  slot.resourceLevel = record.resourceLevel;
  slot.computerLevel = record.computerLevel;
  slot.playerId = std::max(record.position, 0);
  slot.playerName = record.name.View();
}

void BeginHostedSetup() {
  net = {};
  ResetSetupQueries();
  SetStage(SetupStage::kInSetup);
  SetGameMode(GameMode::kMultiplayer);
  OpenGameSetupScreen(GameSetupRequest{.localOnly = false}, GetCurrentHero(), false);
  const std::optional<PeerId> joiner = std::exchange(earlyJoiner, std::nullopt);
  if (const std::optional<int> position = joiner ? Session().GetPositionOf(*joiner) : std::nullopt)
    AnswerJoinStart(*joiner, *position);
}

void BeginJoinHandshake() {
  net = {};
  ResetSetupQueries();
  SetStage(SetupStage::kJoining);
  SetGameMode(GameMode::kMultiplayer);
  ClearGameSetup();
  EditGameSetup().host = false;
  EditGameSetup().localSession = false;
  EditGameSetup().heroName = GetCurrentHero().name;
  SendGameMessage(JoinStartMessage{.value = LocalPosition()}, {.to = kHostPeer, .urgent = true});
}

void FailJoin(std::string why) {
  net.failure = std::move(why);
  net.stage = SetupStage::kNone;
  net.incoming.reset();
  Session().RequestLeaveSession();
}

void CheckJoinHandshake() {
  const bool waiting = net.stage == SetupStage::kJoining || net.stage == SetupStage::kLoadingFile;
  if (waiting && Now() - net.stageStartMs > kJoinPatienceMs)
    FailJoin(GetGameString(kHostSilentText));
}

void EnterJoinedSetup() {
  SetStage(SetupStage::kInSetup);
  net.incoming.reset();
  RunAtSafePoint([] {
    if (net.stage == SetupStage::kInSetup) {
      OpenGameSetupScreen(GameSetupRequest{.localOnly = false}, GetCurrentHero(), false);
    }
  });
}

void EndNetworkSetup() {
  net = {};
  ResetSetupQueries();
  Session().RequestLeaveSession();
}

void FinishNetworkSetup() {
  net = {};
  ResetSetupQueries();
}

bool IsSetupInputAllowed() {
  return net.joiningPosition < 0 && net.busy == 0 && net.scenarioReady &&
         !IsNetworkGameStartUnderWay();
}

namespace {

// The host answers a newcomer, or turns it away.
void AnswerJoinStart(PeerId joiner, int position) {
  const SendOptions toJoiner{.to = joiner, .urgent = true, .runHere = false};
  if (net.joiningPosition >= 0 && net.joiningPosition != position) {
    return SendGameMessage(KickMessage{.value = ToIndex(JoinRefusal::kBusy)}, toJoiner);
  }
  if (!net.admitted[position] && !FindFreeRow()) {
    return SendGameMessage(JoinRefusedMessage{.why = JoinRefusal::kFull}, toJoiner);
  }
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
  const std::optional<int> position = SenderPosition();
  if (!IsHostHere() || !position) return;
  if (net.stage == SetupStage::kNone && !Session().IsLocalOnlyPeer()) earlyJoiner = SenderId();
  if (net.stage == SetupStage::kInSetup) AnswerJoinStart(SenderId(), *position);
}

void HandleSlotKindsMessage(const SlotKindsMessage& message) {
  if (net.stage != SetupStage::kJoining) return;
  GameSetupState& setup = EditGameSetup();
  for (int row = 0; row < kSetupRowCount; ++row) {
    setup.slots[row].kind = static_cast<SetupSlotKind>(ToIndex(message.kinds[row]));
    setup.slots[row].computerLevel = message.computerLevels[row];
    setup.aiSettings[row] = message.computers[row];
  }
  net.stageStartMs = Now();
  SendGameMessage(AllianceTableRequest{}, {.to = kHostPeer, .urgent = true});
}

bool IsJoinerAsking() {
  return IsHostHere() && net.joiningPosition >= 0 && SenderPosition() == net.joiningPosition;
}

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
  if (net.stage != SetupStage::kJoining) return;
  EditGameSetup().options = message.options;
  net.stageStartMs = Now();
  SendGameMessage(JoinerIdentityMessage{.value = LocalPosition()},
                  {.to = kHostPeer, .urgent = true});
}

// The joiner takes the first row that no person plays; everyone else learns of it at once.
void HandleJoinerIdentity(const JoinerIdentityMessage&) {
  if (!IsJoinerAsking()) return;
  std::optional<int> row = RowOfPosition(net.joiningPosition);
  if (!row) row = FindFreeRow();
  const PeerId joiner = SenderId();
  if (!row) {
    net.joiningPosition = -1;
    SendGameMessage(BusyEndMessage{}, {.runHere = false});
    return SendGameMessage(JoinRefusedMessage{.why = JoinRefusal::kFull}, {.to = joiner});
  }
  GameSetupSlot& slot = EditGameSetup().slots[*row];
  slot.kind = SetupSlotKind::kHuman;
  slot.playerId = net.joiningPosition;
  slot.playerName = Session().GetPlayerName(net.joiningPosition);
  net.admitted[net.joiningPosition] = true;
  BroadcastRow(*row);
  for (int each = 0; each < kSetupRowCount; ++each) {
    SendGameMessage(SlotTableMessage{.row = each, .record = MakeRowRecord(each)},
                    {.to = joiner, .runHere = false});
  }
}

void HandleSlotTableMessage(const SlotTableMessage& message) {
  if (net.stage != SetupStage::kJoining) return;
  ApplyRowRecord(message.row, message.record);
  net.stageStartMs = Now();
  if (message.row == kSetupRowCount - 1) {
    SendGameMessage(ScenarioInfoRequest{}, {.to = kHostPeer, .urgent = true});
  }
}

// The last answer of the handshake: the newcomer is in, and the host is free again.
void HandleScenarioInfoRequest(const ScenarioInfoRequest&) {
  if (!IsJoinerAsking()) return;
  const PeerId joiner = SenderId();
  const std::string name = Session().GetPlayerName(net.joiningPosition);
  net.joiningPosition = -1;
  SendGameMessage(ScenarioInfoMessage{.scenario = net.scenario}, {.to = joiner, .runHere = false});
  SendGameMessage(BusyEndMessage{}, {.runHere = false});
  Announce(FormatGameString(kJoinedText, name));
}

void HandleJoinRefusedMessage(const JoinRefusedMessage& message) {
  if (net.stage != SetupStage::kJoining) return;
  FailJoin(GetGameString(message.why == JoinRefusal::kFull ? kGameFullText : kGameStartingText));
}

void HandleKickMessage(const KickMessage& message) {
  if (net.stage == SetupStage::kJoining || net.stage == SetupStage::kLoadingFile) {
    const bool busy = message.value == ToIndex(JoinRefusal::kBusy);
    return FailJoin(GetGameString(busy ? kHostBusyText : kGameStartingText));
  }
  if (net.stage == SetupStage::kInSetup) LeaveToMainMenu(kGameStartingText);
}

// The rows.

void HandlePlayerRowUpdate(const PlayerRowUpdate& message) {
  if (!IsNetworkSetupActive()) return;
  const SetupSlotKind before = TheGameSetup().slots[message.row].kind;
  ApplyRowRecord(message.row, message.record);
  // A row that changes hands is no longer ready.
  if (before != TheGameSetup().slots[message.row].kind) ClearReadyMarks();
  RefreshNetworkSetupScreen();
}

void SendSetupRow(int row) {
  if (!IsSetupRow(row)) return;
  if (IsHostHere()) return BroadcastRow(row);
  SendGameMessage(SlotClaimRequest{.row = row, .record = MakeRowRecord(row)},
                  {.to = kHostPeer, .runHere = false});
}

// A player may change only its own row, and only what the scenario leaves open.
void HandleSlotClaimRequest(const SlotClaimRequest& message) {
  if (!IsHostHere() || net.stage != SetupStage::kInSetup) return;
  const std::optional<int> position = SenderPosition();
  const GameSetupSlot& slot = TheGameSetup().slots[message.row];
  const SetupRowRecord& asked = message.record;
  const bool own = position && slot.kind == SetupSlotKind::kHuman && slot.playerId == *position;
  const bool allowed = own && asked.kind == SetupRowKind::kHuman && asked.position == *position &&
                       (!slot.raceLocked || asked.race == slot.race) &&
                       (!slot.teamLocked || asked.team == slot.team) &&
                       asked.resourceLevel == slot.resourceLevel && IsSetupInputAllowed();
  if (!allowed) return SendGameMessage(SlotClaimRefused{}, {.to = SenderId(), .runHere = false});
  SetupRowRecord record = MakeRowRecord(message.row);
  record.race = asked.race;
  record.team = asked.team;
  ApplyRowRecord(message.row, record);
  SwapSlotColour(message.row, asked.colour);
  BroadcastAllRows();
}

void HandleSlotClaimRefused(const SlotClaimRefused&) {
  // The host's rows stand; show them again in place of what this player picked.
  RefreshNetworkSetupScreen();
}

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
  for (int position = 1; position < Session().GetSlotCount(); ++position) {
    if (!net.admitted[position]) continue;
    const std::optional<int> row = FindFreeRow();
    if (!row) break;
    GameSetupSlot& slot = EditGameSetup().slots[*row];
    slot.kind = SetupSlotKind::kHuman;
    slot.playerId = position;
    slot.playerName = Session().GetPlayerName(position);
  }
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
    rows.rowValues[row] = static_cast<std::int16_t>(MakeRowRecord(row).position);
  }
  SendGameMessage(rows);
  SendGameMessage(SettingsBlockMessage{.advanced = TheGameSetup().advanced}, {.runHere = false});
  SendGameMessage(MakeSetupFlags(), {.runHere = false});
  const RandomMapParameters& map = TheGameSetup().randomMap;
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
  ++net.busy;
  RefreshNetworkSetupScreen();
}

void HandleBusyEndMessage(const BusyEndMessage&) {
  if (net.stage != SetupStage::kInSetup) return;
  net.busy = std::max(net.busy - 1, 0);
  RefreshNetworkSetupScreen();
}

void HandleBusyQuery(const BusyQueryMessage&) {
  if (net.stage != SetupStage::kInSetup) return;
  SendGameMessage(BusyAnswerMessage{.value = net.joiningPosition >= 0 ? 1 : 0},
                  {.to = SenderId(), .runHere = false});
}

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
  SendGameMessage(ChatLineMessage{.position = position, .text = text});
}

void HandleChatLineMessage(const ChatLineMessage& message) {
  if (net.stage != SetupStage::kInSetup) return;
  std::string speaker = Session().GetPlayerName(message.position);
  Announce(speaker + ": " + message.text.Text());
}

const std::vector<std::string>& GetSetupChatLines() { return net.chat; }

}  // namespace kv
