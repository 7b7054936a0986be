// The codes of rendered pictures: one palette fitted to all the pictures of a sprite, the side
// colour's ramp beside it, and the ground shadow as levels of the blend mode.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "content/art/palette.h"
#include "content/art/renderer.h"
#include "sprites/graphics/indexed_picture.h"

namespace kv::content::art {

inline constexpr int kPlainColours = sprite_code::kFirstSideColour;

class SpriteCoder {
 public:
  explicit SpriteCoder(const std::vector<const Shot*>& shots);

  std::uint8_t Code(const ShotPixel& pixel);
  LightingPalettes Palettes() const { return MakeLightingPalettes(day_); }

 private:
  std::array<Rgb, kPaletteSize> day_{};
  std::unique_ptr<NearestColour> nearest_;
};

// A sheet of cells, `rows` of them down and as many across as the shots fill, row after row.
IndexedPicture CodeSheet(const std::vector<const Shot*>& shots, Size cell, int rows,
                         SpriteCoder& coder);

}  // namespace kv::content::art
