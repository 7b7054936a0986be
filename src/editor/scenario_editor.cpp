#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "editor/editor_state.h"

namespace kv {

// The game ships no screen for the editor, so no tool is ever taken up.
EditorToolState GetEditorToolState() { return EditorToolState::kNone; }

bool StartScenarioEditor(int mapSize) {
  CloseBattleScreen();
  if (!CreateRandomMapForEditor({.mapSize = mapSize})) return false;
  SetBattleMode(false);
  SetGameMode(GameMode::kEditor);
  return true;
}

}  // namespace kv
