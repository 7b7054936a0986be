/*
 * Holds the one game mode of the process, kNone until SetGameMode is called.
 */
#include "core/game_mode.h"

namespace kv {
namespace {

GameMode currentMode = GameMode::kNone;

}  // namespace

GameMode GetGameMode() { return currentMode; }

void SetGameMode(GameMode mode) { currentMode = mode; }

}  // namespace kv
