// The pieces that the records of units, buildings and scenery have in common.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "world/direction.h"

namespace kv {

// The tiles that an object stands on.
struct TypeFootprint {
  static constexpr std::size_t kStoredSize = 34;
  static constexpr int kMaxWidth = 16;
  static constexpr int kMaxHeight = 15;

  int width = 1;
  int height = 1;
  std::array<std::uint16_t, kMaxHeight> rowMasks{};  // A set bit leaves its column's tile free.
  std::int16_t cursorValue = 0;                      // Only carried along while it is placed.

  constexpr bool IsMasked(int column, int row) const { return (rowMasks[row] >> column & 1) != 0; }

  // Buildings and scenery hang down from their tile, centred on it.
  constexpr CellRect AreaAt(Cell tile) const {
    return {tile.x - (width - 1) / 2, tile.y, width, height};
  }

  constexpr bool IsValid() const { return width <= kMaxWidth && height <= kMaxHeight; }
  constexpr void Fields(auto& io) {
    io(As<std::uint8_t>(width), As<std::uint8_t>(height), rowMasks, cursorValue);
  }
};
static_assert(HasStoredSize<TypeFootprint>());

enum class AttackTargets : std::int16_t { kNone, kGround, kAir, kBoth };

constexpr bool ReachesGround(AttackTargets targets) { return (static_cast<int>(targets) & 1) != 0; }
constexpr bool ReachesAir(AttackTargets targets) { return targets > AttackTargets::kGround; }

// Places on an object's picture, in pixels.
template <std::size_t N>
struct PixelOffsets : std::array<Point, N> {
  constexpr void Fields(auto& io) {
    for (Point& offset : *this) io(As<std::int16_t>(offset.x), As<std::int16_t>(offset.y));
  }
};

struct FacingOffsets : PixelOffsets<kDirectionCount> {
  constexpr Point Towards(Direction facing) const {
    return (*this)[static_cast<std::size_t>(facing)];
  }
};

}  // namespace kv
