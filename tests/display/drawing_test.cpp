/*
 * Checks the drawing calls of the display pixel by pixel, in both 16-bit formats. The fixture
 * opens a display with a keyed source, a plain target and an indexed image; the tests draw through
 * the display and read the result back from the surface's pixels. Copies and lines are compared
 * with a slow model or with a second drawing, while blends, gradients and bevels are compared with
 * worked channel values. Random input comes from generators with fixed seeds, so a failing round
 * comes back on the next run of the same build.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <random>

#include "support/test_display.h"

namespace kv {
namespace {

using testing::ElementsAre;

constexpr SurfaceId kSource{1};
constexpr SurfaceId kTarget{2};
constexpr SurfaceId kIndexed{3};
constexpr Size kSourceSize{20, 10};
constexpr Size kTargetSize{40, 30};
constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

// Two pixels: a transparent one and a red one.
Bytes MakeIndexedImage() {
  // Index 0 has a white palette entry, so a copy that failed to treat it as transparent would
  // leave a visible 31 instead of the background. Index 7 is full red in 565 form, whatever format
  // the display uses.
  QzbImage image{.header = {.size = {2, 1}}, .indices = {0, 7}};
  image.header.paletteGroups[0][4][0] = 0xFFFF;
  image.header.paletteGroups[0][4][7] = 0xF800;
  return EncodeQzb(image);
}

class Drawing : public testing::TestWithParam<PixelFormat> {
 protected:
  // The surface is dereferenced without a check, so it has to be one that is loaded.
  PixelView Pixels(SurfaceId surface) { return display.UseSurface(surface)->pixels; }
  Pixel Packed(Rgb colour) { return PackColour(GetParam(), colour); }
  void Clear(SurfaceId surface, Rgb colour) { FillPixels(Pixels(surface), Packed(colour)); }

  // Channels run from 0 to 31 for green too, which lets the same expected numbers serve 565 and
  // 555.
  Channels ChannelsAt(Point point, SurfaceId surface = kTarget) {
    const Pixel pixel = Pixels(surface)[point];
    return WithPixelFormat(GetParam(), [&](auto codec) { return codec.Split(pixel); });
  }
  // Walks count pixels from start and collects their reds: {3, 1} with step {1, 0} and count 5
  // reads x from 3 to 7 on row 1.
  std::vector<int> RedsAlong(Point start, Point step, int count, SurfaceId surface = kTarget) {
    std::vector<int> reds;
    for (; count > 0; --count, start += step) reds.push_back(ChannelsAt(start, surface).red);
    return reds;
  }

  // Declared before the reference below because members are initialised in that order, and
  // TheDisplay() is to be asked for once the bench is set up.
  DisplayBench bench{{.surfaces = {{.id = kSource, .size = kSourceSize, .keyed = true},
                                   {.id = kTarget, .size = kTargetSize},
                                   {.id = kIndexed, .image = MakeIndexedImage()}},
                      .format = GetParam()}};
  DisplaySystem& display = TheDisplay();
};

INSTANTIATE_TEST_SUITE_P(BothFormats, Drawing,
                         testing::Values(PixelFormat::k565, PixelFormat::k555));

TEST_P(Drawing, ACopyIsCutToSourceTargetAndClip) {
  // The 200 source pixels get the values 1 to 200. None is 0, the value of the cleared target, so
  // a copied pixel can't be mistaken for an untouched one.
  Pixel next = 1;
  ForEachPixel(Pixels(kSource), [&](Pixel& pixel) { pixel = next++; });
  std::mt19937 random(1);
  const auto any = [&](int low, int high) {
    return std::uniform_int_distribution(low, high)(random);
  };

  for (int round = 0; round < 2000; ++round) {
    // The ranges go past the edges on purpose: corners outside the source, empty and negative
    // sizes, and targets partly or wholly off the surface.
    const Rect from{any(-2, 22), any(-2, 12), any(-2, 30), any(-2, 30)};
    const Point to{any(-25, 45), any(-15, 35)};
    const Rect clip{any(-5, 30), any(-5, 20), any(-10, 40), any(0, 40)};
    const bool clipped = round % 2 == 0;
    FillPixels(Pixels(kTarget), 0);
    display.SetDrawClipRect(clip);

    const bool drawn = clipped ? display.BlitSurface(kSource, from, kTarget, to)
                               : display.BlitSurfaceAt(kSource, from, kTarget, to);

    // A copy is refused exactly when its top left corner lies outside the source; one that is cut
    // down to nothing still counts as drawn.
    ASSERT_EQ(drawn, Pixels(kSource).Bounds().Contains(from.TopLeft()));
    for (int y = 0; y < kTargetSize.height; ++y) {
      for (int x = 0; x < kTargetSize.width; ++x) {
        const Point point{x, y};
        // Maps a target pixel back to its source. With from at {3, 2} and to at {10, 5}, target
        // {12, 6} takes source {5, 3}.
        const Point source = point - to + from.TopLeft();
        // The clip binds BlitSurface but not BlitSurfaceAt, and a clip whose width is zero or less
        // means no clipping at all.
        const bool copied = drawn && from.Contains(source) &&
                            Pixels(kSource).Bounds().Contains(source) &&
                            (!clipped || clip.width <= 0 || clip.Contains(point));
        ASSERT_EQ(Pixels(kTarget)[point], copied ? Pixels(kSource)[source] : 0) << round;
      }
    }
  }
}

TEST_P(Drawing, NoCoordinatesReachOutsideTheSurface) {
  constexpr Rect kInside{30, 30, 20, 15};
  // The target is a 20 x 15 window inside a larger buffer, with at least 30 pixels around it. A
  // write that strays a little past an edge lands in that border, where it can be seen.
  PixelBuffer arena({80, 80});
  const SurfaceId target = display.AttachSpareSurface(arena.View().Part(kInside), false);
  Clear(kSource, kWhite);

  // Besides the extremes, where adding a size to a position could overflow, the values lie on both
  // sides of the target's height of 15 and width of 20.
  constexpr std::array kWild{INT_MIN, INT_MIN + 1, -70000, -17, -1, 0,     1,           7,
                             14,      15,          19,     20,  35, 70000, INT_MAX - 1, INT_MAX};
  std::mt19937 random(2);
  const auto any = [&] { return kWild[random() % kWild.size()]; };
  const auto point = [&] { return Point{any(), any()}; };
  const auto rect = [&] { return Rect{any(), any(), any(), any()}; };
  for (int round = 0; round < 20000; ++round) {
    // Even rounds draw without a clip and odd ones with a wild one. The glow's orientation changes
    // every second round, so both orientations meet both cases.
    display.SetDrawClipRect(round % 2 ? rect() : Rect{});
    const SurfaceId source = round % 5 ? kSource : kIndexed;
    display.BlitSurface(source, rect(), target, point());
    display.BlitSurfaceKeyedAt(source, rect(), target, point());
    display.BlitSurfaceBlended(source, rect(), target, point(), true, any());
    display.BlitSurfaceShadowed(source, rect(), target, point());
    display.FillRectRgb(target, rect(), kWhite);
    display.FillTranslucentRect(target, rect(), kWhite, any());
    display.FillTwoBandGradient(target, rect(), kRed, kWhite, kBlue);
    display.DrawBevelRectRgb(target, rect(), kRed, kWhite);
    display.DrawPixel(target, point());
    display.DrawBlendedHLine(target, point(), any());
    display.DrawLine(target, point(), point());
    display.DrawColourRunLine(target, point(), point(), kRed, kBlue, true);
    display.DrawGlowStrip(target, point(), GlowDirection::kRising,
                          static_cast<GlowOrientation>(round / 2 % 2), GlowPattern::kLong, 0xFFFF);
  }

  // First make sure that something was drawn at all, or the test would prove nothing. Then blank
  // the window: if the whole arena equals an empty one, the border was never touched.
  EXPECT_NE(arena, PixelBuffer(arena.Extent()));
  FillPixels(arena.View().Part(kInside), 0);
  EXPECT_EQ(arena, PixelBuffer(arena.Extent()));
}

TEST_P(Drawing, ASurfaceScrollsOntoItselfInEveryDirection) {
  for (const Point by : {Point{3, 0}, Point{-3, 0}, Point{2, 4}, Point{-2, -4}}) {
    Pixel next = 0;
    ForEachPixel(Pixels(kTarget), [&](Pixel& pixel) { pixel = next++; });
    const Rect from{5, 5, 25, 20};
    // A snapshot is needed because source and destination overlap. Moving 3 to the right, a plain
    // left-to-right copy would read pixels it had already overwritten; the four shifts call for
    // different copying orders.
    const PixelBuffer before(Pixels(kTarget).Part(from));
    ASSERT_TRUE(display.BlitSurface(kTarget, from, kTarget, from.TopLeft() + by));
    EXPECT_EQ(PixelBuffer(Pixels(kTarget).Part(from.Moved(by))), before);
  }
}

TEST_P(Drawing, KeysShadowsAndIndexedImages) {
  display.DrawPixelRgb(kSource, {0, 0}, kMagenta);
  display.DrawPixelRgb(kSource, {1, 0}, kBlack);
  display.DrawPixelRgb(kSource, {2, 0}, {80, 0, 0});
  // A red of 240 is 30 in five bits, which tells the untouched target apart from the key's 31.
  Clear(kTarget, {240, 248, 248});

  display.BlitSurface(kSource, {0, 0, 3, 1}, kTarget, {0, 0});
  display.BlitSurfaceKeyed(kSource, {0, 0, 3, 1}, kTarget, {0, 1});
  display.BlitSurfaceShadowed(kSource, {0, 0, 3, 1}, kTarget, {0, 2});
  display.BlitSurfaceBlended(kSource, {0, 0, 3, 1}, kTarget, {0, 3}, true, 8);
  display.BlitSurfaceAt(kIndexed, {0, 0, 3, 1}, kTarget, {0, 4});

  // Columns are the key, black and a red of 10. The plain copy takes the key along; the others
  // leave 30 there. Black in a shadowed copy darkens the target from 30 to 11, while other colours
  // are copied. Level 8 mixes halves: (0 + 30) / 2 = 15 and (10 + 30) / 2 = 20. In the last row
  // the third column lies beyond the two-pixel image and stays 30.
  EXPECT_THAT(RedsAlong({0, 0}, {1, 0}, 3), ElementsAre(31, 0, 10));
  EXPECT_THAT(RedsAlong({0, 1}, {1, 0}, 3), ElementsAre(30, 0, 10));
  EXPECT_THAT(RedsAlong({0, 2}, {1, 0}, 3), ElementsAre(30, 11, 10));
  EXPECT_THAT(RedsAlong({0, 3}, {1, 0}, 3), ElementsAre(30, 15, 20));
  EXPECT_THAT(RedsAlong({0, 4}, {1, 0}, 3), ElementsAre(30, 31, 30));
  EXPECT_EQ(ChannelsAt({1, 4}), (Channels{31, 0, 0}));
}

// Keyed copies go several pixels at a time: every width, offset and near miss of the key must
// give what a pixel-by-pixel copy gives. In 555 the top bit is no part of the colour.
TEST_P(Drawing, AKeyedCopyKeepsTheTargetExactlyWhereTheKeyIs) {
  const Pixel key = Packed(kMagenta);
  std::mt19937 random(7);
  ForEachPixel(Pixels(kSource), [&](Pixel& pixel) {
    // One flipped bit makes the closest possible miss. In 555 a flip of bit 15 still leaves the
    // key, and so does setting it in the next choice.
    const Pixel nearMiss = static_cast<Pixel>(key ^ (1u << (random() % 16)));
    const Pixel choices[] = {key, static_cast<Pixel>(key | 0x8000), nearMiss,
                             static_cast<Pixel>(random())};
    pixel = choices[random() % 4];
  });
  // Widths 1 to 11 give whole groups as well as leftovers of many sizes, and the left offsets
  // shift where a group starts in the source.
  for (int width = 1; width <= 11; ++width) {
    for (const int left : {0, 1, 3}) {
      ForEachPixel(Pixels(kTarget), [&](Pixel& pixel) { pixel = static_cast<Pixel>(random()); });
      const PixelBuffer before(ConstPixelView(Pixels(kTarget)));
      display.BlitSurfaceKeyed(kSource, {left, 0, width, kSourceSize.height}, kTarget, {2, 1});
      for (int y = 0; y < kTargetSize.height; ++y) {
        for (int x = 0; x < kTargetSize.width; ++x) {
          // The copy lands at {2, 1}, so target {2, 1} shows source {left, 0}. Outside the
          // rectangle the source is not read, as the point may lie off the surface.
          const bool inside = x >= 2 && x < 2 + width && y >= 1 && y < 1 + kSourceSize.height;
          const Point at{left + x - 2, y - 1};
          const Pixel from = inside ? Pixels(kSource)[at] : Pixel{};
          const bool keyed =
              GetParam() == PixelFormat::k555 ? ((from ^ key) & 0x7FFF) == 0 : from == key;
          const Point here{x, y};
          const Pixel wanted = !inside || keyed ? before.View()[here] : from;
          const Pixel shown = Pixels(kTarget)[{x, y}];
          ASSERT_EQ(shown, wanted) << width << " from " << left << " at " << x << ", " << y;
        }
      }
    }
  }
}

TEST_P(Drawing, LevelsWeighSourceAgainstTarget) {
  Clear(kSource, {0, 255, 0});
  // Up to 14 the results fit a source weight of (16 - level) / 16, rounded down: level 1 gives 31
  // * 15 / 16 = 29 and level 14 gives 31 * 2 / 16 = 3. Level 15 would leave 1 by that rule but
  // gives 0, as do 16 and -1.
  for (const auto& [level, green] :
       {std::pair{0, 31}, {1, 29}, {14, 3}, {15, 0}, {16, 0}, {-1, 0}}) {
    Clear(kTarget, kBlack);
    display.BlitSurfaceBlended(kSource, {0, 0, 1, 1}, kTarget, {}, false, level);
    EXPECT_EQ(ChannelsAt({}), (Channels{0, green, 0})) << level;
  }
  // Level 6 gives red 31 * 10 / 16 = 19 and blue 31 * 6 / 16 = 11. Both round down, so the two add
  // up to 30 and not 31. Level 3 comes out as an even mix, just like 8.
  for (const auto& [level, red] : {std::pair{6, 19}, {10, 11}, {8, 15}, {3, 15}}) {
    Clear(kTarget, kBlue);
    display.FillTranslucentRect(kTarget, {0, 0, 1, 1}, kRed, level);
    EXPECT_EQ(ChannelsAt({}), (Channels{red, 0, 30 - red})) << level;
  }
}

TEST_P(Drawing, ALineStepsLateAndClippingDoesNotBendIt) {
  display.DrawLineRgb(kTarget, {10, 3}, {0, 0}, kRed);
  // Seen from the left the row changes only when the exact height reaches it: at x = 3 that is 0.9
  // and the line is still on row 0, at x = 4 it is 1.2 and row 1 begins.
  EXPECT_THAT(RedsAlong({3, 1}, {1, 0}, 5), ElementsAre(0, 31, 31, 31, 0));
  EXPECT_THAT(RedsAlong({9, 3}, {1, 0}, 3), ElementsAre(0, 31, 0));

  // The same lines, whole in the middle of the screen and cut by the edges of a small surface.
  constexpr Point kMiddle{300, 300};
  std::mt19937 random(3);
  const auto any = [&] { return std::uniform_int_distribution(-60, 100)(random); };
  Clear(kTarget, kBlack);
  Clear(kScreen, kBlack);
  for (int round = 0; round < 300; ++round) {
    // Moved by 300, the ends lie between 240 and 400, well inside the screen. The second call
    // swaps the ends, so the direction of drawing must not matter either. Neither surface is
    // cleared between rounds, so the lines pile up alike on both.
    const Point from{any(), any()};
    const Point to{any(), any()};
    display.DrawColourRunLine(kTarget, from, to, kRed, kBlue, round % 2);
    display.DrawColourRunLine(kScreen, to + kMiddle, from + kMiddle, kRed, kBlue, round % 2);
    ASSERT_EQ(PixelBuffer(Pixels(kTarget)),
              PixelBuffer(Pixels(kScreen).Part(Rect::At(kMiddle, kTargetSize))));
  }
}

TEST_P(Drawing, ColoursRunFromTheLeftAndFromTheTop) {
  display.DrawColourRunLine(kTarget, {4, 0}, {0, 0}, kRed, kBlue, false);
  // The line was given right end first, yet red, the first colour, is at the left.
  EXPECT_THAT(RedsAlong({0, 0}, {1, 0}, 5), ElementsAre(31, 24, 16, 8, 0));

  display.FillTwoBandGradient(kTarget, {10, 0, 1, 5}, kBlack, kRed, kBlack);
  // Five rows split into bands of 2 and 3. Each band stops one step short of its end colour: 255 /
  // 2 = 127 shows as 15, then 170 and 85 show as 21 and 10.
  EXPECT_THAT(RedsAlong({10, 0}, {0, 1}, 5), ElementsAre(0, 15, 31, 21, 10));

  display.SetDrawClipRect({0, 2, 40, 2});
  display.FillVerticalGradient(kTarget, {11, 0, 1, 4}, kBlack, kRed);
  // The clip hides rows 0 and 1 but does not restart the run: rows 2 and 3 keep 2/4 and 3/4 of
  // 255, which are 15 and 23.
  EXPECT_THAT(RedsAlong({11, 0}, {0, 1}, 4), ElementsAre(0, 0, 15, 23));
}

TEST_P(Drawing, ABevelsSecondColourTakesTheSharedCorners) {
  display.DrawBevelRectRgb(kTarget, {0, 0, 4, 3}, kRed, {8, 0, 0});
  // The first colour has the top and left edges. The top right and bottom left corners belong to
  // both, and show the second colour's 1. The inside is not filled.
  EXPECT_THAT(RedsAlong({0, 0}, {1, 0}, 5), ElementsAre(31, 31, 31, 1, 0));
  EXPECT_THAT(RedsAlong({0, 1}, {1, 0}, 5), ElementsAre(31, 0, 0, 1, 0));
  EXPECT_THAT(RedsAlong({0, 2}, {1, 0}, 5), ElementsAre(1, 1, 1, 1, 0));
}

TEST_P(Drawing, AGlowStripIsPushedInAtTheNearEdgeAndCutAtTheFar) {
  const auto glow = [&](Point start, GlowDirection direction) {
    display.DrawGlowStrip(kScreen, start, direction, GlowOrientation::kVertical,
                          GlowPattern::kShort, Packed(kRed));
  };
  // The strip is 8 pixels long. Started at -3 it is moved to row 0 and shown whole; started at -9
  // it would end before the screen and is dropped; started at 597 it keeps the three rows up to
  // 599.
  glow({0, -3}, GlowDirection::kRising);
  glow({1, -9}, GlowDirection::kFalling);
  glow({2, 597}, GlowDirection::kFalling);
  EXPECT_THAT(RedsAlong({0, 0}, {0, 1}, 9, kScreen), ElementsAre(3, 7, 11, 15, 19, 23, 27, 31, 0));
  EXPECT_EQ(ChannelsAt({1, 0}, kScreen), Channels{});
  EXPECT_THAT(RedsAlong({2, 596}, {0, 1}, 4, kScreen), ElementsAre(0, 31, 27, 23));
}

TEST_P(Drawing, RefusesSurfacesThatCannotBeDrawnOn) {
  // The lock is held through the loop, which is why the screen itself is refused. The indexed
  // image is refused as a target though it can be a source.
  const SurfaceLock lock(display, kScreen);
  for (const auto& [surface, error] : {std::pair{kScreen, DisplayError::kLockFailed},
                                       {kIndexed, DisplayError::kLockFailed},
                                       {SurfaceId{-1}, DisplayError::kSurfaceNotLoaded},
                                       {SurfaceId{4}, DisplayError::kSurfaceNotLoaded},
                                       {SurfaceId{5}, DisplayError::kSurfaceNotLoaded}}) {
    EXPECT_FALSE(display.FillRect(surface, {0, 0, 1, 1}));
    EXPECT_EQ(display.GetDisplayLastError(), error);
    EXPECT_FALSE(display.BlitSurface(kSource, {0, 0, 1, 1}, surface, {}));
  }
}

// Colours of one byte twice over and of two, each within its rectangle to the pixel.
TEST(Pixels, AFillStaysWithinItsRectangle) {
  for (const Pixel colour :
       {Pixel{0}, Pixel{0xFFFF}, Pixel{0x4242}, Pixel{0x1234}, Pixel{0x00FF}}) {
    PixelBuffer buffer({13, 7});
    FillPixels(buffer.View(), 0x0F0F);
    // The width of 9 is odd, so a fill that writes pixels in pairs has one left over in each row.
    const Rect inside{2, 1, 9, 4};
    FillPixels(buffer.View().Part(inside), colour);
    for (int y = 0; y < 7; ++y) {
      for (int x = 0; x < 13; ++x) {
        ASSERT_EQ((buffer.View()[{x, y}]), inside.Contains({x, y}) ? colour : 0x0F0F)
            << colour << " at " << x << ", " << y;
      }
    }
  }
}

}  // namespace
}  // namespace kv
