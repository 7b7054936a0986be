/*
 * Ends a battle in two stages. EndBattle stops play at once and queues FinishBattle, which at a
 * safe point tears the world down and opens the next screen. The pending flag spans both stages,
 * and battle code reads it through IsBattleEnding to know when to leave the world alone.
 */
#include "battle/battle_end.h"

#include "audio/sound_sets.h"
#include "audio/talking_head.h"
#include "battle/battle_display.h"
#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/pause.h"
#include "core/game_clock.h"
#include "core/safe_point.h"
#include "display/display_system.h"
#include "frontend/loading_screen.h"
#include "frontend/main_menu.h"
#include "heroes/retinue/retinue.h"
#include "heroes/screens/hero_screens.h"
#include "net/session/net_session.h"
#include "net/session/ready_marks.h"
#include "net/session/start_barrier.h"
#include "scenario/triggers/trigger_manager.h"

namespace kv {
namespace {

constexpr int kShortBattleMilliseconds = 5 * 60 * 1000;

bool endingPending = false;

void FinishBattle(BattleEnding ending) {
  TheDisplay().RunScreenTransition();
  // The retinue is brought up to date from the world, so this has to come before the teardown.
  if (HasBattleWorld()) UpdateRetinueAfterBattle(GetLocalPlayer());
  TearDownBattle();
  // Cleared before the next screen opens, so a later battle can be ended in its turn.
  endingPending = false;

  if (ending == BattleEnding::kAbandoned) {
    ShowMainMenu();
  } else {
    OpenVictoryDefeatScreen(ending == BattleEnding::kVictory);
  }
}

}  // namespace

void EndBattle(BattleEnding ending) {
  if (endingPending) return;
  endingPending = true;

  BattleState& battle = EditBattle();
  // Added to the time already there, so earlier play counts too. WasBattleShort relies on this
  // sum.
  battle.elapsedTime += GetGameClock() - battle.startTime;
  SetBattleInputEnabled(false);
  if (HasTriggerManager()) TheTriggerManager().DeactivateTriggerManager();
  LeaveBattleSession();
  RunAtSafePoint([ending] { FinishBattle(ending); });
}

bool IsBattleEnding() { return endingPending; }

// The limit is 300000 milliseconds; a battle of exactly that length is not short.
bool WasBattleShort() { return TheBattle().elapsedTime < kShortBattleMilliseconds; }

void LeaveBattleSession() {
  TheNetSession().ScheduleNetPeerReset();
  TheNetSession().CancelHostSearch();
}

void TearDownBattle() {
  EndPortraitVideo();
  CancelPause();
  CloseBattleScreen();
  DeleteBattleWorld(SpriteBankFate::kKeep);
  UnloadUnitSoundSet();
  LeaveBattleDisplay();
}

void RemovePlayerFromGame(PlayerId side) {
  if (!IsSide(side)) return;
  EditSideSlot(side).present = false;
  MarkPlayerRemoved(side);
  CompleteSlotHandshake(side);
  // A machine that has already lost its position is no longer waited for.
  if (const auto position = TheNetSession().GetPositionOfSide(side)) SetPlayerReadyMark(*position);
}

}  // namespace kv
