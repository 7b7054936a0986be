// What sprites do to single pixels, and what makes the terrain's palettes. Each takes the codec of
// the pixel format (see WithPixelFormat). All arithmetic truncates, and a 565 green keeps six bits.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>

#include "display/pixel_format.h"
#include "sprites/graphics/effect_mode.h"
#include "sprites/graphics/palettes.h"

namespace kv {
namespace blend {

struct Channel {
  int shift;
  int maximum;

  constexpr int Of(int pixel) const { return pixel >> shift & maximum; }
};

// Makes a pixel of `value(channel, argument)` for red, green and blue, each with its own argument.
template <class Codec>
constexpr Pixel Compose(Codec, auto red, auto green, auto blue, auto value) {
  constexpr Channel kRed{Codec::kIs555 ? 10 : 11, 31};
  constexpr Channel kGreen{5, Codec::kIs555 ? 31 : 63};
  constexpr Channel kBlue{0, 31};
  return static_cast<Pixel>(value(kRed, red) << kRed.shift | value(kGreen, green) << kGreen.shift |
                            value(kBlue, blue));
}

// Moves each channel so many 32nds of the way up, or down. The room above a channel is taken from
// the negated pixel as a whole, so that black stays black and pure red gains no blue: the look of
// dusk and night depends on it.
constexpr Pixel Shift(auto codec, Pixel pixel, int red, int green, int blue) {
  return Compose(codec, red, green, blue, [pixel](Channel channel, int step) {
    const int value = channel.Of(pixel);
    return step < 0 ? value - (value * -step >> 5) : value + (channel.Of(-pixel) * step >> 5);
  });
}

// With green moved to the upper half, every channel has room to be multiplied by sixteen.
template <class Codec>
inline constexpr std::uint32_t kSpreadMask = Codec::kIs555 ? 0x03E07C1F : 0x07E0F81F;

template <class Codec>
constexpr std::uint32_t Spread(Codec, Pixel pixel) {
  return (pixel | std::uint32_t{pixel} << 16) & kSpreadMask<Codec>;
}

// Divides each channel by sixteen, and puts green back.
template <class Codec>
constexpr Pixel GatherSixteenths(Codec, std::uint32_t spread) {
  const std::uint32_t channels = spread >> 4 & kSpreadMask<Codec>;
  return static_cast<Pixel>(channels | channels >> 16);
}

// What a shadow of each level leaves of the colour under it. At namespace scope, so that a loop
// over a run of shadow does not build the table again for every pixel.
inline constexpr std::array<int, kEffectLevels> kSixteenthsLeft{2, 4, 6, 8, 10, 12, 14, 15};
// Light shadows take a share away, and so round the other way from deep ones.
inline constexpr int kLastDeepLevel = 4;

}  // namespace blend

// Levels run from 1 to 8. The darkest shadow is level 1; for the others that is the faintest.
constexpr Pixel DarkenPixel(auto codec, Pixel pixel, int level) {
  const int left = blend::kSixteenthsLeft[level - 1];
  const std::uint32_t spread = blend::Spread(codec, pixel);
  if (level <= blend::kLastDeepLevel) return blend::GatherSixteenths(codec, spread * left);
  return static_cast<Pixel>(pixel - blend::GatherSixteenths(codec, spread * (kFullWeight - left)));
}
constexpr Pixel LightenPixel(auto codec, Pixel pixel, int level) {
  return blend::Shift(codec, pixel, level, level, level);
}
constexpr Pixel TintPixelRed(auto codec, Pixel pixel, int level) {
  return blend::Shift(codec, pixel, level, -level, -level);
}
constexpr Pixel TintPixelGreen(auto codec, Pixel pixel, int level) {
  return blend::Shift(codec, pixel, -level, level, -level);
}
constexpr Pixel TintPixelBlue(auto codec, Pixel pixel, int level) {
  return blend::Shift(codec, pixel, -level, 0, 2 * level);
}
constexpr Pixel TintPixelPurple(auto codec, Pixel pixel, int level) {
  return blend::Shift(codec, pixel, level, -level, 2 * level);
}
constexpr Pixel TintPixelYellow(auto codec, Pixel pixel, int level) {
  return blend::Shift(codec, pixel, level, level, -level);
}

// `weight` sixteenths of `over` and the rest of `under`.
constexpr Pixel BlendPixel(auto codec, Pixel over, Pixel under, int weight) {
  return blend::GatherSixteenths(codec, blend::Spread(codec, over) * weight +
                                            blend::Spread(codec, under) * (kFullWeight - weight));
}

// The first of the sixteen effect codes is opaque and the last the faintest. Others draw nothing.
constexpr Pixel FadePixel(auto codec, Pixel over, Pixel under, int code) {
  if (code < sprite_code::kFirstShadowModeLevel || code >= sprite_code::kTransparent) return under;
  return BlendPixel(codec, over, under, sprite_code::kTransparent - code);
}

constexpr Pixel GlowPixel(auto codec, Pixel over, Pixel under, const SpriteGlow& glow) {
  if (over == 0) return under;
  return blend::Compose(codec, glow.red, glow.green, glow.blue,
                        [&](blend::Channel channel, bool on) {
                          const int bias = glow.bias * ((channel.maximum + 1) / kFullWeight);
                          const int added = on ? std::max(channel.Of(over) - bias, 0) : 0;
                          return std::min(channel.Of(under) + added, channel.maximum);
                        });
}

constexpr Pixel GreyPixel(auto codec, Pixel pixel) {
  const Rgb colour = codec.Unpack(pixel);
  const auto grey = static_cast<std::uint8_t>((colour.red + colour.green + colour.blue) / 3);
  return codec.Pack({grey, grey, grey});
}

}  // namespace kv
