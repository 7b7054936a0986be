// Sliders under the pointer and the wheel.

#include <utility>

#include "display/interface/interface_input.h"

namespace kv {
namespace {

// A slider that scrolls a list counts pixels, and so takes longer steps.
constexpr int kLinkedArrowStep = 5;
// With a link, one wheel step moves the value by 15; without one, by 1.
constexpr int kLinkedWheelStep = 15;

SliderPart PartAt(const XciControlItem& slider, Point pointer) {
  return SliderGeometry(*slider.definition)
      .HitTestSliderPart(slider.value, pointer - slider.Area().TopLeft());
}

// The step is 64 bits wide, so the sum cannot overflow before Limited brings it back into the
// range.
int Stepped(const XciControlItem& slider, std::int64_t step) {
  return SliderGeometry(*slider.definition).Limited(slider.value + step);
}

bool CanMove(const XciControlItem& slider, bool forwards) {
  const SliderDefinition& range = slider.definition->slider;
  return forwards ? slider.value < range.maximum : slider.value > range.minimum;
}

ControlState HeldState(SliderPart part) {
  switch (part) {
    case SliderPart::kFirstArrow: return ControlState::kFirstArrowHeld;
    case SliderPart::kTrackBefore: return ControlState::kTrackBeforeHeld;
    case SliderPart::kTrackAfter: return ControlState::kTrackAfterHeld;
    case SliderPart::kSecondArrow: return ControlState::kSecondArrowHeld;
    default: return ControlState::kThumbDragged;
  }
}

}  // namespace

// Stores the value as given, so callers limit it first. It sends no event: those callers that want
// one send it afterwards, when the slider already holds the new value.
void InterfaceInput::MoveSlider(XciControlItem& slider, int value) {
  slider.value = value;
  slider.Redraw();
  UpdateSliderLinkedControl(slider);
}

// The value changes only with the timer, so a click shorter than a tick moves nothing.
void InterfaceInput::PressSlider(XciControlItem& slider) {
  const SliderPart part = PartAt(slider, pointer_);
  // An arrow or track that points past the end of the range is ignored, and the slider does not
  // become the operated one. The thumb can be grabbed at either end.
  if (part != SliderPart::kThumb && !CanMove(slider, part > SliderPart::kThumb)) return;
  slider.ChangeState(HeldState(part));
  focus_.operatedSlider = &slider;
  sliderOperation_ = {part, pointer_, slider.value};
}

void InterfaceInput::DragThumb(XciControlItem& slider) {
  const SliderGeometry geometry(*slider.definition);
  if (geometry.Travel() <= 0) return;
  InterfaceEvent event = Event(Kind::kEventSliderChanged, slider);
  // The value comes from where the drag began, not from the last move, so rounding does not add
  // up.
  event.value =
      geometry.DraggedValue(sliderOperation_.startValue, pointer_ - sliderOperation_.origin);
  if (event.value == slider.value) return;
  MoveSlider(slider, event.value);
  Send(*slider.screen, event);
}

// A held track steps until the thumb reaches the pointer.
void InterfaceInput::RepeatSliderStep(XciControlItem& slider) {
  using enum SliderPart;
  const SliderPart held = sliderOperation_.part;
  if (held == kNone || held == kThumb) return;
  const bool forwards = held > kThumb;
  const SliderPart arrow = forwards ? kSecondArrow : kFirstArrow;
  const SliderPart under = PartAt(slider, pointer_);
  // As the thumb moves under the pointer, `under` becomes kThumb and the steps stop. With the
  // pointer on the arrow beyond a held track they go on, still by whole pages, because the step
  // depends on the held part.
  if ((under != held && under != arrow) || !CanMove(slider, forwards)) return;

  const int arrowStep = slider.linked != nullptr ? kLinkedArrowStep : 1;
  const std::int64_t step = held == arrow ? arrowStep : slider.definition->slider.pageStep;
  MoveSlider(slider, Stepped(slider, forwards ? step : -step));
  // With a maximum of 99, a page of 10 from 95 stops at 99, and the state changes at once, before
  // the button is released.
  if (!CanMove(slider, forwards)) {
    slider.ChangeState(forwards ? ControlState::kAtMaximum : ControlState::kAtMinimum);
  }
  InterfaceEvent event = Event(Kind::kEventSliderChanged, slider);
  event.value = slider.value;
  Send(*slider.screen, event);
}

void InterfaceInput::ReleaseSlider() {
  // The operated slider is cleared even if it has been disabled meanwhile; a disabled one just
  // keeps its state.
  XciControlItem* const slider = std::exchange(focus_.operatedSlider, nullptr);
  if (slider == nullptr || slider->state == ControlState::kDisabled) return;
  // The maximum is tested first, so a slider whose minimum equals its maximum ends as kAtMaximum.
  slider->ChangeState(!CanMove(*slider, true)    ? ControlState::kAtMaximum
                      : !CanMove(*slider, false) ? ControlState::kAtMinimum
                                                 : ControlState::kNormal);
}

// On purpose, a slider that the wheel has stepped stays operated until the next left release.
void InterfaceInput::HandleMouseWheel(int delta) {
  const bool forwards = delta < 0;
  const Kind kind = forwards ? Kind::kEventWheelDown : Kind::kEventWheelUp;
  XciControlItem* const control = FindInterfaceControlAt(pointer_);
  InterfaceEvent event = control != nullptr ? AbsoluteEvent(kind, *control) : Event(kind);
  event.flags = {};
  if (control == nullptr) return SendToLayer(event);

  const bool onList = control->IsEnabled(ControlKind::kList);
  // Anything but an enabled list or slider passes the wheel event to its screen.
  if (!onList && !control->IsEnabled(ControlKind::kSlider)) return Send(*control->screen, event);
  XciControlItem* const slider = onList ? control->linked : control;
  // A list without a linked slider, or a slider already at its end, uses up the wheel without an
  // event.
  if (slider == nullptr || slider->IsDisabledOrInactive() || !CanMove(*slider, forwards)) return;

  const int step = slider->linked != nullptr ? kLinkedWheelStep : 1;
  focus_.operatedSlider = slider;
  // This drops the part and the starting point that an earlier press left behind.
  sliderOperation_ = {};
  MoveSlider(*slider, Stepped(*slider, forwards ? step : -step));
  // Over a list, MoveSlider has already updated the linked control, and no change event is sent.
  if (onList) return;
  event.kind = Kind::kEventSliderChanged;
  event.value = slider->value;
  Send(*slider->screen, event);
}

}  // namespace kv
