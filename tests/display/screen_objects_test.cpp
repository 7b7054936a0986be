/*
 * Tests how the display keeps its picture right while redrawing only the areas that changed. The
 * fixture paints a small sheet and offers helpers that create a filled object, advance the clock
 * and present a frame, and read back the red of a shown pixel. Two tests take the dirty list and
 * the splitting of rectangles by themselves; the others put objects through depth, slot reuse,
 * slides, fades and animation. Pixels are read after a frame has been presented.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

#include "support/test_display.h"

namespace kv {
namespace {

using testing::ElementsAre;
using testing::IsEmpty;

constexpr SurfaceId kSheet{1};
constexpr AnimationId kBlink{1};
constexpr Rgb kRed{255, 0, 0};
constexpr Rgb kBlue{0, 0, 255};

class ScreenObjects : public testing::Test {
 protected:
  ScreenObjects() {
    // Red, with a blue pixel and a transparent stripe.
    display.FillRectRgb(kSheet, {0, 0, 64, 64}, kRed);
    display.DrawPixelRgb(kSheet, {1, 0}, kBlue);
    display.FillRectRgb(kSheet, {10, 0, 10, 64}, kMagenta);
  }

  ScreenObjectId Fill(const Rect& area, Rgb colour, int depth = 0) {
    return display.CreateScreenObject(
        {.area = area, .depth = depth, .content = {FillContent{colour}}});
  }
  void Frame(int afterMs = 40) {
    bench.home.Machine().AdvanceClock(afterMs);
    display.PresentDisplayFrame();
  }
  // The screen is 5-6-5 here, so the shift leaves the five red bits: 0xF800 gives 31 and pure
  // blue, 0x001F, gives 0.
  int RedShownAt(Point point) { return bench.display.ShownAt(point) >> 11; }

  DisplayBench bench{{.surfaces = {{.id = kSheet, .size = {64, 64}, .keyed = true}},
                      .animations = {{.surface = kSheet,
                                      .frameCount = 2,
                                      .frameSize = {1, 1},
                                      .frames = {{{{0, 0}, 100}, {{1, 0}, 50}}}}},
                      .mode = DisplayMode::k640x480}};
  DisplaySystem& display = TheDisplay();
};

TEST(DirtyList, SwallowsEnclosedAreasAndOverflowsToTheWholeScreen) {
  DisplayDirtyList dirty;
  for (const Rect area : {Rect{10, 10, 20, 20}, {50, 50, 5, 5}, {0, 0, 100, 100}, {1, 1, 1, 1}}) {
    dirty.AddDisplayDirtyRect(area);
  }
  EXPECT_THAT(dirty.Areas(), ElementsAre(Rect{0, 0, 100, 100}));

  // 63 separate pixels join the one area left, which makes 64, the most the list holds; the 65th
  // turns it into the whole screen.
  for (int i = 1; i < 64; ++i) dirty.AddDisplayDirtyRect({200, i, 1, 1});
  EXPECT_FALSE(dirty.IsWholeScreen());
  dirty.AddDisplayDirtyRect({300, 0, 1, 1});
  EXPECT_TRUE(dirty.IsWholeScreen());
}

TEST(ExcludedRect, LeavesAtMostTwoParts) {
  const auto split = [](Rect area) { return SplitRectAroundExcludedRect(area, {10, 10, 10, 10}); };
  EXPECT_THAT(split({30, 0, 5, 5}), ElementsAre(Rect{30, 0, 5, 5}));
  EXPECT_THAT(split({12, 12, 2, 2}), IsEmpty());
  EXPECT_THAT(split({10, 10, 10, 30}), ElementsAre(Rect{10, 20, 10, 20}));
  EXPECT_THAT(split({0, 0, 15, 15}), ElementsAre(Rect{0, 0, 15, 10}, Rect{0, 10, 10, 5}));
  EXPECT_THAT(split({15, 15, 10, 10}), ElementsAre(Rect{20, 15, 5, 5}, Rect{15, 20, 10, 5}));
  // What remains above, left and right would be three parts, one over the limit, and the result is
  // no part at all.
  EXPECT_THAT(split({0, 0, 30, 15}), IsEmpty());
}

TEST_F(ScreenObjects, DrawingOnlyWhatIsDirtyMatchesAWholeRedraw) {
  std::mt19937 random(4);
  const auto any = [&](int low, int high) {
    return std::uniform_int_distribution(low, high)(random);
  };
  const auto colour = [&] { return Rgb{std::uint8_t(random()), std::uint8_t(random()), 90}; };
  const auto place = [&] { return Point{any(-40, 150), any(-40, 150)}; };
  const auto create = [&] {
    const CallbackContent veil{[this, tint = colour()](const DrawRequest& request) {
      // The tint is blended with what is already there, so painting beyond the requested part, or
      // twice, would show up as a difference.
      display.FillTranslucentRect(request.surface, request.PartOnSurface(), tint, 8);
    }};
    // The flag says whether lower objects show through. Only the two contents that paint their
    // whole area are marked opaque, because what lies wholly under an opaque object is not drawn.
    const std::vector<std::pair<ScreenObjectContent, bool>> kinds{
        {{FillContent{colour()}}, false},
        {{GradientContent{colour(), colour(), colour()}}, false},
        {{PictureContent{kSheet, {2, 2}}}, true},
        {{AnimationContent{kBlink}}, true},
        {{veil}, true},
        {{}, true}};
    const auto& [content, transparent] = kinds[random() % kinds.size()];
    return display.CreateScreenObject(
        {Rect::At(place(), {any(1, 60), any(1, 60)}), transparent, any(1, 5), true, content});
  };

  Fill(display.GetDisplayBounds(), kBlue);
  std::vector<ScreenObjectId> objects(25);
  std::ranges::generate(objects, create);
  for (int round = 0; round < 300; ++round) {
    // Now and then enough changes to overflow an object's parts, or the dirty list.
    for (int change = any(1, round % 10 == 0 ? 90 : 5); change > 0; --change) {
      ScreenObjectId& id = objects[random() % objects.size()];
      const std::array<std::function<void()>, 7> changes{
          [&] { display.MoveScreenObject(id, place()); },
          [&] { display.SlideScreenObject(id, place(), 200, false); },
          [&] { display.SetScreenObjectDepth(id, any(1, 5)); },
          [&] { display.HideScreenObject(id, ScreenObjectFade(any(0, 1)), 1000); },
          [&] { display.ShowScreenObject(id, ScreenObjectFade(3 * any(0, 1)), 1000); },
          [&] {
            display.InvalidateDisplayRect(Rect::At(place(), {any(1, 30), any(1, 30)}));
          },
          [&] { display.DestroyScreenObject(std::exchange(id, create())); }};
      changes[random() % changes.size()]();
    }
    Frame(70);
    // This copy holds the frame drawn from the dirty areas. The clock stands still from here, so
    // the whole redraw meets slides and fades at the same step.
    const std::vector<Pixel> shown = bench.home.Machine().Shown().pixels;

    display.InvalidateWholeDisplay();
    display.ComposeScreenObjects();
    display.PresentDisplayFrame(kPresentOnly);
    ASSERT_TRUE(shown == bench.home.Machine().Shown().pixels) << round;
  }
}

TEST_F(ScreenObjects, WhatAnOpaqueObjectHidesIsNotDrawn) {
  std::vector<Rect> parts;
  display.CreateScreenObject(
      {.area = {10, 10, 100, 100}, .content = {CallbackContent{[&](const DrawRequest& request) {
                                     parts.push_back(request.part);
                                   }}}});
  Fill({20, 20, 30, 30}, kRed, 1);
  Frame();
  parts.clear();

  display.InvalidateDisplayRect({25, 25, 5, 5});
  display.InvalidateDisplayRect({0, 40, 30, 5});
  Frame();
  // Parts are counted from the object's corner. The first area lies wholly under the red fill and
  // asks for nothing; the second is cut to x 10 to 29, y 40 to 44, which is {0, 30, 20, 5},
  // although the fill covers its right half.
  EXPECT_THAT(parts, ElementsAre(Rect{0, 30, 20, 5}));
}

TEST_F(ScreenObjects, AmongEqualDepthsTheLastLinkedIsInFront) {
  const ScreenObjectId red = Fill({0, 0, 5, 5}, kRed, 3);
  Fill({0, 0, 5, 5}, kBlue, 3);
  Frame();
  EXPECT_EQ(RedShownAt({}), 0);
  // The depth is unchanged, yet the call links the object anew, in front of its equals.
  display.SetScreenObjectDepth(red, 3);
  Frame();
  EXPECT_EQ(RedShownAt({}), 31);
}

TEST_F(ScreenObjects, SlotsRunOutAndAreReused) {
  for (int i = 0; i < 399; ++i) ASSERT_EQ(Fill({}, kRed), ScreenObjectId{i});
  EXPECT_EQ(Fill({}, kRed), ScreenObjectId::kNone);
  EXPECT_EQ(display.GetDisplayLastError(), DisplayError::kNoFreeScreenObject);

  // Removing an object that is already hidden must free its slot too.
  display.HideScreenObject(ScreenObjectId{7});
  // No frame runs in between, so the slot has to be freed within the call and not at the end of a
  // fade.
  display.HideScreenObject(ScreenObjectId{7}, ScreenObjectFade::kOut, 100, true);
  // Slots 0 to 398 were handed out, so 399 names no object and slot 7 stays the next one to be
  // given.
  display.DestroyScreenObject(ScreenObjectId{399});
  EXPECT_EQ(Fill({}, kRed), ScreenObjectId{7});
}

TEST_F(ScreenObjects, AShortSlideMovesLateAndItsCallbackMayReuseTheSlot) {
  const ScreenObjectId id = Fill({0, 0, 5, 5}, kRed);
  // The slot is freed before the callback runs, so the new fill gets the same id; the last
  // position read, 100, is the new object's.
  display.SlideScreenObject(id, {7, 0}, 400, true, [&] { Fill({100, 0, 5, 5}, kRed); });
  std::vector<int> positions;
  for (int frame = 0; frame < 10; ++frame) {
    Frame();
    positions.push_back(display.FindScreenObject(id)->area.x);
  }
  EXPECT_THAT(positions, ElementsAre(0, 0, 0, 1, 2, 3, 4, 5, 6, 100));
}

TEST_F(ScreenObjects, FadesTakeSixteenSteps) {
  Fill(display.GetDisplayBounds(), kBlack);
  const ScreenObjectId id = display.CreateScreenObject({.area = {100, 100, 30, 30},
                                                        .transparent = true,
                                                        .visible = false,
                                                        .content = {PictureContent{kSheet}}});
  const auto redAfter = [&](int milliseconds) {
    Frame(milliseconds);
    EXPECT_EQ(bench.display.ShownAt({115, 105}), 0) << "the transparent stripe";
    return RedShownAt({105, 105});
  };

  display.ShowScreenObject(id, ScreenObjectFade::kIn, 160);
  // Braces evaluate from left to right, which the advancing clock needs. A step lasts 10 ms: after
  // 21 ms two of sixteen give 31 * 2 / 16 = 3, after 151 ms fifteen give 29, and the single step
  // at 11 ms is expected to show no red yet.
  EXPECT_THAT((std::array{redAfter(11), redAfter(10), redAfter(130), redAfter(10)}),
              ElementsAre(0, 3, 29, 31));

  display.HideScreenObject(id, ScreenObjectFade::kOut, 160, true);
  EXPECT_THAT((std::array{redAfter(1), redAfter(80), redAfter(70)}), ElementsAre(31, 15, 0));
  EXPECT_NE(display.FindScreenObject(id), nullptr);
  Frame(10);
  EXPECT_EQ(display.FindScreenObject(id), nullptr);
}

TEST_F(ScreenObjects, AnAnimationHoldsEachFrameForItsDuration) {
  display.CreateScreenObject({.area = {0, 0, 1, 1}, .content = {AnimationContent{kBlink}}});
  std::vector<int> reds;
  for (int frame = 0; frame < 5; ++frame) {
    Frame();
    reds.push_back(RedShownAt({}));
  }
  // The frames fall at 40, 80, 120, 160 and 200 ms. Blue is due at 100 but first seen at 120, and
  // its 50 ms count from there, so it still shows at 160.
  EXPECT_THAT(reds, ElementsAre(31, 31, 0, 0, 31));
}

}  // namespace
}  // namespace kv
