// The 256 colour codes of sprites and terrain, and the eight lights under which they can be seen.
#pragma once

#include <array>
#include <cstdint>

#include "core/colour_packing.h"
#include "core/enums.h"

namespace kv {

enum class LightingPalette : std::int16_t {
  kDay,
  kDim,
  kFlash,  // Lightning, and an object that is being pointed out.
  kNight,
  kEarlyDusk,
  kLateDusk,
  kGrey,  // Out of sight.
  kDarkGrey,
};
inline constexpr int kLightingPaletteCount = 8;

constexpr bool IsLightingPalette(LightingPalette palette) {
  return palette >= LightingPalette::kDay && palette <= LightingPalette::kDarkGrey;
}

inline constexpr int kPaletteSize = 256;
using Palette = std::array<Pixel, kPaletteSize>;
using LightingPalettes = EnumArray<LightingPalette, Palette, kLightingPaletteCount>;

// In a sprite, the codes below these are plain colours.
namespace sprite_code {
inline constexpr std::uint8_t kFirstSideColour = 224;  // Dark to light.
inline constexpr std::uint8_t kFirstShadowModeLevel = 239;
inline constexpr std::uint8_t kFirstBlendModeLevel = 247;
inline constexpr std::uint8_t kShadowRun = 250;  // Only in a sheet that has shadow runs.
inline constexpr std::uint8_t kTransparent = 255;
}  // namespace sprite_code

inline constexpr int kSideColourShades = 15;
inline constexpr int kEffectLevels = 8;

}  // namespace kv
