// The ground is a grid of cells, each showing a piece of terrain or a quarter of a large one.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/four_cc.h"
#include "core/geometry.h"
#include "core/stored_record.h"

namespace kv {

inline constexpr int kTerrainCellTiles = 10;  // Across and down.
inline constexpr Size kTerrainCellPixels{320, 240};
inline constexpr FourCc kDefaultTerrainPiece = "TGX0"_cc;

constexpr int TerrainCellsFor(int tiles) { return (tiles - 1) / kTerrainCellTiles + 1; }

enum class TerrainPieceSize : std::uint8_t { kOneCell, kTwoByTwo, kTwoWide, kTwoHigh };
enum class TerrainQuadrant : std::uint8_t { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

// In cells.
constexpr Size ExtentOf(TerrainPieceSize size) {
  using enum TerrainPieceSize;
  return {size == kTwoByTwo || size == kTwoWide ? 2 : 1,
          size == kTwoByTwo || size == kTwoHigh ? 2 : 1};
}

struct TerrainTile {
  std::uint8_t height = 0;
  std::uint8_t kind = 0;
  std::int8_t passable = 0;  // Above 0.

  constexpr void Fields(auto& io) { io(height, kind, passable, Padding<1>()); }
};

// "ID.ter". Its picture is "TAG.BMP" in the same archive, with the frames one below the other.
struct TerrainPiece {
  static constexpr std::size_t kStoredSize = 1652;
  static constexpr int kTiles = 2 * kTerrainCellTiles;
  static constexpr int kSharedCycle = 9;  // As a frame count: four frames, in step with all water.

  FourCc tag;
  std::array<std::array<TerrainTile, kTiles>, kTiles> tiles{};  // By column, then by row.
  bool animated = false;
  std::uint8_t frameCount = 1;
  TerrainPieceSize size = TerrainPieceSize::kOneCell;
  std::array<std::uint32_t, 9> frameDelays{};  // In milliseconds.

  constexpr bool IsValid() const {
    return frameCount <= kSharedCycle && size <= TerrainPieceSize::kTwoHigh;
  }
  constexpr void Fields(auto& io) {
    io(tag, tiles, At<1604>(), Padding<1>(), animated, frameCount, size, Padding<4>());
    io(At<1612>(), frameDelays, Padding<4>());
  }
};
static_assert(HasStoredSize<TerrainPiece>());

// The "MAPH" chunk is the map's cells, row by row.
struct TerrainCell {
  static constexpr FourCc kTag = "MAPH"_cc;
  static constexpr std::size_t kStoredSize = 16;

  FourCc tag;
  int slot = 0;  // Found again from the tag whenever a map is read.
  TerrainQuadrant variant = TerrainQuadrant::kTopLeft;
  bool animated = false;
  std::uint8_t frame = 0;
  std::uint8_t frameCount = 1;
  TerrainPieceSize size = TerrainPieceSize::kOneCell;
  std::uint32_t nextFrameTime = 0;

  constexpr bool IsValid() const {
    return variant <= TerrainQuadrant::kBottomRight && frame < TerrainPiece::kSharedCycle &&
           frameCount <= TerrainPiece::kSharedCycle && size <= TerrainPieceSize::kTwoHigh;
  }
  constexpr void Fields(auto& io) {
    io(tag, As<std::int16_t>(slot), variant, animated, frame, frameCount, Padding<1>(), size);
    io(nextFrameTime);
  }
};
static_assert(HasStoredSize<TerrainCell>());

}  // namespace kv
