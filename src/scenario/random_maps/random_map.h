// Maps made of templates whose edges match.
#pragma once

#include <cstdint>

namespace kv {

enum class TerrainFamily : std::int16_t {
  kClear,
  kGrass,
  kHighGrass,
  kOasis,
  kLava,
  kSand,
  kCavern,
  kSnow,
  kWater,
  kJungle,
};
inline constexpr int kTerrainFamilyCount = 10;

struct RandomMapParameters {
  TerrainFamily family = TerrainFamily::kClear;
  int mapSize = 64;  // In tiles.
  int temples = 0;
  int critters = 0;  // On the smallest map; larger ones get more.
  int resourceLevel = 0;
  bool noWatchTowers = false;
};

// Lays terrain and scenery into a world of that size. False when the templates allow no map.
[[nodiscard]] bool GenerateRandomMap(const RandomMapParameters& parameters, bool showProgress);

// When the battle begins: chooses and clears the starts, writes the victory trigger and, on the
// host, places the neutral buildings and creatures.
void PrepareRandomMapStarts();

}  // namespace kv
