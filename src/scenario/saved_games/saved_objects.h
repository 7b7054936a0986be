// The world's objects as a saved game stores them, one group of chunks each.
#pragma once

namespace kv {

class BinaryFile;
struct ChunkHeader;

// From the group whose first header is `current` on, up to the first chunk that starts none,
// which is left in `current`. False for a damaged group or an object that cannot be made.
[[nodiscard]] bool RestoreSavedObjects(BinaryFile& file, ChunkHeader& current);

// While the game loads, the objects leave their ids to this.
void RegisterRestoredObjects();

}  // namespace kv
