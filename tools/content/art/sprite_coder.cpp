/*
 * Turns rendered shots into sheets of palette codes. The coder must be built first, from the shots
 * whose colours it should fit, because its constructor fixes both the day palette and the
 * nearest-colour search. CodeSheet then asks it for a code pixel by pixel, so sheets that pass
 * through one coder share one palette.
 */
#include "content/art/sprite_coder.h"

#include <algorithm>
#include <cmath>

namespace kv::content::art {
namespace {

// The side's colour as it shows without an owner: the blue ramp.
Rgb DefaultSideShade(int shade) {
  return {static_cast<std::uint8_t>(3 * shade), static_cast<std::uint8_t>(20 + 4 * shade),
          static_cast<std::uint8_t>(50 + 7 * shade)};
}

// Darkness 1 gives level 4 and 0.5 gives level 6; the clamp keeps even darkness 0 at level 7, so a
// shadow pixel never turns transparent.
std::uint8_t ShadowCode(float darkness) {
  // Level 4 halves what lies beneath; the soft edge fades through 5, 6 and 7.
  const int level = std::clamp(8 - static_cast<int>(std::lround(darkness * 4)), 4, 7);
  return static_cast<std::uint8_t>(sprite_code::kFirstBlendModeLevel - 1 + level);
}

}  // namespace

SpriteCoder::SpriteCoder(const std::vector<const Shot*>& shots) {
  std::vector<vec3> colours;
  for (const Shot* shot : shots) {
    for (const ShotPixel& pixel : shot->pixels) {
      if (pixel.kind == ShotPixel::kColour) colours.push_back(pixel.colour);
    }
  }
  std::vector<vec3> palette = FitPalette(colours, kPlainColours);
  // With no plain-coloured pixel at all, one black entry keeps the search from being empty.
  if (palette.empty()) palette.push_back(vec3(0));
  day_.fill(kMagenta);
  for (int i = 0; i < std::ssize(palette); ++i) day_[i] = ToRgb(palette[i]);
  for (int j = 0; j < kSideColourShades; ++j) day_[kPlainColours + j] = DefaultSideShade(j);
  for (int code = sprite_code::kFirstShadowModeLevel; code < sprite_code::kTransparent; ++code) {
    day_[code] = kBlack;
  }
  // The search takes the palette in the order day_ was filled, so its index serves directly as the
  // code. The move empties the palette, so it comes last.
  nearest_ = std::make_unique<NearestColour>(std::move(palette));
}

std::uint8_t SpriteCoder::Code(const ShotPixel& pixel) {
  switch (pixel.kind) {
    case ShotPixel::kEmpty: return sprite_code::kTransparent;
    case ShotPixel::kShadow: return ShadowCode(pixel.shade);
    // The clamp keeps shade 1 on the ramp's last step.
    case ShotPixel::kSide:
      return static_cast<std::uint8_t>(
          kPlainColours +
          std::clamp(static_cast<int>(pixel.shade * kSideColourShades), 0, kSideColourShades - 1));
    case ShotPixel::kColour: return static_cast<std::uint8_t>((*nearest_)(pixel.colour));
  }
  return sprite_code::kTransparent;
}

IndexedPicture CodeSheet(const std::vector<const Shot*>& shots, Size cell, int rows,
                         SpriteCoder& coder) {
  // Shots lie row after row; the division drops a remainder, so 10 shots in 4 rows give 2 frames
  // and leave 2 unused.
  const int frames = rows > 0 ? static_cast<int>(shots.size()) / rows : 0;
  IndexedPicture sheet{{cell.width * frames, cell.height * rows}, {}};
  sheet.codes.assign(static_cast<std::size_t>(sheet.size.width) * sheet.size.height,
                     sprite_code::kTransparent);
  for (int row = 0; row < rows; ++row) {
    for (int frame = 0; frame < frames; ++frame) {
      const Shot& shot = *shots[row * frames + frame];
      for (int y = 0; y < cell.height; ++y) {
        for (int x = 0; x < cell.width; ++x) {
          sheet.codes[static_cast<std::size_t>(row * cell.height + y) * sheet.size.width +
                      frame * cell.width + x] = coder.Code(shot.At(x, y));
        }
      }
    }
  }
  return sheet;
}

}  // namespace kv::content::art
