// What the paths need to know of whoever walks them, and of the ground.
#pragma once

#include <array>
#include <cstdint>

#include "core/geometry.h"
#include "data/types/army_type.h"
#include "world/paths/terrain_kinds.h"

namespace kv {

// The air holds only flying units; everything else is on the ground.
enum class Layer : std::uint8_t { kGround, kAir };

inline constexpr int kLargestMoverSize = 3;

struct Mover {
  MovementKind kind = MovementKind::kGround;
  int size = 1;  // The side of the square that it covers.

  constexpr bool Flies() const { return kind == MovementKind::kFlying; }
  constexpr Layer GetLayer() const { return Flies() ? Layer::kAir : Layer::kGround; }
  // It stands on the middle of the bottom row.
  constexpr CellRect FootprintAt(Cell cell) const {
    return {cell.x - (size - 1) / 2, cell.y - size + 1, size, size};
  }
};

inline constexpr int kMostPassableCost = 100;

// What a step on each terrain kind costs each movement kind; anything above kMostPassableCost is
// closed to it. All ground that a mover can cross costs it the same.
inline constexpr std::array<std::array<std::int16_t, kTerrainKindCount>, 4> TerrainMoveCost{{
    {2, 2, 2, 1000, 2, 1000, 2, 2, 2, 1000, 1000, 2, 2000},                       // On foot.
    {2, 2, 2, 2, 2, 2, 2, 2, 2, 1000, 2, 2, 2000},                                // In the air.
    {1000, 1000, 1000, 2, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000, 1000},  // Afloat.
    {2, 2, 2, 2, 2, 1000, 2, 2, 2, 1000, 1000, 2, 2000},  // On foot or afloat.
}};

// A kind that the map does not single out is open land.
bool CanCrossTerrain(MovementKind kind, int terrain);

}  // namespace kv
