/*
 * Builds the ramps at compile time, one table for each pixel format, by adding a fixed step to a
 * darkest shade. A lookup then only picks a table and gives a pointer into it, which stays valid
 * for the whole run.
 */
#include "sprites/graphics/colour_ramps.h"

#include "display/pixel_format.h"

namespace kv {
namespace {

struct RampRecipe {
  Rgb darkest;
  Rgb step;
};

// A row's place here is the colour number that callers pass.
constexpr std::array<RampRecipe, kColourRampCount> kRecipes{{
    {{40, 0, 0}, {7, 3, 3}},     // Red.
    {{0, 20, 50}, {3, 4, 7}},    // Blue.
    {{0, 40, 0}, {2, 7, 3}},     // Green.
    {{40, 3, 40}, {6, 3, 6}},    // Purple.
    {{0, 0, 0}, {5, 5, 5}},      // Black.
    {{50, 40, 0}, {6, 5, 0}},    // Orange.
    {{40, 40, 40}, {4, 4, 4}},   // Grey.
    {{60, 60, 0}, {11, 11, 0}},  // Yellow.
}};

using PlayerColourRamps = std::array<ColourRamp, kColourRampCount>;

constexpr PlayerColourRamps BuildPlayerColourRamps(PixelFormat format) {
  PlayerColourRamps ramps{};
  for (int colour = 0; colour < kColourRampCount; ++colour) {
    const RampRecipe& recipe = kRecipes[colour];
    Rgb shade = recipe.darkest;
    for (Pixel& pixel : ramps[colour]) {
      // The sum is kept unpacked, as a step of 3 is less than one unit of a five-bit channel.
      // Yellow's red climbs from 60 to 60 + 14 * 11 = 214.
      pixel = PackColour(format, shade);
      shade.red += recipe.step.red;
      shade.green += recipe.step.green;
      shade.blue += recipe.step.blue;
    }
  }
  return ramps;
}

constexpr PlayerColourRamps kRamps555 = BuildPlayerColourRamps(PixelFormat::k555);
constexpr PlayerColourRamps kRamps565 = BuildPlayerColourRamps(PixelFormat::k565);

}  // namespace

const ColourRamp* GetPlayerColourRamp(int colour, PixelFormat format) {
  if (colour < 0 || colour >= kColourRampCount) return nullptr;
  return &(format == PixelFormat::k555 ? kRamps555 : kRamps565)[colour];
}

}  // namespace kv
