// Colour arithmetic in the two 16-bit formats. A drawing loop is written once, as a template on
// PixelCodec, and WithPixelFormat picks the instance outside the loop:
//
//   WithPixelFormat(TheDisplay().GetPixelFormat(), [&](auto codec) {
//     for (Pixel& pixel : row) pixel = codec.Mix(colour, pixel, 6);
//   });
#pragma once

#include <cstdint>

#include "core/colour_packing.h"
#include "display/rgb.h"
#include "platform/platform.h"

namespace kv {

// A colour of three 5-bit channels, in which all mixing is done.
struct Channels {
  int red = 0;
  int green = 0;
  int blue = 0;

  constexpr bool operator==(const Channels&) const = default;
};

// Weights of a mix are in sixteenths.
inline constexpr int kFullWeight = 16;
inline constexpr int kHalfWeight = 8;

// These take 5-bit channels, so the lowest green bit of a 565 pixel comes out 0.
constexpr Pixel PackRgb555(int red, int green, int blue) {
  return static_cast<Pixel>(red << 10 | green << 5 | blue);
}
constexpr Pixel PackRgb565(int red, int green, int blue) {
  return static_cast<Pixel>(red << 11 | green << 6 | blue);
}
// Their 5-bit channels back; the lowest green bit of a 565 pixel is dropped.
constexpr Channels UnpackRgb555(Pixel pixel) {
  return {pixel >> 10 & 0x1F, pixel >> 5 & 0x1F, pixel & 0x1F};
}
constexpr Channels UnpackRgb565(Pixel pixel) {
  return {pixel >> 11 & 0x1F, pixel >> 6 & 0x1F, pixel & 0x1F};
}
constexpr Pixel PackColourKey555(Channels key) {
  return 0x8000 | PackRgb555(key.red, key.green, key.blue);
}
constexpr Pixel PackColourKey565(Channels key) { return PackRgb565(key.red, key.green, key.blue); }

constexpr Pixel Rgb555To565(Pixel pixel) {
  return static_cast<Pixel>((pixel & 0x7FFF) + (pixel & 0x7FE0));
}
constexpr Pixel Convert565To555(Pixel pixel) {
  return static_cast<Pixel>((pixel & 0x1F) | (pixel & 0xFFC0) >> 1);
}

// The colour `step` of `steps` of the way from the first to the second.
constexpr Rgb ColourBetween(Rgb first, Rgb second, std::int64_t step, std::int64_t steps) {
  const auto between = [&](int from, int to) {
    return static_cast<std::uint8_t>(from + step * (to - from) / steps);
  };
  return {between(first.red, second.red), between(first.green, second.green),
          between(first.blue, second.blue)};
}

template <PixelFormat Format>
struct PixelCodec {
  static constexpr bool kIs555 = Format == PixelFormat::k555;

  static constexpr Pixel Pack(Rgb colour) {
    return kIs555 ? PackColor555From8(colour.red, colour.green, colour.blue)
                  : PackColor565From8(colour.red, colour.green, colour.blue);
  }
  static constexpr Rgb Unpack(Pixel pixel) {
    return kIs555 ? Rgb{UnpackRed555(pixel), UnpackGreen555(pixel), UnpackBlue5(pixel)}
                  : Rgb{UnpackRed565(pixel), UnpackGreen565(pixel), UnpackBlue5(pixel)};
  }

  static constexpr Channels Split(Pixel pixel) {
    return {pixel >> (kIs555 ? 10 : 11) & 0x1F, pixel >> (kIs555 ? 5 : 6) & 0x1F, pixel & 0x1F};
  }
  static constexpr Pixel Join(Channels colour) {
    return kIs555 ? PackRgb555(colour.red, colour.green, colour.blue)
                  : PackRgb565(colour.red, colour.green, colour.blue);
  }

  static constexpr Pixel From565(Pixel pixel) { return kIs555 ? Convert565To555(pixel) : pixel; }
  static constexpr Pixel From555(Pixel pixel) { return kIs555 ? pixel : Rgb555To565(pixel); }

  // Blind to the spare top bit of a 555 pixel, which some packers set and others do not.
  static constexpr bool IsSameColour(Pixel a, Pixel b) {
    return ((a ^ b) & (kIs555 ? 0x7FFF : 0xFFFF)) == 0;
  }

  // `weight` sixteenths of `over` and the rest of `under`, truncated.
  static constexpr Pixel Mix(Pixel over, Pixel under, int weight) {
    const Channels a = Split(over);
    const Channels b = Split(under);
    const auto mix = [weight](int x, int y) {
      return (weight * x + (kFullWeight - weight) * y) >> 4;
    };
    return Join({mix(a.red, b.red), mix(a.green, b.green), mix(a.blue, b.blue)});
  }

  // Each channel's lowest bit is cleared first, so that none spills into its neighbour.
  static constexpr Pixel kHalvingMask = kIs555 ? 0x7BDE : 0xF7DE;
  static constexpr Pixel Halve(Pixel pixel) { return (pixel & kHalvingMask) >> 1; }
};

template <class Work>
constexpr auto WithPixelFormat(PixelFormat format, Work&& work) {
  if (format == PixelFormat::k555) return work(PixelCodec<PixelFormat::k555>{});
  return work(PixelCodec<PixelFormat::k565>{});
}

// For single colours; a loop over pixels uses WithPixelFormat.
constexpr Pixel PackColour(PixelFormat format, Rgb colour) {
  return WithPixelFormat(format, [colour](auto codec) { return codec.Pack(colour); });
}
constexpr Rgb UnpackColour(PixelFormat format, Pixel pixel) {
  return WithPixelFormat(format, [pixel](auto codec) { return codec.Unpack(pixel); });
}

}  // namespace kv
