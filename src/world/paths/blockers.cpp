/*
 * Works out who or what keeps a mover from standing at a cell. The terrain and the occupants are
 * both read from the path grid, which must exist, and nothing here changes it. Occupants are
 * gathered tile by tile into a BlockerList, and the filters then narrow that list to what will not
 * move or will not move soon. PickBlockingObject chooses a single object from such a list. The
 * lists hold bare pointers and own nothing.
 */
#include "world/paths/blockers.h"

#include <algorithm>

#include "battle/battle_state.h"
#include "world/cell_geometry.h"
#include "world/paths/path_request.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Flyers are not asked about the terrain under their whole footprint.
bool CanStandAt(Cell cell, Mover mover) {
  // The void test looks at the anchor cell alone, and it holds for flyers as well.
  return ThePathGrid().GetPathCell(cell).terrainKind != terrain_kind::kVoid &&
         (mover.Flies() || IsFootprintTerrainPassable(cell, mover));
}

bool IsUnit(const LogicObjectBase* object) { return object->GetKind() == ObjectKind::kUnit; }

}  // namespace

void BlockerList::Add(LogicObjectBase& object) {
  // The array has room for one object per tile of the largest footprint, 9 in all, and anything
  // beyond that is dropped. The search keeps a building that lies under four of the tiles from
  // being listed four times.
  if (count_ < std::ssize(objects_) && std::find(begin(), end(), &object) == end()) {
    objects_[count_++] = &object;
  }
}

// Judges only the tiles inside the grid, so a footprint that hangs over the edge is decided by the
// rest of it.
bool IsFootprintTerrainPassable(Cell cell, Mover mover) {
  const PathGrid& grid = ThePathGrid();
  bool passable = true;
  ForEachCell(Overlap(mover.FootprintAt(cell), grid.GetBounds()), [&](Cell tile) {
    passable = passable && CanCrossTerrain(mover.kind, grid.GetTerrainMoveKind(tile));
  });
  return passable;
}

// Looks only at the mover's own layer, so a walker does not meet a flyer overhead. For size 3 at
// (10, 10) it reads columns 9 to 11 and rows 8 to 10.
BlockerList CollectFootprintOccupants(Cell cell, Mover mover, Excluded excluded) {
  const PathGrid& grid = ThePathGrid();
  BlockerList occupants;
  ForEachCell(mover.FootprintAt(cell), [&](Cell tile) {
    LogicObjectBase* occupant = grid.GetPathCell(tile, mover.GetLayer()).occupant;
    if (occupant && !excluded.Has(occupant)) occupants.Add(*occupant);
  });
  return occupants;
}

// A unit that asks about a cell near itself may find itself there, unless `excluded` names it.
bool IsFootprintFree(Cell cell, Mover mover, Excluded excluded) {
  return CanStandAt(cell, mover) && CollectFootprintOccupants(cell, mover, excluded).IsEmpty();
}

BlockerList FilterStaticOccupants(const BlockerList& occupants) {
  BlockerList statics;
  for (LogicObjectBase* occupant : occupants) {
    if (!IsUnit(occupant)) statics.Add(*occupant);
  }
  return statics;
}

bool IsFootprintFreeOfStatics(Cell cell, Mover mover, Excluded excluded) {
  return CanStandAt(cell, mover) &&
         FilterStaticOccupants(CollectFootprintOccupants(cell, mover, excluded)).IsEmpty();
}

// The target wins wherever it stands in the list, even if it is allied. Null when there are only
// friends, scenery or items in the way.
LogicObjectBase* PickBlockingObject(const BlockerList& blockers, const LogicObjectBase* target,
                                    PlayerId player) {
  LogicObjectBase* hostile = nullptr;
  for (LogicObjectBase* blocker : blockers) {
    if (!IsUnit(blocker) && blocker->GetKind() != ObjectKind::kBuilding) continue;
    if (blocker == target) return blocker;
    if (!AreAllied(blocker->GetObjectOwner(), player)) hostile = blocker;
  }
  return hostile;
}

bool IsUnitLastingBlocker(const UnitLogicObject& unit, PlayerId player) {
  if (unit.IsDying() || !AreAllied(unit.GetObjectOwner(), player)) return true;
  const bool sentSomewhere = unit.orders.StartsWith(OrderKind::kMove) ||
                             unit.orders.StartsWith(OrderKind::kAttack) ||
                             unit.orders.StartsWith(OrderKind::kPatrolLeg);
  // The unit holds its path weakly. Once the path is gone this is null, and the unit counts as a
  // lasting blocker.
  const std::shared_ptr<PathRequest> path = unit.currentPath.lock();
  const bool walking = path && path->HasStarted() && !unit.wait.waiting &&
                       unit.currentStep.kind != OrderKind::kAttack;
  // Both must hold: a unit with a move order that is still waiting, or whose path has not started,
  // stays in the way for now.
  return !(sentSomewhere && walking);
}

// Whatever is not a unit is kept, since it will not walk off.
BlockerList KeepLastingBlockers(const BlockerList& blockers, PlayerId player) {
  BlockerList lasting;
  for (LogicObjectBase* blocker : blockers) {
    const UnitLogicObject* unit = AsUnit(blocker);
    if (!unit || IsUnitLastingBlocker(*unit, player)) lasting.Add(*blocker);
  }
  return lasting;
}

}  // namespace kv
