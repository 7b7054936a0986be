// What the fog of war knows of each tile.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "core/geometry.h"
#include "core/stored_record.h"

namespace kv {

struct FogTileState {
  static constexpr std::size_t kStoredSize = 4;

  bool inSight = false;
  bool explored = false;
  bool pending = false;  // Something has changed nearby: unless it is seen again, it turns grey.
  bool everSeen = false;

  constexpr void Fields(auto& io) { io(inSight, explored, pending, everSeen); }
};
static_assert(HasStoredSize<FogTileState>());

// The bit that a layer goes by. Where it is clear, the layer covers the tile.
using FogBit = bool FogTileState::*;

// Larger than any map, and column by column, as saved games hold it.
class FogPlane {
 public:
  static constexpr int kExtent = 321;
  static constexpr CellRect kTiles{0, 0, kExtent, kExtent};

  FogTileState& operator[](Cell tile) { return tiles_[tile.x * kExtent + tile.y]; }
  // Any tile may be asked for.
  FogTileState StateAt(Cell tile) const {
    return kTiles.Contains(tile) ? tiles_[tile.x * kExtent + tile.y] : FogTileState{};
  }
  std::span<FogTileState> AllTiles() { return tiles_; }
  std::span<const FogTileState> AllTiles() const { return tiles_; }

 private:
  std::vector<FogTileState> tiles_ = std::vector<FogTileState>(kExtent * kExtent);
};

}  // namespace kv
