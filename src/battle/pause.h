// Stops the game clock and silences the battle.
#pragma once

#include <cstdint>
#include <optional>

namespace kv {

void TogglePause(bool showNotice);
inline void TogglePauseWithNotice() { TogglePause(true); }

// While a pause holds the battle silent, the volume that it gives back on resuming: what the
// options show and change meanwhile.
std::optional<std::int16_t> GetVolumeKeptByPause();
void SetVolumeKeptByPause(std::int16_t volume);

// Gives back the speed and the volume, if paused, without touching the world.
void CancelPause();

}  // namespace kv
