#include "battle/pause.h"

#include <cstdint>

#include "audio/world_sounds.h"
#include "battleview/game_view_overlays.h"
#include "core/game_clock.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"

namespace kv {
namespace {

// The notice names the new speed: its text follows the first by the speed's number.
constexpr int kFirstSpeedText = 88;
constexpr int kNoticeLength = 3;  // In the banners' units.
constexpr int kDefaultColour = -1;

struct PauseState {
  bool holding = false;  // This pause silenced the battle, and owes it its volume.
  GameSpeed savedSpeed = GameSpeed::kNormal;
  std::int16_t savedVolume = 0;
};

PauseState pause;

void ShowSpeedNotice(GameSpeed speed) {
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(GetGameString(TextId{kFirstSpeedText + static_cast<int>(speed)}));
  overlays.ShowOverlayMessage(BannerKind::kCentredShort, kNoticeLength, kDefaultColour);
}

void Resume() {
  SetGameSpeed(pause.savedSpeed);
  if (pause.holding) TheOptions().overallVolume = pause.savedVolume;
  pause.holding = false;
}

}  // namespace

void TogglePause(bool showNotice) {
  if (GetGameSpeed() != GameSpeed::kPaused) {
    pause.savedSpeed = GetGameSpeed();
    SetGameSpeed(GameSpeed::kPaused);
    pause.savedVolume = TheOptions().overallVolume;
    pause.holding = true;
    TheOptions().overallVolume = 0;
  } else {
    Resume();
  }
  BuildVolumeTable();
  UpdateWorldSounds();
  if (showNotice) ShowSpeedNotice(GetGameSpeed());
}

std::optional<std::int16_t> GetVolumeKeptByPause() {
  if (!pause.holding) return std::nullopt;
  return pause.savedVolume;
}

void SetVolumeKeptByPause(std::int16_t volume) {
  if (pause.holding) pause.savedVolume = volume;
}

// A battle that ends while paused must not leave the next one stopped and silent.
void CancelPause() {
  if (!pause.holding) return;
  Resume();
  BuildVolumeTable();
}

}  // namespace kv
