// The greys of ground that is out of sight.
#pragma once

#include <array>
#include <vector>

#include "core/colour_packing.h"
#include "platform/platform.h"

namespace kv {

// From wholly grey to unchanged.
using FogGreyLevels = std::array<Pixel, 4>;
// Indexed by the colour.
using FogGreyTable = std::vector<FogGreyLevels>;

// One for each pixel format, built when it is first asked for and kept for good.
const FogGreyTable& GetFogGreyTable(PixelFormat format);

}  // namespace kv
