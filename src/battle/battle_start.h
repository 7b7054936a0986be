// Starting a battle. The caller has set the game mode and the line-up, and opened the loading
// screen.
#pragma once

#include <string_view>

#include "core/geometry.h"
#include "scenario/random_maps/random_map.h"

namespace kv {

// The name has no extension. Each start goes on to the retinue screen, the wait for the other
// machines, or InitBattle. After a failure the player is back in the main menu, with a message.
bool StartScenarioBattle(std::string_view name);

// `critters` is still the set-up's level here, 0 to 4.
bool StartRandomMapBattle(RandomMapParameters choices);

[[nodiscard]] bool CreateRandomMapForEditor(const RandomMapParameters& parameters);

// The second half of a start, once the retinue is chosen and every machine is ready: places the
// heroes, arms the triggers and hands the battle to the player.
void InitBattle();

// Gives a finished world its screen size and its command panel. A loaded game needs this too.
void ShowBattleWorld();

// The view's first tile: the start lies in its middle, as far as the map's edges allow.
Cell GetOpeningViewOrigin(Cell start, Size view, int mapSize);

}  // namespace kv
