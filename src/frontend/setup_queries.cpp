// The smaller questions of a network set-up: who brings which hero, which row each machine
// plays, a computer row's settings, and the host's values at the start.
#include <algorithm>

#include "frontend/game_setup.h"
#include "frontend/hero_summary.h"
#include "frontend/setup_session.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/dispatch.h"
#include "net/send.h"
#include "net/session/net_session.h"

namespace kv {
namespace {

struct QueryState {
  std::array<std::optional<PlayerInfoMessage>, kMaxSessionPlayers> heroes;  // By session position.
  std::array<std::optional<int>, kMaxSessionPlayers> rowAnswers{};
  SlotValuesMessage slotValues;
  SettingsBlockMessage settingsBlock;
  SetupFlagsMessage setupFlags;
};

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

// A machine without a row has nothing to play, and goes.
void HandleSlotRequestMessage(const SlotRequestMessage&) {
  if (!InSetup() || TheNetSession().IsHost()) return;
  const std::optional<int> row = LocalRow();
  if (!row) return HandleLeaveSetupMessage();
  SendGameMessage(SlotRequestAnswer{.row = *row}, {.to = kHostPeer, .runHere = false});
}

void HandleSlotRequestAnswer(const SlotRequestAnswer& message) {
  const std::optional<int> position = TheNetSession().GetPositionOf(GetMessageSender());
  if (!InSetup() || !TheNetSession().IsHost() || !position) return;
  queries.rowAnswers[*position] = message.row;
  for (int each = 1; each < TheNetSession().GetSlotCount(); ++each) {
    if (!queries.rowAnswers[each]) return;
  }
  queries.rowAnswers = {};
  SendGameMessage(GameReadyMessage{.value = 1});
}

// Every machine has answered for its row: the host may start.
void HandleGameReadyMessage(const GameReadyMessage&) {
  if (InSetup()) RefreshNetworkSetupScreen();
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
  // The positions behind the leaver move up, so what they told of their heroes no longer fits.
  queries.heroes = {};
  if (GetAskedHeroPosition() >= 0) CloseHeroSummary();
  HandleSetupPlayerLeft(position);
  if (InSetup() && TheNetSession().IsHost()) {
    SendGameMessage(SlotQueryMessage{}, {.runHere = false});
  }
}

void HandleSlotValuesMessage(const SlotValuesMessage& message) { queries.slotValues = message; }
void HandleSettingsBlockMessage(const SettingsBlockMessage& message) {
  queries.settingsBlock = message;
}
void HandleSetupFlagsMessage(const SetupFlagsMessage& message) { queries.setupFlags = message; }

}  // namespace kv
