// The tiles that a lookout could see, and those that lie between it and each of them. All are
// offsets from the lookout, worked out when they are first asked for and then kept.
#pragma once

#include <span>

#include "core/geometry.h"
#include "world/direction.h"

namespace kv {

inline constexpr int kMaxSightRadius = 30;

// Column by column. A greater radius is cut to the limit. Empty for a negative one, and for a
// direction or a cone that does not exist.
std::span<const Cell> GetSightShape(int radius, Direction facing, int cone);

// From the lookout's own tile to the target. Empty when that is its own, or beyond the limit.
std::span<const Cell> GetSightRay(Cell target);

}  // namespace kv
