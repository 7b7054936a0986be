// Loads the graphics that a battle is sure to need, so that its first minute does not stutter.
// Both stop once the bank's budget is nearly spent; a graphic that the data lack is passed over.
#pragma once

namespace kv {

// With the game's data: the common effects, and the local race's hero, units and buildings.
[[nodiscard]] bool PreloadCommonSprites();

// Once the map is peopled: what stands on it, the other races, the effects of the local hero's
// spells, and the panels.
[[nodiscard]] bool PreloadBattleSprites();

}  // namespace kv
