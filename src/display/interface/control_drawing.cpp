/*
 * Paints controls from what their items hold at the moment of drawing. BuildControlContent() picks
 * a routine by kind and style; each draw request then builds a short-lived ControlPainter, which
 * runs that one routine. Styles without a routine become content that the screen object shows by
 * itself. The routines work in coordinates relative to the control, and the small helpers at the
 * end of the class add the request's origin. The callback keeps a reference to the item, so the
 * item must stay at its address for as long as the interface exists.
 */
#include "display/interface/control_drawing.h"

#include <algorithm>

#include "core/text/format.h"
#include "display/display_system.h"
#include "display/fonts/bitmap_text.h"
#include "display/interface/interface_system.h"
#include "display/interface/slider_geometry.h"

namespace kv {
namespace {

// Draws one control for one request. Its coordinates are relative to the control.
class ControlPainter {
 public:
  ControlPainter(const XciControlItem& item, const DrawRequest& request)
      : item_(item),
        definition_(*item.definition),
        request_(request),
        width_(definition_.size.width),
        height_(definition_.size.height),
        clip_(display_, request.PartOnSurface()) {}

  // Draws the caption alone, with no picture behind it. An inactive button shows nothing.
  void DrawTextButton() {
    if (!HasButtonLook()) return;
    if (item_.captionPlacement == CaptionPlacement::kUpperLeft) {
      Text(CaptionFont(), {}, item_.text);
    } else {
      Text(CaptionFont(), {width_ / 2, height_ / 4}, item_.text, TextAlignment::kCentre);
    }
  }

  void DrawPictureButton() {
    if (!HasButtonLook()) return;
    // The state's number is the frame's number: with a height of 20, kPressed (2) takes the rows
    // from 40 on.
    Blit(definition_.button.surface, {0, ToIndex(item_.state) * height_, width_, height_}, {});

    const FontId font = CaptionFont();
    // A pressed caption moves down by a pixel, and a centred one to the right as well.
    const int sunk = item_.state == ControlState::kPressed ? 1 : 0;
    // Centres a line by the height of "Ay" rather than of the caption, so that all captions in a
    // font stand level. A height of 24 and a line of 10 give 12 - 5 = 7.
    const int middle = height_ / 2 - display_.MeasureTextLineHeight(font, "Ay") / 2;
    switch (item_.captionPlacement) {
      case CaptionPlacement::kUpperLeft: return Text(font, {10, height_ / 4 + sunk}, item_.text);
      case CaptionPlacement::kLeft: return Text(font, {17, middle + sunk}, item_.text);
      default:
        return Text(font, {width_ / 2 + sunk, middle + sunk}, item_.text, TextAlignment::kCentre);
    }
  }

  // The strip has four frames without the tick and then four with it.
  void DrawCheckButton() {
    constexpr int kFramesPerValue = 4;
    constexpr int kCaptionGap = 5;
    if (!HasButtonLook()) return;
    const SurfaceId strip = definition_.button.surface;
    // The width comes from the strip, because the control's own width has to hold the caption too.
    const int boxWidth = display_.GetSurfaceSize(strip).width;
    // A highlighted button (1) with its tick set takes frame 1 + 4 = 5.
    const int frame = ToIndex(item_.state) + (item_.value != 0 ? kFramesPerValue : 0);
    Blit(strip, {0, frame * height_, boxWidth, height_}, {});

    // Measures the whole caption, and keeps the state's font however wide the text is, unlike the
    // other buttons.
    const int textHeight = display_.MeasureTextHeight(StateFont(), item_.text);
    Text(StateFont(), {boxWidth + kCaptionGap, height_ / 2 - textHeight / 2}, item_.text);
  }

  void DrawLabel() {
    const FontId font = FittingFont(item_.fontOverride.value_or(definition_.label.font), width_);
    // A label has no number to show, so its value holds the alignment.
    const auto alignment = static_cast<TextAlignment>(item_.value);
    // The anchor that the alignment refers to: for a width of 100 it is 50 when centred, 99 when
    // right-aligned and 0 otherwise.
    const int x = alignment == TextAlignment::kCentre  ? width_ / 2
                  : alignment == TextAlignment::kRight ? width_ - 1
                                                       : 0;
    Text(font, {x, 0}, item_.text, alignment);
  }

  // The left half of the picture is the empty bar, the right half the full one. It fills by whole
  // rows for each percent, so it must be at least 100 rows high.
  void DrawVerticalMeter() {
    if (!IsNormalOrDisabled()) return;
    const MeterDefinition& meter = definition_.meter;
    const auto [width, height] = display_.GetSurfaceSize(meter.surface);
    Blit(meter.surface, {0, 0, width / 2, height}, meter.barOffset);
    // The full bar is laid over the empty one from the top down. The division comes first: a
    // picture 200 rows high has 2 rows for each percent, so 35 percent covers 70 rows.
    Blit(meter.surface, {width / 2, 0, width / 2, height / 100 * Percentage()}, meter.barOffset);
    Text(meter.font, meter.textOffset, MeterText());
  }

  // The upper half of the picture is the empty bar, the lower half the full one.
  void DrawHorizontalMeter() {
    if (!IsNormalOrDisabled()) return;
    const MeterDefinition& meter = definition_.meter;
    const auto [width, height] = display_.GetSurfaceSize(meter.surface);
    Blit(meter.surface, {0, 0, width, height / 2}, meter.barOffset);
    // Here the multiplication comes first, so that narrow pictures work too: 35 percent of a width
    // of 150 is 52 columns.
    Blit(meter.surface, {0, height / 2, width * Percentage() / 100, height / 2}, meter.barOffset);
    // The picture holds two bars, so a quarter of its height is the middle of one. A height of 40
    // and a line of 10 give 10 - 5 + 2 = 7.
    const int top = height / 4 - display_.MeasureTextLineHeight(meter.font, "Ay") / 2 + 2;
    Text(meter.font, {width / 2, top}, MeterText(), TextAlignment::kCentre);
  }

  void DrawSlider() {
    using enum ControlState;
    using enum SliderFrame;
    const ControlState state = item_.state;
    // Lets through kNormal, kDisabled and the slider's own states, which are all numbered above
    // kDisabled. An inactive slider is not drawn.
    if (state != kNormal && state < kDisabled) return;
    const SliderGeometry geometry(definition_);
    const auto square = [&](SliderFrame frame, int along) {
      Blit(definition_.slider.surface, geometry.FrameSource(frame), geometry.Offset(along));
    };

    // The slider's body lies at the top left of its surface. It goes first, because the thumb and
    // the arrows are drawn over it.
    Blit(definition_.slider.surface, Bounds(), {});
    // A disabled slider has no thumb. The arrows follow the thumb, so they cover it where they
    // meet.
    if (state != kDisabled) square(kThumb, geometry.ThumbStart(item_.value));
    square(state == kDisabled || state == kAtMinimum ? kFirstArrowUnavailable
           : state == kFirstArrowHeld                ? kFirstArrowPressed
                                                     : kFirstArrow,
           0);
    // The second arrow ends where the slider ends: a length of 200 and squares of 16 put it at
    // 184.
    square(state == kDisabled || state == kAtMaximum ? kSecondArrowUnavailable
           : state == kSecondArrowHeld               ? kSecondArrowPressed
                                                     : kSecondArrow,
           geometry.Length() - geometry.Square());
  }

  void DrawEditField() {
    const EditFieldDefinition& field = definition_.editField;
    // Background and outline come before the clip is narrowed, which would cut off the border.
    Fill(Bounds(), field.background);
    Outline(field.outline);
    if (!ClipToInside()) return;

    Point pen{kInset, kInset};
    std::string line = item_.text;
    if (item_.Is(ControlStyle::kWrappedField)) {
      // With room for one line on a page, the pages are the lines.
      const int onePerPage = display_.MeasureTextHeight(field.font, item_.text) + 1;
      const WrappedText wrapped =
          display_.WrapTextToPages(field.font, item_.text, width_ - 2 * kInset, onePerPage);
      // Each turn draws the line before the page it fetches, so the last line is left over with
      // the pen at its place. The caret needs both.
      line = TextPainter::GetTextPage(0, wrapped.text);
      for (int page = 1; page < wrapped.pageCount; ++page) {
        Text(field.font, pen, line);
        pen.y += HeightWithDescenders(field.font, line) + 1;
        line = TextPainter::GetTextPage(page, wrapped.text);
      }
    }
    if (item_.state == ControlState::kHighlighted && item_.value == 1) {
      Fill({pen.x + 1 + display_.MeasureTextWidth(field.font, line), pen.y,
            display_.MeasureTextWidth(field.font, " "),
            display_.MeasureTextHeight(field.font, "Ay")},
           field.caret);
    }
    Text(field.font, pen, line);
  }

  void DrawList() {
    if (!IsNormalOrDisabled()) return;
    const ListDefinition& list = definition_.list;
    // A background picture covers the whole screen, and is taken from where the list stands.
    if (list.background == ControlStyle::kPictureBackground) {
      Blit(list.backgroundSurface, Bounds().Moved(request_.origin), {});
    } else if (list.background == ControlStyle::kFilledBackground) {
      Fill(Bounds(), list.fill);
    }
    Outline(list.outline);

    // The top of the first row in sight, which may be partly scrolled away: an offset of 50 with
    // rows of 20 gives 1 - 10 = -9. The row height must not be 0.
    const int firstTop = 1 - item_.scrollOffset % list.rowHeight;
    item_.Is(ControlStyle::kOwnerDrawnList) ? RequestRows(firstTop) : DrawTextRows(firstTop);
  }

  void DrawShapeOutline() {
    // Unlike Outline(), this passes kMagenta on like any other colour.
    display_.DrawRectOutlineRgb(request_.surface, Area(), definition_.shape.first);
  }

  void DrawShapeFrame() {
    const ShapeDefinition& shape = definition_.shape;
    display_.DrawBevelRectRgb(request_.surface, Area(), shape.first, shape.second);
  }

  void DrawOwnerDrawnPicture() {
    // The owner is not asked for a picture of which no part is on the display.
    if (!ClipTo(display_.GetDisplayBounds())) return;
    TheInterface().RequestOwnerDraw({definition_.id, item_.place.index, request_.origin,
                                     request_.part.TopLeft(), definition_.size, request_.part});
  }

 private:
  static constexpr int kInset = 2;

  void DrawTextRows(int top) {
    if (!ClipToInside()) return;
    const ListDefinition& list = definition_.list;
    // Starts with the first row in sight and stops below the list. With an offset of 50, rows of
    // 20 and a height of 62, rows 2 to 5 are drawn, at -9, 11, 31 and 51.
    for (int row = item_.scrollOffset / list.rowHeight;
         row < std::ssize(item_.rows) && top < height_; ++row, top += list.rowHeight) {
      // A negative offset leaves a gap above row 0. At -30 with rows of 20, row -1 is passed over
      // at 11 and row 0 lands at 31. It also keeps kNoRow from ever counting as a selected row.
      if (row < 0) continue;
      const bool selected = row == item_.value;
      if (selected) Fill({kInset, top, width_ - 2 * kInset, list.rowHeight}, list.selection);
      Text(selected ? list.selectedFont : list.rowFont, {kInset, top + kInset}, item_.rows[row]);
    }
  }

  // The owner is asked for every row from the first, and does its own scrolling.
  void RequestRows(int firstTop) {
    const int rowHeight = definition_.list.rowHeight;
    const Point first = request_.origin + Point{kInset, firstTop};
    for (int row = 0; row < std::ssize(item_.rows); ++row) {
      // Rows are spaced a pixel wider than their height: with a height of 20, row 3 is 63 down.
      const int down = row * (rowHeight + 1);
      TheInterface().RequestOwnerDraw({definition_.id,
                                       row,
                                       first + Point{0, down},
                                       {kInset, down - first.y},
                                       {width_ - 2 * kInset, rowHeight},
                                       request_.part});
    }
  }

  // A TrueType font measures only its capitals, and lines that close would run into each other.
  int HeightWithDescenders(FontId font, std::string_view line) const {
    const BitmapFontDefinition* const record = display_.GetGraphicsConfig().FindBitmapFont(font);
    return record != nullptr ? BitmapTextHeight(*record, line) : 0;
  }

  Rect Bounds() const { return Rect::At({}, definition_.size); }
  Rect Area() const { return Bounds().Moved(request_.origin); }
  // Keeps the filled part within its half of the picture, whatever value was set.
  int Percentage() const { return std::clamp(item_.value, 0, 100); }
  std::string MeterText() const {
    // The number is not clamped: a value of 120 fills the bar and reads "120%".
    return item_.text.empty() ? Format("%d%%", item_.value) : item_.text;
  }

  // The states that have a frame in a strip, 0 to 3. kInactive would point to a frame above the
  // strip.
  bool HasButtonLook() const {
    return item_.state >= ControlState::kNormal && item_.state <= ControlState::kDisabled;
  }
  bool IsNormalOrDisabled() const {
    return item_.state == ControlState::kNormal || item_.state == ControlState::kDisabled;
  }

  FontId StateFont() const {
    const ButtonDefinition& button = definition_.button;
    if (item_.state == ControlState::kNormal) return button.normalFont;
    return item_.state == ControlState::kDisabled ? button.disabledFont : button.litFont;
  }
  FontId CaptionFont() const { return FittingFont(StateFont(), width_ - 2 * kInset); }
  FontId FittingFont(FontId font, int room) const {
    // Only the given font is measured; the family font is taken as it comes.
    const bool fits = display_.MeasureTextWidth(font, item_.text) <= room;
    return fits ? font : TheInterface().GetFamilyFont(font);
  }

  // False when nothing is left, which a clip rectangle cannot say.
  bool ClipTo(const Rect& area) {
    // Starts from the request's part and not from the current clip, so a second call replaces the
    // first instead of narrowing it.
    const Rect clip = request_.PartOnSurface().Intersection(area);
    display_.SetDrawClipRect(clip);
    return !clip.IsEmpty();
  }
  bool ClipToInside() {
    // For a control of 100 by 20 this leaves 96 by 18, starting at (2, 1).
    return ClipTo(Rect{kInset, 1, width_ - 2 * kInset, height_ - 2}.Moved(request_.origin));
  }

  void Blit(SurfaceId picture, const Rect& from, Point to) {
    display_.BlitSurfaceKeyed(picture, from, request_.surface, request_.origin + to);
  }
  void Text(FontId font, Point at, std::string_view text,
            TextAlignment alignment = TextAlignment::kLeft) {
    display_.DrawTextAligned(font, request_.surface, request_.origin + at, text, alignment);
  }
  void Fill(const Rect& area, Rgb colour) {
    // In a definition kMagenta means no colour, so whatever lies behind stays visible.
    if (colour == kMagenta) return;
    display_.FillRectRgb(request_.surface, area.Moved(request_.origin), colour);
  }
  void Outline(Rgb colour) {
    if (colour != kMagenta) display_.DrawRectOutlineRgb(request_.surface, Area(), colour);
  }

  // Members are initialised in this order: the sizes read definition_, and clip_ uses display_, so
  // both must stay ahead of them.
  DisplaySystem& display_ = TheDisplay();
  const XciControlItem& item_;
  const XciControlDefinition& definition_;
  const DrawRequest& request_;
  int width_;
  int height_;
  ScopedDrawClip clip_;
};

using Routine = void (ControlPainter::*)();

struct DrawnStyle {
  ControlKind kind;
  ControlStyle style;
  Routine routine;
};

// Kind and style must both match. A style that is missing here falls through to PlainContent(), so
// a new routine has no effect until it has a row.
constexpr auto kDrawnStyles = std::to_array<DrawnStyle>({
    {ControlKind::kButton, ControlStyle::kRadioButton, &ControlPainter::DrawCheckButton},
    {ControlKind::kButton, ControlStyle::kCheckBox, &ControlPainter::DrawCheckButton},
    {ControlKind::kButton, ControlStyle::kPictureButton, &ControlPainter::DrawPictureButton},
    {ControlKind::kButton, ControlStyle::kTextButton, &ControlPainter::DrawTextButton},
    {ControlKind::kEditField, ControlStyle::kOneLineField, &ControlPainter::DrawEditField},
    {ControlKind::kEditField, ControlStyle::kWrappedField, &ControlPainter::DrawEditField},
    {ControlKind::kSlider, ControlStyle::kVerticalSlider, &ControlPainter::DrawSlider},
    {ControlKind::kSlider, ControlStyle::kHorizontalSlider, &ControlPainter::DrawSlider},
    {ControlKind::kList, ControlStyle::kTextList, &ControlPainter::DrawList},
    {ControlKind::kList, ControlStyle::kOwnerDrawnList, &ControlPainter::DrawList},
    {ControlKind::kLabel, ControlStyle::kLabel, &ControlPainter::DrawLabel},
    {ControlKind::kLabel, ControlStyle::kOtherLabel, &ControlPainter::DrawLabel},
    {ControlKind::kProgressBar, ControlStyle::kVerticalMeter, &ControlPainter::DrawVerticalMeter},
    {ControlKind::kProgressBar, ControlStyle::kHorizontalMeter,
     &ControlPainter::DrawHorizontalMeter},
    {ControlKind::kShape, ControlStyle::kOutline, &ControlPainter::DrawShapeOutline},
    {ControlKind::kShape, ControlStyle::kBevel, &ControlPainter::DrawShapeFrame},
    {ControlKind::kPicture, ControlStyle::kOwnerDrawnPicture,
     &ControlPainter::DrawOwnerDrawnPicture},
});

// The styles that a screen object can show by itself.
ScreenObjectContent PlainContent(const XciControlDefinition& control) {
  const PictureDefinition& picture = control.picture;
  const ShapeDefinition& shape = control.shape;
  switch (control.style) {
    case ControlStyle::kPlainButton: {
      // Column 3 of a strip with a width of 40 starts at 120. The product is formed in 64 bits,
      // because two large numbers from the file could overflow 32.
      const int left =
          ToCoordinate(std::int64_t{control.button.groupOrColumn} * control.size.width);
      return {PictureContent{control.button.surface, {left, 0}}};
    }
    case ControlStyle::kPixel:
    case ControlStyle::kFilledRect: return {FillContent{shape.first}};
    case ControlStyle::kGradient: return {GradientContent{shape.first, shape.second, shape.third}};
    case ControlStyle::kStillPicture:
      return {PictureContent{SurfaceId{picture.number}, picture.source.TopLeft()}};
    case ControlStyle::kAnimation: return {AnimationContent{AnimationId{picture.number}}};
    // Any other style gets empty content.
    default: return {};
  }
}

}  // namespace

ScreenObjectContent BuildControlContent(const XciControlItem& item) {
  const XciControlDefinition& control = *item.definition;
  // A progress bar's style is read from its meter details, not from the field that all kinds
  // share.
  const ControlStyle style =
      item.Is(ControlKind::kProgressBar) ? control.meter.style : control.style;
  for (const DrawnStyle& drawn : kDrawnStyles) {
    if (drawn.kind != control.kind || drawn.style != style) continue;
    // The routine is fixed here, while text, state and value are read at each draw. A change of
    // kind or style therefore needs new content.
    return {CallbackContent{[&item, routine = drawn.routine](const DrawRequest& request) {
      // An object that is still fading away can outlive the interface.
      if (Component<InterfaceSystem>::Exists()) (ControlPainter(item, request).*routine)();
    }}};
  }
  return PlainContent(control);
}

bool IsOpaqueControl(const XciControlDefinition& definition) {
  switch (definition.style) {
    case ControlStyle::kPixel:
    case ControlStyle::kFilledRect:
    case ControlStyle::kGradient: return true;
    // DrawEditField() leaves out a kMagenta background, and the field is then see-through.
    case ControlStyle::kOneLineField: return definition.editField.background != kMagenta;
    default: return false;
  }
}

}  // namespace kv
