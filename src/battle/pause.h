// Stops the game clock and silences the battle.
#pragma once

namespace kv {

void TogglePause(bool showNotice);
inline void TogglePauseWithNotice() { TogglePause(true); }

// Gives back the speed and the volume, if paused, without touching the world.
void CancelPause();

}  // namespace kv
