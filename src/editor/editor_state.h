// What the world and its view need to know of the scenario editor.
#pragma once

namespace kv {

enum class EditorToolState {
  kNone = 0,
  kPlacingItem = 12,  // The item under the pointer does not block its cell.
};

// kNone outside the editor.
EditorToolState GetEditorToolState();

// Replaces the world by a random map of that size, without fog or rules, and closes the battle's
// screen. False when the size is not one of the four or the terrain cannot be loaded.
[[nodiscard]] bool StartScenarioEditor(int mapSize);

}  // namespace kv
