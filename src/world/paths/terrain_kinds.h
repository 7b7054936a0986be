// The kinds of ground that the map gives each tile, by the numbers the map stores. The rules and
// the picture single out these; every other kind is open land.
#pragma once

namespace kv {

namespace terrain_kind {
inline constexpr int kDirt = 1;
inline constexpr int kSand = 2;   // Feet leave prints in it.
inline constexpr int kWater = 3;  // Only what swims, wades or flies crosses it.
inline constexpr int kLava = 5;
inline constexpr int kMarsh = 6;
inline constexpr int kShallows = 7;  // Open to feet, but it splashes; nothing is built on it.
inline constexpr int kIce = 8;       // Feet leave prints in it too.
inline constexpr int kVoid = 9;      // Not even a flyer or a missile enters it.
inline constexpr int kRock = 10;
inline constexpr int kImpassable = 12;  // Whatever the map marks so, and its outer ring.
}  // namespace terrain_kind

inline constexpr int kTerrainKindCount = 13;

}  // namespace kv
