// What the paths need to know of whoever walks them, and of the ground.
#pragma once

#include <cstdint>

#include "core/geometry.h"
#include "data/types/army_type.h"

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

// The map's terrain kinds that the paths single out. The others are open land.
namespace terrain_kind {
inline constexpr int kWater = 3;
inline constexpr int kLava = 5;
inline constexpr int kMarsh = 6;
inline constexpr int kVoid = 9;  // Not even a flyer or a missile enters it.
inline constexpr int kRock = 10;
inline constexpr int kImpassable = 12;  // Whatever the map marks so, and its outer ring.
}  // namespace terrain_kind

// All ground that a mover can cross costs it the same.
bool CanCrossTerrain(MovementKind kind, int terrain);

}  // namespace kv
