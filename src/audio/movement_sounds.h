// The three looping movement sounds that all moving units near the view share.
#pragma once

namespace kv {

class MapObjectBase;

void StartMovementSound(MapObjectBase& unit);
void UpdateMovementSound(MapObjectBase& unit);
// True when the unit gave up a slot.
bool StopMovementSound(MapObjectBase& unit);
// Frees the unit's slot and its channel, but leaves the unit's own state alone. False without one.
bool ReleaseMovementSlotOf(const MapObjectBase& unit);

}  // namespace kv
