#include "sprites/graphics/brush.h"

#include <gtest/gtest.h>

#include <vector>

#include "sprites/graphics/pixel_blends.h"

namespace kv {
namespace {

using enum EffectMode;

// A shadow over every possible pixel, its levels changing from pixel to pixel and its runs of
// every length, so that each pixel of the fast loop is held against the rule for one pixel.
TEST(Brush, ShadowRunsDarkenEveryPixelByItsOwnLevel) {
  const Palette palette{};
  const struct {
    RunKind kind;
    BrushSettings settings;
    int firstCode;
  } ranges[] = {
      {RunKind::kBlendModeLevels, {.palette = palette, .blendMode = kShadow}, 247},
      {RunKind::kShadowModeLevels, {.palette = palette, .shadowMode = kShadow}, 239},
  };
  for (const PixelFormat format : {PixelFormat::k565, PixelFormat::k555}) {
    for (const auto& [kind, settings, firstCode] : ranges) {
      std::vector<Pixel> pixels(0x10000);
      Bytes codes(pixels.size());
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = static_cast<Pixel>(i);
        codes[i] = static_cast<std::uint8_t>(firstCode + (i * 7 + i / 5) % kEffectLevels);
      }
      const Brush brush(format, settings);
      for (std::size_t first = 0, length = 1; first < pixels.size(); first += length++) {
        length = std::min(length % 40 + 1, pixels.size() - first);
        brush.Paint(kind, ByteSpan(codes).subspan(first, length),
                    std::span(pixels).subspan(first, length));
      }
      WithPixelFormat(format, [&](auto codec) {
        for (std::size_t i = 0; i < pixels.size(); ++i) {
          const int level = codes[i] - firstCode + 1;
          ASSERT_EQ(pixels[i], DarkenPixel(codec, static_cast<Pixel>(i), level))
              << "pixel " << i << ", level " << level << ", 555: " << codec.kIs555;
        }
      });
    }
  }
}

// A unit's own shadow halves what lies under it, once: a run that reached past its end would halve
// its neighbour's first pixel twice.
TEST(Brush, ShadowOfAUnitHalvesEveryPixelOnce) {
  const Palette palette{};
  for (const PixelFormat format : {PixelFormat::k565, PixelFormat::k555}) {
    std::vector<Pixel> pixels(0x10000);
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<Pixel>(i);
    const Bytes codes(pixels.size(), sprite_code::kShadowRun);
    const Brush brush(format, {.palette = palette, .blendMode = kShadow});
    for (std::size_t first = 0, length = 1; first < pixels.size(); first += length++) {
      length = std::min(length % 40 + 1, pixels.size() - first);
      brush.Paint(RunKind::kShadowRun, ByteSpan(codes).subspan(first, length),
                  std::span(pixels).subspan(first, length));
    }
    WithPixelFormat(format, [&](auto codec) {
      for (std::size_t i = 0; i < pixels.size(); ++i) {
        ASSERT_EQ(pixels[i], codec.Halve(static_cast<Pixel>(i)))
            << "pixel " << i << ", 555: " << codec.kIs555;
      }
    });
  }
}

// Plain colours of runs of every length, from a palette whose every entry differs.
TEST(Brush, ColourRunsTakeTheirColoursFromThePalette) {
  Palette palette;
  for (int code = 0; code < kPaletteSize; ++code)
    palette[code] = static_cast<Pixel>(code * 257 + 1);
  const Brush brush(PixelFormat::k565, {.palette = palette});
  for (std::size_t length = 1; length <= 40; ++length) {
    Bytes codes(length);
    for (std::size_t i = 0; i < length; ++i) codes[i] = static_cast<std::uint8_t>(i * 37 + length);
    std::vector<Pixel> pixels(length + 1, 0);
    brush.Paint(RunKind::kColours, codes, std::span(pixels).first(length));
    for (std::size_t i = 0; i < length; ++i) ASSERT_EQ(pixels[i], palette[codes[i]]) << length;
    EXPECT_EQ(pixels.back(), 0) << length;
  }
}

}  // namespace
}  // namespace kv
