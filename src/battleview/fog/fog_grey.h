// The greys of ground that is out of sight.
#pragma once

#include <array>
#include <span>

#include "core/colour_packing.h"
#include "platform/platform.h"

namespace kv {

// From wholly grey to unchanged.
using FogGreyLevels = std::array<Pixel, 4>;

// Indexed by the colour. Built when it is first asked for.
std::span<const FogGreyLevels> GetFogGreyTable(PixelFormat format);

}  // namespace kv
