// The neutral lairs, which send out waves of creatures and leave a guardian when they fall.
#pragma once

#include "world/object_id.h"

namespace kv {

class BinaryFile;

void ResetSpawnTimers();  // For a new battle.
void ClearSpawnTimers();

// These act only on the host, and only in a running battle.
void TickSpawnTimers(int now);
void TickSpawnTimerOf(ObjectId building);  // When it is hit.
void OnSpawnerRemoved(ObjectId building);  // When it falls.

// The reader also accepts a file that lacks the chunk.
[[nodiscard]] bool SaveSpawnTimers(BinaryFile& file);
[[nodiscard]] bool LoadSpawnTimers(BinaryFile& file);

}  // namespace kv
