// Loads the graphics that a battle is sure to need, so that its first minute does not stutter.
// Both stop at the first one that is missing.
#pragma once

namespace kv {

// With the game's data: the common effects, and the local race's hero, units and buildings.
[[nodiscard]] bool PreloadCommonSprites();

// Once the map is peopled: what stands on it, the other races, and the panels.
[[nodiscard]] bool PreloadBattleSprites();

}  // namespace kv
