/*
 * Keeps a single label and draws it as text on a translucent, outlined plate. Showing a label
 * replaces the one before, and hiding it leaves an empty text, which is the sign that there is
 * nothing to draw.
 */
#include "frontend/floating_labels.h"

#include <string>

#include "display/display_system.h"
#include "frontend/screen_drawing.h"

namespace kv {
namespace {

constexpr FontId kLabelFont{19};
constexpr Size kMargin{12, 6};
constexpr Rgb kPlateColour{12, 10, 18};
constexpr int kPlateShowThrough = 6;  // Sixteenths of what lies behind.
constexpr Rgb kEdgeColour{150, 122, 70};

struct FloatingLabel {
  Point rightMiddle;
  std::string text;
};

FloatingLabel label;

}  // namespace

void ShowFloatingLabel(Point rightMiddle, std::string_view text) {
  label = {rightMiddle, std::string(text)};
}

void HideFloatingLabels() { label = {}; }

void DrawFloatingLabels() {
  if (label.text.empty()) return;
  DisplaySystem& display = TheDisplay();
  const int width = display.MeasureTextWidth(kLabelFont, label.text);
  const int height = display.MeasureTextLineHeight(kLabelFont, label.text);
  if (width <= 0 || height <= 0) return;
  // The point is the middle of the plate's right edge, and the plate grows leftwards from it. For
  // a text of 100 by 16 at (300, 200) the plate starts at (176, 186) and measures 124 by 28.
  const Rect plate{label.rightMiddle.x - width - 2 * kMargin.width,
                   label.rightMiddle.y - height / 2 - kMargin.height, width + 2 * kMargin.width,
                   height + 2 * kMargin.height};
  display.FillTranslucentRect(kScreen, plate, kPlateColour, kPlateShowThrough);
  display.DrawRectOutlineRgb(kScreen, plate, kEdgeColour);
  display.DrawTextLeft(kLabelFont, plate.TopLeft() + Point{kMargin.width, kMargin.height},
                       label.text);
}

}  // namespace kv
