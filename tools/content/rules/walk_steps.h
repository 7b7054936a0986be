// How the walks of units are timed against the tiles that they cross, for the rules and for the
// art that has to keep the feet in step with them.
#pragma once

#include "data/types/army_type.h"

namespace kv::content {

// A diagonal step is longer than a straight one by about this much on our tiles, so it plays
// this many more of the walk's frames.
inline constexpr StepRatio kDiagonalStep{5, 4};

}  // namespace kv::content
