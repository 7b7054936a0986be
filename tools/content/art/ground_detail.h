// The drawn detail that the ground of every family is painted with: noise that wraps round a
// piece of terrain, so that pieces meet without a seam, and the stones and cracks laid over it.
#pragma once

#include "content/painting/image.h"

namespace kv::content::art {

// Noise that wraps round the cell, so that the right edge of one piece goes on into the left
// edge of the next. `cells` is how many features lie across the piece, or across `span` pieces
// each way when they wrap as one.
float WrappingNoise(vec2 pixel, glm::ivec2 cells, int seed, glm::ivec2 span);
float WrappingNoise(vec2 pixel, glm::ivec2 cells, int seed, int span = 1);
// Layers of it, each twice as fine and half as strong as the one before.
float WrappingClouds(vec2 pixel, glm::ivec2 cells, int layers, int seed, glm::ivec2 span);
float WrappingClouds(vec2 pixel, glm::ivec2 cells, int layers, int seed, int span = 1);

// Noise that wraps round two cells each way rather than one, for worn and shaded land: corners of
// even and odd columns and rows see different noise, so that two clearings near each other are of
// different shapes. `cells` counts features across one piece; `place` is the piece's
// `kOddColumn` and `kOddRow`.
float PairedClouds(vec2 pixel, glm::ivec2 cells, int layers, int seed, unsigned place);

int Wrap(int value, int period);

// Small stones strewn over the ground, each a lit lump with its shadow to the lower right, on a
// grid that wraps round the cell. `share` of the grid's squares hold one.
struct Stone {
  float cover = 0;   // 1 on the stone, its edge softened by a pixel.
  float light = 0;   // How much it faces the light of the upper left, -1 to 1.
  float top = 0;     // How much it faces up, where snow settles.
  float shadow = 0;  // Beside the stone, away from the light.
};

// Squares whose middle lies closer than `margin` to an edge of the piece hold none.
Stone StoneAt(vec2 pixel, float share, float smallest, float largest, int seed, float margin = 0);

// How near a pixel lies to a crack between plates of a crust that wraps round the cell: 1 on the
// crack, 0 a few pixels from it. The plates are the cells of scattered points.
float CrackAt(vec2 pixel, int seed);

}  // namespace kv::content::art
