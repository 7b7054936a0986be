// Marks that lie flat on the ground, at most one to a tile. They are not saved: buildings lay their
// foundations again as they are placed.
#pragma once

#include "core/geometry.h"
#include "world/direction.h"

namespace kv {

class MapObjectBase;

enum class GroundDecalKind {
  kSmallFootprints,  // Each is the first of four, one for each axis.
  kWideFootprints = 4,
  kFirstBlood = 8,
  kSecondBlood,
  kScorch,
  kFoundation,
  kFoundationOnDirt,
  kFoundationOnIce,
};
inline constexpr int kGroundDecalKindCount = 14;

constexpr GroundDecalKind FootprintDecalKind(Direction facing, bool wide) {
  const auto first = wide ? GroundDecalKind::kWideFootprints : GroundDecalKind::kSmallFootprints;
  return static_cast<GroundDecalKind>(static_cast<int>(first) +
                                      static_cast<int>(facing) % (kDirectionCount / 2));
}

// With a battle's game data: an empty pool, and then the kinds' sprites from the bank.
void CreateGroundDecalPool();
void RegisterGroundDecalKinds();
void FreeGroundDecalPool();

// False off the map, or when the options, the frame rate, the ground or a more important mark
// refuse it.
bool SpawnGroundDecal(GroundDecalKind kind, Cell cell, const MapObjectBase* owner = nullptr);
void RemoveGroundDecalsOfObject(const MapObjectBase& owner);
void ExpireGroundDecals(int now);

// The clip rectangle is in view pixels.
void DrawGroundDecals(const Rect& clip, const CellRect& cells);

}  // namespace kv
