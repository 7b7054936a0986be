// The small drawn signs of a map: trees, peaks, hills, reeds, waves, ruins and dots, and the ways
// of setting many of them out over an area or along a line.
#pragma once

#include <string_view>
#include <vector>

#include "content/painting/relief.h"

namespace kv::content {

enum class MarkKind { kTree, kPine, kPeak, kHill, kReed, kWave, kRuin, kDot };

struct MarkStyle {
  MarkKind kind = MarkKind::kDot;
  float size = 8;  // About the mark's width, in pixels.
  vec3 colour{};
  float outline = 0;  // An ink line around it, in pixels.
};

// Points about `spacing` apart over the inside of a shape, shaken so that no rows show, from the
// back to the front.
std::vector<vec2> ScatterOver(const Shape& shape, float spacing, int seed);

// Points about `spacing` apart along a line, each pushed aside by up to `sway`.
std::vector<vec2> SpacedAlong(const std::vector<vec2>& line, float spacing, float sway, int seed);

// The line with its corners shaken by up to `sway`, so that it wanders as a river does. The ends
// stay where they are.
std::vector<vec2> Meander(const std::vector<vec2>& line, float sway, int seed);

// One mark standing with its foot at `foot`, on whatever the relief holds there. `seed` varies
// its shape a little.
void LayMark(Relief& relief, const MarkStyle& style, vec2 foot, int seed);

// A stream laid into the ground along a line, from `widths.x` at its start to `widths.y` at its
// end.
void LayRiver(Relief& relief, const std::vector<vec2>& line, vec2 widths, vec3 colour,
              float outline);

}  // namespace kv::content
