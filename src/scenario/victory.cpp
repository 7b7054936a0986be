// The local side's end of a battle: the jingle, the picture over the map, and the way out.

#include "scenario/victory.h"

#include <cstdint>
#include <cstdlib>

#include "audio/sound_system.h"
#include "battle/battle_end.h"
#include "battle/input/pointer_mode.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "panels/picture_panel.h"
#include "platform/platform.h"
#include "scenario/triggers/trigger_manager.h"
#include "world/events/announcements.h"

namespace kv {
namespace {

// Two end sequences this close together are one event reported twice.
constexpr std::uint32_t kEndSoundGuardMs = 1000;
// Long enough for a last message to leave before the session closes.
constexpr int kPendingEndTicks = 10;

// One battle's end, made anew with each battle.
struct EndOfBattleState {
  bool started = false;
  ChannelId endSoundChannel = kNoChannel;
  bool localWon = false;
  bool localLost = false;
  bool decided = false;
  bool pendingEnd = false;
  bool pendingWon = false;
  int pendingTicks = 0;
};

EndOfBattleState state;
// Outlives the battle: an end reported twice, the second time as the next battle opens, sounds
// once.
std::uint32_t lastEndSoundTime = 0;

struct EndSequence {
  const char* sound;
  void (*showPicture)(ChannelId);
};

void ShowEndPicture(ChannelId channel, FourCc picture, Announcement announcement, bool victory) {
  if (channel != state.endSoundChannel) return;
  TheSoundSystem().SetSampleDoneCallback(nullptr);
  ClearDragSelection();
  if (HasMapView()) {
    MapView& view = TheMapView();
    view.EndBuildingPlacement();
    view.CloseMapViewPanel();
    GamePanelPtr panel = CreateSpritePicturePanel(picture, false);
    const bool shown = panel != nullptr;
    if (shown) view.OpenMapViewPanel(std::move(panel));
    // Without its picture the defeat is still announced; the victory says nothing.
    if (shown || !victory) PlaySystemAnnouncement(announcement);
  }
  state.decided = true;
}

void ShowDefeatPicture(ChannelId channel) {
  ShowEndPicture(channel, kDefeatPicture, Announcement::kDefeat, false);
}

void ShowVictoryPicture(ChannelId channel) {
  ShowEndPicture(channel, kVictoryPicture, Announcement::kVictory, true);
}

void StartEndSequence(const EndSequence& sequence) {
  if (state.started) return;
  state.started = true;

  const std::uint32_t now = ThePlatform().Milliseconds();
  if (lastEndSoundTime != 0 &&
      std::abs(static_cast<std::int64_t>(now) - lastEndSoundTime) < kEndSoundGuardMs) {
    return;
  }
  lastEndSoundTime = now;

  const GameOptions& options = TheOptions();
  if (options.victoryDefeatBuildup && options.overallVolume > 0) {
    state.endSoundChannel = kNoChannel;
    if (HasTriggerManager()) TheTriggerManager().DeactivateTriggerManager();
    TheSoundSystem().SetSampleDoneCallback(sequence.showPicture);
    state.endSoundChannel = TheSoundSystem().PlaySoundFile(sequence.sound);
    if (state.endSoundChannel != kNoChannel) return;
    TheSoundSystem().SetSampleDoneCallback(nullptr);
  }
  sequence.showPicture(kNoChannel);
}

}  // namespace

void TriggerVictory() { StartEndSequence({"Victory.wav", ShowVictoryPicture}); }
void TriggerDefeat() { StartEndSequence({"Defeat.wav", ShowDefeatPicture}); }

bool IsBattleDecided() { return state.decided; }
void SetBattleDecided(bool decided) { state.decided = decided; }

void ReportLocalSideResult(bool won) { (won ? state.localWon : state.localLost) = true; }
bool HasLocalSideWon() { return state.localWon; }
bool HasLocalSideLost() { return state.localLost; }
void ClearLocalSideResult() { state.localWon = state.localLost = false; }

void ResetEndOfBattleState() { state = {}; }

void ForgetLastEndSound() { lastEndSoundTime = 0; }

void EndScenarioKeepResults() { EndBattle(BattleEnding::kVictory); }

void EndScenarioAndReset() {
  if (HasTriggerManager()) TheTriggerManager().DeactivateTriggerManager();
  EndBattle(BattleEnding::kDefeat);
}

void ScheduleEndScenario(bool won) {
  state.pendingTicks = 0;
  state.pendingWon = won;
  state.pendingEnd = true;
}

void TickPendingEndScenario() {
  if (!state.pendingEnd) return;
  if (++state.pendingTicks <= kPendingEndTicks) return;
  state.pendingEnd = false;
  EndBattle(state.pendingWon ? BattleEnding::kVictory : BattleEnding::kDefeat);
  state.pendingWon = false;
  state.pendingTicks = 0;
}

}  // namespace kv
