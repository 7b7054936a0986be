// The parts of a slider. It is a track with a square arrow at each end and a square thumb; its
// picture is the track followed by seven squares.
#pragma once

#include <algorithm>
#include <cstdint>

#include "display/interface/control_definition.h"

namespace kv {

// The order matters: InterfaceInput takes parts after kThumb as forwards and parts before it as
// backwards.
enum class SliderPart { kNone = -1, kFirstArrow, kTrackBefore, kThumb, kTrackAfter, kSecondArrow };

// The order is that of the squares in the picture, because FrameSource multiplies by the
// enumerator.
enum class SliderFrame {
  kThumb,
  kFirstArrow,
  kFirstArrowPressed,
  kFirstArrowUnavailable,
  kSecondArrow,
  kSecondArrowPressed,
  kSecondArrowUnavailable,
};

class SliderGeometry {
 public:
  explicit SliderGeometry(const XciControlDefinition& slider)
      : size_(slider.size),
        range_(slider.slider),
        vertical_(slider.style == ControlStyle::kVerticalSlider) {}

  int Length() const { return vertical_ ? size_.height : size_.width; }
  int Square() const { return vertical_ ? size_.width : size_.height; }
  // The two arrows and the thumb take three squares: a slider of 200 by 20 leaves 140. A short
  // slider can leave zero or less.
  int Travel() const { return Length() - 3 * Square(); }

  int Along(Point point) const { return vertical_ ? point.y : point.x; }
  Point Offset(int along) const { return vertical_ ? Point{0, along} : Point{along, 0}; }

  Rect FrameSource(SliderFrame frame) const {
    return Rect::At(Offset(Length() + static_cast<int>(frame) * Square()), {Square(), Square()});
  }

  int ThumbStart(int value) const {
    if (value <= range_.minimum) return Square();
    if (value >= range_.maximum) return Square() + Travel();
    // For values 0 to 99 and a travel of 140, value 50 starts at 20 + 140 * 50 / 100 = 90. The
    // division never reaches the full travel, which is why the maximum is handled above.
    return Square() +
           static_cast<int>(Travel() * (std::int64_t{value} - range_.minimum) / Values());
  }

  int DraggedValue(int startValue, Point moved) const {
    // Travel must not be zero, which DragThumb checks first. In the same example, 14 pixels add 14
    // * 100 / 140 = 10.
    return Limited(startValue + Along(moved) * Values() / Travel());
  }

  int Limited(std::int64_t value) const {
    return static_cast<int>(
        std::max<std::int64_t>(std::min<std::int64_t>(value, range_.maximum), range_.minimum));
  }

  // The point is relative to the slider.
  SliderPart HitTestSliderPart(int value, Point point) const {
    if (!Rect::At({}, size_).Contains(point)) return SliderPart::kNone;
    const int along = Along(point);
    if (along < Square()) return SliderPart::kFirstArrow;
    if (along >= Length() - Square()) return SliderPart::kSecondArrow;
    if (along < ThumbStart(value)) return SliderPart::kTrackBefore;
    return along < ThumbStart(value) + Square() ? SliderPart::kThumb : SliderPart::kTrackAfter;
  }

 private:
  // Both ends count, and widening before the subtraction keeps a range as wide as int from
  // overflowing.
  std::int64_t Values() const { return std::int64_t{range_.maximum} - range_.minimum + 1; }

  Size size_;
  SliderDefinition range_;
  bool vertical_;
};

}  // namespace kv
