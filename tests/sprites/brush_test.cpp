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

}  // namespace
}  // namespace kv
