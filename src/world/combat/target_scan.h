// How units and towers choose by themselves what to attack, or which animal to take.
#pragma once

#include "core/geometry.h"
#include "data/players.h"

namespace kv {

class LogicObjectBase;
class UnitLogicObject;

struct RatedTarget {
  LogicObjectBase* object = nullptr;
  int priority = 0;
};

// The area is clipped to the map. Of equals, the first in reading order wins.
RatedTarget FindBestTarget(PlayerId player, const CellRect& area, const LogicObjectBase& scanner);

// 0 for something that is not to be attacked unasked.
int RateHostileTarget(const LogicObjectBase& scanner, const LogicObjectBase& candidate);

inline constexpr int kOutOfReach = 1000;

// The steps to the nearest cell that the target really holds, or kOutOfReach when it holds none.
int DistanceToFootprint(const UnitLogicObject& unit, const LogicObjectBase& target);

}  // namespace kv
