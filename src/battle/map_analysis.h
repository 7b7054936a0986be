// What a finished map is like, and where on it a side can start.
#pragma once

#include "audio/sound_types.h"
#include "core/geometry.h"
#include "data/players.h"

namespace kv {

// Names the battle's prevailing terrain, and returns the reverb room that suits it.
EaxRoom AnalyseMapTerrain();

// Every machine rolls the same numbers with the map's dice.
enum class StartDice { kCommon, kMap };

// Open, level ground, towards the map's edge and away from the starts of the sides before this one.
Cell FindStartPosition(PlayerId side, StartDice dice);

}  // namespace kv
