// The frames around selected units and buildings, in seven sizes.
#pragma once

#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

namespace surface {
inline constexpr SurfaceId kBracketsAndBars{102};
}  // namespace surface

// Its place on that surface. A size class outside 0..6 counts as 0.
Rect GetSelectionBracketSource(int sizeClass, bool own);

}  // namespace kv
