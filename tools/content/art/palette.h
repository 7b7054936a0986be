// One palette for each type of sprite, found by clustering the colours of all its pictures, and
// the seven other lights that the game shows it in.
#pragma once

#include <array>
#include <vector>

#include "content/art/parts.h"
#include "display/rgb.h"
#include "sprites/graphics/palettes.h"

namespace kv::content::art {

// At most `count` colours that stand for all of them. The same colours give the same palette.
std::vector<vec3> FitPalette(const std::vector<vec3>& colours, int count);

// The nearest colour of a palette, remembered for colours that come again.
class NearestColour {
 public:
  explicit NearestColour(std::vector<vec3> palette);
  int operator()(vec3 colour);

 private:
  std::vector<vec3> palette_;
  std::vector<std::int16_t> known_;  // By colour at 6 bits a channel; -1 until asked.
};

Rgb ToRgb(vec3 colour);

// Day, dim, flash, night, the two dusks and the two greys, in the 565 format of sprite sheets.
LightingPalettes MakeLightingPalettes(const std::array<Rgb, kPaletteSize>& day);

}  // namespace kv::content::art
