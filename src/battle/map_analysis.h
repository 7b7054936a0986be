// What a finished map sounds like.
#pragma once

#include <span>
#include <string_view>

#include "audio/sound_types.h"
#include "core/four_cc.h"

namespace kv {

struct MapAmbience {
  std::string_view terrainName;  // Of the ambient sound's file.
  EaxRoom room = EaxRoom::kPlain;
};

// From the tags of a sample of its terrain pieces.
MapAmbience ClassifyTerrain(std::span<const FourCc> pieces);

// Names the battle's prevailing terrain, and returns the reverb room that suits it.
EaxRoom AnalyseMapTerrain();

}  // namespace kv
