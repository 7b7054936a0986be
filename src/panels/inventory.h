// What the hero's inventory panel needs of the object grid.
#pragma once

namespace kv {

// The grid counts its frames; the inventory opens by itself beside a bag only once the panel has
// been left alone for a while.
void ResetObjectGridFrameCounter();

}  // namespace kv
