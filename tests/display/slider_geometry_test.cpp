/*
 * Checks where a slider's thumb stands for a given value and which part of the slider a point
 * falls on, by arithmetic alone and without a display.
 */
#include <gtest/gtest.h>

#include "display/interface/slider_geometry.h"

namespace kv {
namespace {

// A slider 100 pixels long with 10-pixel squares leaves 70 pixels of travel for the thumb.
XciControlDefinition Slider(ControlStyle style) {
  XciControlDefinition slider{.kind = ControlKind::kSlider, .style = style};
  slider.size = style == ControlStyle::kVerticalSlider ? Size{10, 100} : Size{100, 10};
  slider.slider.maximum = 100;
  return slider;
}

TEST(SliderGeometry, TheThumbTravelsBetweenTheArrows) {
  const SliderGeometry geometry(Slider(ControlStyle::kVerticalSlider));
  EXPECT_EQ(geometry.ThumbStart(-5), 10);
  EXPECT_EQ(geometry.ThumbStart(50), 10 + 70 * 50 / 101);
  // The scale divides by 101, the number of values: 50 gives 10 + 34 = 44. At the maximum that
  // would give 79, but the thumb has to touch the second arrow at 90, so it starts at 80.
  EXPECT_EQ(geometry.ThumbStart(100), 80);
  EXPECT_EQ(geometry.FrameSource(SliderFrame::kSecondArrowUnavailable), (Rect{0, 160, 10, 10}));
}

TEST(SliderGeometry, EachPointFindsItsPart) {
  using enum SliderPart;
  // With the value 50 the thumb covers 44 to 53; the boundaries are tried from both sides.
  const std::vector<std::pair<int, SliderPart>> cases{
      {-1, kNone},        {0, kFirstArrow},   {9, kFirstArrow},   {10, kTrackBefore},
      {43, kTrackBefore}, {44, kThumb},       {53, kThumb},       {54, kTrackAfter},
      {89, kTrackAfter},  {90, kSecondArrow}, {99, kSecondArrow}, {100, kNone},
  };
  const SliderGeometry vertical(Slider(ControlStyle::kVerticalSlider));
  const SliderGeometry horizontal(Slider(ControlStyle::kHorizontalSlider));
  for (const auto& [along, part] : cases) {
    EXPECT_EQ(vertical.HitTestSliderPart(50, {5, along}), part) << along;
    EXPECT_EQ(horizontal.HitTestSliderPart(50, {along, 5}), part) << along;
  }
  EXPECT_EQ(vertical.HitTestSliderPart(50, {10, 50}), kNone) << "beside it";
}

}  // namespace
}  // namespace kv
