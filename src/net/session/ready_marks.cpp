#include "net/session/ready_marks.h"

#include <algorithm>
#include <array>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/game_mode.h"
#include "net/authority.h"
#include "net/handlers/sides.h"
#include "net/messages/session.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "panels/mission_panel.h"

namespace kv {
namespace {

constexpr int kReadyMarkCount = 8;

std::array<bool, kReadyMarkCount> playerReadyMarks{};
bool battleStarted = false;

bool IsMarkIndex(int position) { return position >= 0 && position < kReadyMarkCount; }

// The host starts the battle once every machine has reported. When a machine leaves, the one at
// the first position may start it too, for the host may be the one that has left.
void StartIfAllReady(bool orFirstPosition = false) {
  const bool mayStart =
      IsSessionHost() || (orFirstPosition && TheNetSession().GetLocalPlayerSlot() == 0);
  if (!mayStart || battleStarted) return;
  // By positions: while a machine's departure is being reported the peer still counts it.
  const int players = std::min(TheNetSession().GetSlotCount(), kReadyMarkCount);
  if (!std::all_of(playerReadyMarks.begin(), playerReadyMarks.begin() + players, std::identity{}))
    return;
  SendGameMessage(BattleStartMessage{});
}

}  // namespace

void ClearPlayerReadyMarks() {
  playerReadyMarks.fill(false);
  battleStarted = false;
}

void SetPlayerReadyMark(int position) {
  if (IsMarkIndex(position)) playerReadyMarks[position] = true;
}

// The marks behind the gap move up, as the positions of their machines do.
void RemoveReadyEntry(int position) {
  if (!IsMarkIndex(position) || battleStarted) return;
  std::shift_left(playerReadyMarks.begin() + position, playerReadyMarks.end(), 1);
  playerReadyMarks.back() = false;
  StartIfAllReady(true);
}

bool IsBattleStarted() { return battleStarted; }

void MarkBattleStarted() { battleStarted = true; }

void HandleBattleReadyMessage(const BattleReadyMessage& message) {
  SetPlayerReadyMark(message.position);
  StartIfAllReady();
}

void HandleBattleStartMessage(const BattleStartMessage&) {
  // A second start, from a repeated or a forged message, would open the mission a second time.
  if (battleStarted) return;
  battleStarted = true;
  if (HasMapView()) TheMapView().CloseMapViewPanel();
  InvalidateCommandPanel();
  if (const std::optional<int> seconds = GetBattleTimeLimit(); seconds && HasMapView()) {
    TheMapView().StartCountdownTimer(*seconds);
  }
  if (GetGameMode() != GameMode::kMultiplayer) return;
  ShowMissionAtBattleStart();
  SendPlayerSummaryMessage(GetLocalPlayer());
}

}  // namespace kv
