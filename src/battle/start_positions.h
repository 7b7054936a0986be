// Where a side starts when the map does not say.
#pragma once

#include "core/geometry.h"
#include "data/players.h"

namespace kv {

// Every machine rolls the same numbers with the map's dice.
enum class StartDice { kCommon, kMap };

// Open, level ground, towards the map's edge and away from the starts of the sides before this one.
Cell FindStartPosition(PlayerId side, StartDice dice);

}  // namespace kv
