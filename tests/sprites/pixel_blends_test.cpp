/*
 * Checks the blends of single 16-bit pixels against values worked out by hand, in both the 555 and
 * 565 layouts. Each function takes a codec, one or two packed pixels and mostly a strength, and
 * must round each channel by itself without spilling into its neighbour.
 */
#include "sprites/graphics/pixel_blends.h"

#include <gtest/gtest.h>

namespace kv {
namespace {

constexpr PixelCodec<PixelFormat::k555> k555;
constexpr PixelCodec<PixelFormat::k565> k565;

TEST(PixelBlends, ShadowsKeepTheirShareOfEveryChannel) {
  EXPECT_EQ(DarkenPixel(k555, 0x7FFF, 8), 0x7BDE);
  EXPECT_EQ(DarkenPixel(k565, 0xFFFF, 1), 0x18E3);

  // Levels 1 to 4 keep that many eighths, rounded down; levels 5 to 8 take off 12, 8, 4 or 2 parts
  // in 32. A channel of 31 becomes 15 at level 4 and 31 - 11 = 20 at level 5. More than eight
  // levels would read past the table.
  const auto darken = [](int value, int level) {
    constexpr std::array kTaken{12, 8, 4, 2};
    return level <= 4 ? value * level >> 3 : value - (value * kTaken[level - 5] >> 5);
  };
  for (int level = 1; level <= kEffectLevels; ++level) {
    // The counter is an int because a 16-bit one could never pass 0xFFFF.
    for (int pixel = 0; pixel <= 0xFFFF; ++pixel) {
      ASSERT_EQ(DarkenPixel(k565, pixel, level), darken(pixel >> 11, level) << 11 |
                                                     darken(pixel >> 5 & 63, level) << 5 |
                                                     darken(pixel & 31, level));
    }
  }
}

TEST(PixelBlends, LightSparesBlackAndAddsNothingBelowAPureColour) {
  // Blue 1 rises to 8 while red and green gain 7 and 15.
  EXPECT_EQ(LightenPixel(k565, 0x0001, 8), 0x39E8);
  EXPECT_EQ(LightenPixel(k565, 0x0000, 8), 0x0000);
  EXPECT_EQ(LightenPixel(k565, 0xF800, 8), 0xF800);
}

TEST(PixelBlends, TintsMoveMidGrey) {
  EXPECT_EQ(TintPixelRed(k565, 0x8410, 8), 0x9B0C);
  EXPECT_EQ(TintPixelBlue(k555, 0x4210, 8), 0x3218);
  EXPECT_EQ(TintPixelGreen(k555, 0x4210, 8), PackRgb555(12, 19, 12));
  EXPECT_EQ(TintPixelPurple(k555, 0x4210, 8), PackRgb555(19, 12, 24));
  EXPECT_EQ(TintPixelYellow(k555, 0x4210, 8), PackRgb555(19, 19, 12));
}

TEST(PixelBlends, MixesKeepChannelsApart) {
  EXPECT_EQ(BlendPixel(k565, 0xF800, 0x001F, 8), 0x780F);
  EXPECT_EQ(BlendPixel(k565, 0xFFFF, 0xFFFF, 5), 0xFFFF);
  // The first pixel weighs 11 sixteenths: 31 * 11 / 16 gives 21. Bit 15 belongs to no channel in
  // 555 and must not leak in.
  EXPECT_EQ(BlendPixel(k555, 0xFFFF, 0x8000, 11), PackRgb555(21, 21, 21));
  EXPECT_EQ(FadePixel(k565, 0xF800, 0x001F, 239), 0xF800);
  // From 239 to 255 the fade runs in sixteenths, so 247 is halfway. Below 239 the second pixel is
  // taken whole.
  EXPECT_EQ(FadePixel(k565, 0xF800, 0x001F, 247), 0x780F);
  EXPECT_EQ(FadePixel(k565, 0xF800, 0x001F, 255), 0x001F);
  EXPECT_EQ(FadePixel(k565, 0xF800, 0x001F, 238), 0x001F);
}

TEST(PixelBlends, GlowSaturatesAndObeysBiasAndChannels) {
  EXPECT_EQ(GlowPixel(k555, 0x1234, 0x7FFF, {}), 0x7FFF);
  EXPECT_EQ(GlowPixel(k565, 0xFFFF, 0, {.bias = 3}), 25 << 11 | 51 << 5 | 25);
  EXPECT_EQ(GlowPixel(k565, 0xFFFF, 0, {.green = false}), 0xF81F);
  EXPECT_EQ(GlowPixel(k565, 0, 0x1234, {.bias = -2}), 0x1234);
}

// 31 / 3 gives 10, stored as 20 in the six bits of green.
TEST(PixelBlends, GreyIsTheMeanOfTheChannels) { EXPECT_EQ(GreyPixel(k565, 0xF800), 0x528A); }

}  // namespace
}  // namespace kv
