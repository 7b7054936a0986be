// The shades in which a sprite wears its side's colour.
#pragma once

#include <array>

#include "platform/platform.h"
#include "sprites/graphics/palettes.h"

namespace kv {

inline constexpr int kColourRampCount = 8;

using ColourRamp = std::array<Pixel, kSideColourShades>;  // From dark to light.

// Null for a number that is no colour.
const ColourRamp* GetPlayerColourRamp(int colour, PixelFormat format);

}  // namespace kv
