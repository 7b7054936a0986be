// Who is in the way of a mover's footprint.
#pragma once

#include <array>

#include "data/players.h"
#include "world/paths/path_grid.h"

namespace kv {

class UnitLogicObject;

// Each occupant once, in reading order: it takes no object twice. It is good until the world next
// changes.
class BlockerList {
 public:
  void Add(LogicObjectBase& object);
  bool IsEmpty() const { return count_ == 0; }
  auto begin() const { return objects_.begin(); }
  auto end() const { return objects_.begin() + count_; }

 private:
  std::array<LogicObjectBase*, kLargestMoverSize * kLargestMoverSize> objects_{};
  int count_ = 0;
};

bool IsFootprintTerrainPassable(Cell cell, Mover mover);
BlockerList CollectFootprintOccupants(Cell cell, Mover mover, Excluded excluded = {});
// Buildings, scenery and items: whatever will not walk out of the way.
BlockerList FilterStaticOccupants(const BlockerList& occupants);

// Whether the terrain allows the mover, and nothing is there; or nothing but units.
bool IsFootprintFree(Cell cell, Mover mover, Excluded excluded = {});
bool IsFootprintFreeOfStatics(Cell cell, Mover mover, Excluded excluded = {});

// The target if it is among them, or else the last that is hostile to the player.
LogicObjectBase* PickBlockingObject(const BlockerList& blockers, const LogicObjectBase* target,
                                    PlayerId player);

// A friend of the player's who is about to walk on is no lasting blocker.
bool IsUnitLastingBlocker(const UnitLogicObject& unit, PlayerId player);
BlockerList KeepLastingBlockers(const BlockerList& blockers, PlayerId player);

}  // namespace kv
