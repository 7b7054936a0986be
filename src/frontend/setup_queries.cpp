// The smaller questions of a network set-up: who brings which hero, which row each machine
// plays, a computer row's settings, and the host's values at the start.
#include <algorithm>

#include "core/safe_point.h"
#include "core/settings/global_rankings.h"
#include "frontend/game_ready_screen.h"
#include "frontend/game_setup.h"
#include "frontend/hero_summary.h"
#include "frontend/setup_session.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/dispatch.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "platform/platform.h"

namespace kv {
namespace {

struct QueryState {
  std::array<std::optional<PlayerInfoMessage>, kMaxSessionPlayers> heroes;  // By session position.
  std::array<std::optional<int>, kMaxSessionPlayers> rowAnswers{};
  SlotValuesMessage slotValues;
  SettingsBlockMessage settingsBlock;
  SetupFlagsMessage setupFlags;
  std::optional<std::uint32_t> gatheringSinceMs;  // The host waits for every machine's row.
  std::optional<std::uint32_t> gameReadySinceMs;  // While the game-ready screen shows.
};

// Long enough for everyone to see that the battle is about to begin.
constexpr std::uint32_t kGameReadyShowMs = 5000;
constexpr int kEveryoneReady = 1;
// A machine that has not confirmed its row by then holds up nobody: the host may start again.
constexpr std::uint32_t kRowAnswerPatienceMs = 10000;

QueryState queries;

int LocalPosition() { return TheNetSession().GetLocalPlayerSlot().value_or(-1); }

std::optional<int> LocalRow() {
  for (int row = 0; row < kSetupRowCount; ++row) {
    const GameSetupSlot& slot = TheGameSetup().slots[row];
    if (slot.kind == SetupSlotKind::kHuman && slot.playerId == LocalPosition()) return row;
  }
  return std::nullopt;
}

bool InSetup() { return GetSetupStage() == SetupStage::kInSetup; }

std::uint32_t Now() { return ThePlatform().Milliseconds(); }

}  // namespace

void IgnoreSetupMessage3009(const SetupSignal<MessageId{3009}>&) {}
void IgnoreSetupMessage3010(const SetupSignal<MessageId{3010}>&) {}

void HandlePlayerInfoRequest(const PlayerInfoRequest& request) {
  if (!InSetup() || LocalPosition() < 0) return;
  const HeroRecord& hero = GetCurrentHero();
  SendGameMessage(PlayerInfoMessage{.position = LocalPosition(),
                                    .name = hero.name.View(),
                                    .race = hero.race,
                                    .level = hero.level,
                                    .portrait = hero.portrait,
                                    .heroClass = hero.heroClass,
                                    .attributes = hero.attributes,
                                    .figure = hero.unitCode,
                                    .skills = hero.skills},
                  {.to = request.asker, .runHere = false});
}

// Only the hero that this player asked for opens the summary; others are kept quietly.
void HandlePlayerInfoMessage(const PlayerInfoMessage& message) {
  if (!InSetup()) return;
  queries.heroes[message.position] = message;
  if (message.position == GetAskedHeroPosition()) ShowHeroSummary(message);
}

std::optional<PlayerInfoMessage> GetPlayerHeroSummary(int position) {
  if (!IsSessionPosition(position)) return std::nullopt;
  return queries.heroes[position];
}

void HandleComputerSlotSettings(const ComputerSlotSettings& message) {
  if (InSetup()) EditGameSetup().aiSettings[message.row] = message.settings;
}

// A machine without a row has nothing to play, and goes. The row comes with the player's ranking.
void HandleSlotRequestMessage(const SlotRequestMessage&) {
  if (!InSetup() || TheNetSession().IsHost()) return;
  const std::optional<int> row = LocalRow();
  if (!row) return HandleLeaveSetupMessage();
  SendGameMessage(SlotRequestAnswer{.row = *row, .rankings = TheGlobalRankingEntry().ranked},
                  {.to = kHostPeer, .runHere = false});
}

void HandleSlotRequestAnswer(const SlotRequestAnswer& message) {
  const std::optional<int> position = TheNetSession().GetPositionOf(GetMessageSender());
  if (!InSetup() || !TheNetSession().IsHost() || !queries.gatheringSinceMs || !position) return;
  queries.rowAnswers[*position] = message.row;
  for (int each = 1; each < TheNetSession().GetSlotCount(); ++each) {
    if (!queries.rowAnswers[each]) return;
  }
  queries.rowAnswers = {};
  queries.gatheringSinceMs.reset();
  SendGameMessage(GameReadyMessage{.value = kEveryoneReady});
}

// Every machine has answered for its row: the battle begins once everyone has seen so.
void HandleGameReadyMessage(const GameReadyMessage& message) {
  if (!InSetup()) return;
  queries.gameReadySinceMs = Now();
  ShowGameReadyScreen(message.value);
}

void BeginNetworkGameStart() {
  queries.rowAnswers = {};
  queries.gameReadySinceMs.reset();
  if (TheNetSession().GetSlotCount() <= 1) return SendNetworkGameStart();
  queries.gatheringSinceMs = Now();
  SendGameMessage(SlotRequestMessage{}, {.runHere = false});
}

bool IsNetworkGameStartUnderWay() { return queries.gatheringSinceMs || queries.gameReadySinceMs; }

int GetGameReadySecondsLeft() {
  if (!queries.gameReadySinceMs) return 0;
  const std::uint32_t shown = Now() - *queries.gameReadySinceMs;
  return shown >= kGameReadyShowMs ? 0 : static_cast<int>((kGameReadyShowMs - shown + 999) / 1000);
}

void CheckGameReadyCount() {
  if (queries.gatheringSinceMs && Now() - *queries.gatheringSinceMs > kRowAnswerPatienceMs) {
    queries.gatheringSinceMs.reset();
    queries.rowAnswers = {};
    RefreshNetworkSetupScreen();
  }
  if (!queries.gameReadySinceMs || Now() - *queries.gameReadySinceMs < kGameReadyShowMs) return;
  queries.gameReadySinceMs.reset();
  CloseGameReadyScreen();
  if (InSetup() && TheNetSession().IsHost()) SendNetworkGameStart();
}

void ResetSetupQueries() {
  queries = {};
  ForgetAskedHero();
}

void HandleSlotQuery(const SlotQueryMessage&) {
  if (!InSetup()) return;
  SendGameMessage(
      SlotQueryAnswer{.player = TheNetSession().GetLocalPlayerId(), .row = LocalRow().value_or(-1)},
      {.to = kHostPeer, .runHere = false});
}

// The host puts right a row that a machine no longer claims.
void HandleSlotQueryAnswer(const SlotQueryAnswer& message) {
  const std::optional<int> position = TheNetSession().GetPositionOf(message.player);
  if (!InSetup() || !TheNetSession().IsHost() || !position || message.player != GetMessageSender())
    return;
  for (int row = 0; row < kSetupRowCount; ++row) {
    const GameSetupSlot& slot = TheGameSetup().slots[row];
    if (slot.kind == SetupSlotKind::kHuman && slot.playerId == *position && row != message.row) {
      SetupRowRecord record = MakeRowRecord(row);
      record.kind = SetupRowKind::kComputer;
      record.position = -1;
      record.name = {};
      ApplyRowRecord(row, record);
      SendSetupRow(row);
    }
  }
}

// A machine has left the set-up: its row is freed, and the host asks every machine which row it
// plays, to put right whatever the departure has confused.
void ClearRemoteSlotAnswers(int position) {
  queries.rowAnswers = {};
  // A start under way waits for nobody who has gone: the host starts again when it will.
  queries.gatheringSinceMs.reset();
  queries.gameReadySinceMs.reset();
  // The positions behind the leaver move up, so what they told of their heroes no longer fits.
  queries.heroes = {};
  ForgetAskedHero();
  RunAtSafePoint([] {
    CloseGameReadyScreen();
    RefreshNetworkSetupScreen();
  });
  HandleSetupPlayerLeft(position);
  if (InSetup() && TheNetSession().IsHost()) {
    SendGameMessage(SlotQueryMessage{}, {.runHere = false});
  }
}

void HandleSlotValuesMessage(const SlotValuesMessage& message) { queries.slotValues = message; }

// The host's last word on the rules before the battle: every machine starts with the same ones.
void HandleSettingsBlockMessage(const SettingsBlockMessage& message) {
  if (!InSetup() || TheNetSession().IsHost()) return;
  queries.settingsBlock = message;
  EditGameSetup().advanced = message.advanced;
}

void HandleSetupFlagsMessage(const SetupFlagsMessage& message) {
  if (!InSetup() || TheNetSession().IsHost()) return;
  queries.setupFlags = message;
  SetupFlagsMessage flags = message;
  GameOptionsBlock& options = EditGameSetup().options;
  options.fogMode = flags.Flag(SetupFlag::kFog) ? FogMode::kOn : FogMode::kOff;
  options.hiddenMap = flags.Flag(SetupFlag::kHiddenMap);
  options.sitesEnabled = flags.Flag(SetupFlag::kSites);
  options.handicap = flags.Flag(SetupFlag::kHandicap);
  for (const BattleRule rule : kAllBattleRules) options.rules[rule] = flags.Rule(rule);
}

SetupFlagsMessage MakeSetupFlags() {
  const GameOptionsBlock& options = TheGameSetup().options;
  SetupFlagsMessage flags;
  flags.Flag(SetupFlag::kFog) = options.fogMode != FogMode::kOff;
  flags.Flag(SetupFlag::kHiddenMap) = options.hiddenMap;
  flags.Flag(SetupFlag::kSites) = options.sitesEnabled;
  flags.Flag(SetupFlag::kHandicap) = options.handicap;
  for (const BattleRule rule : kAllBattleRules) flags.Rule(rule) = options.rules[rule];
  return flags;
}

}  // namespace kv
