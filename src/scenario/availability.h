// What the local side could build or train by now, so that a new choice can be announced.
#pragma once

#include "core/geometry.h"
#include "data/race.h"

namespace kv {

void BuildAvailabilityLists(Race race);

// Whether something has become available since the last call. The first call of a battle switches
// the announcements on.
bool UpdateBuildingAvailability();
bool UpdateArmyAvailability();

// The local side's best keep, or its start when it has none. Warnings say whether an attack is
// near.
struct LocalKeepMarker {
  int level = -1;
  Cell cell;

  constexpr void Fields(auto& io) { io(level, cell); }
};

const LocalKeepMarker& GetLocalKeepMarker();
void UpdateLocalKeepMarker();
// Back to the start, for a new map.
void ResetLocalKeepMarker();

}  // namespace kv
