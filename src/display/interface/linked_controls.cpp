// Sliders, and the lists and edit fields that they can be tied to.

#include <algorithm>
#include <utility>

#include "core/text/scanning.h"
#include "display/interface/interface_controls.h"

namespace kv {
namespace {

// Wakes the scroll bar once the rows no longer fit inside the list's outline.
void FitScrollBar(const XciControlItem& list) {
  constexpr int kOutline = 2;
  const int height = list.definition->size.height;
  const int rowHeight = list.definition->list.rowHeight;
  // Ten rows of 20 pixels in a list 102 high need 200 pixels where 100 are free, so 100 overflow
  // and the slider runs from 0 to 100. At exactly 0 the rows still fit and the slider is left
  // alone.
  const int overflow = static_cast<int>(list.rows.size()) * rowHeight - (height - kOutline);
  if (list.linked == nullptr || overflow <= 0) return;

  // The range counts pixels, like scrollOffset. It lives in the definition, which all items placed
  // from the same control share.
  SliderDefinition& range = list.linked->definition->slider;
  range.minimum = 0;
  range.maximum = overflow;
  // One row less than the full height, so that a row stays in view from page to page.
  range.pageStep = height - rowHeight;
  ApplySliderState(*list.linked, ControlState::kNormal);
  list.linked->Redraw();
}

// list.value can be kNoRow or a row that is not there, as SetListSelection stores what it is
// given, so a row is checked here before it is read.
bool HasRow(const XciControlItem& list, int row) { return row >= 0 && row < std::ssize(list.rows); }

}  // namespace

bool InterfaceControls::SetSliderState(ControlRef ref, ControlState state) {
  return Change(ref, [&](XciControlItem& slider) { ApplySliderState(slider, state); });
}

// The value is stored unclamped, so the caller must keep it in range. It is set before
// UpdateSliderLinkedControl, which is handed nothing but the slider.
bool InterfaceControls::SetSliderValue(ControlRef ref, int value) {
  return Change(ref, [&](XciControlItem& slider) {
    slider.value = value;
    slider.Redraw();
    UpdateSliderLinkedControl(slider);
  });
}

bool InterfaceControls::SetSliderRange(ControlRef ref, int minimum, int maximum,
                                       std::optional<int> pageStep) {
  // std::clamp below needs a minimum that is not above the maximum, hence the swap.
  if (maximum < minimum) std::swap(minimum, maximum);
  return Change(ref, [&](XciControlItem& slider) {
    SliderDefinition& range = slider.definition->slider;
    range.minimum = minimum;
    range.maximum = maximum;
    // Without a given page step a tenth of the range is used: 25 for 0 to 250.
    range.pageStep = pageStep.value_or((maximum - minimum) / 10);
    slider.value = std::clamp(slider.value, minimum, maximum);
    slider.Redraw();
  });
}

bool InterfaceControls::ClearInterfaceList(ControlRef ref) {
  return Change(ref, [](XciControlItem& list) {
    list.value = kNoRow;
    list.scrollOffset = 0;
    list.rows.clear();
    list.Redraw();
    // An empty list has nothing to scroll, so its slider returns to 0 and is disabled.
    // FitScrollBar wakes it when rows overflow again.
    if (list.linked == nullptr) return;
    list.linked->value = 0;
    ApplySliderState(*list.linked, ControlState::kDisabled);
  });
}

bool InterfaceControls::AddInterfaceListItem(ControlRef ref, std::string_view text) {
  return Change(ref, [&](XciControlItem& list) {
    // Rows are taken only while the screen is open, and a full list refuses more.
    if (!list.Is(ControlKind::kList) || !list.screen->isOpen || list.rows.size() == kMaxListRows) {
      return false;
    }
    list.rows.emplace_back(text.substr(0, kMaxRowLength));
    list.Redraw();
    FitScrollBar(list);
    return true;
  });
}

bool InterfaceControls::SetListItemText(ControlRef ref, int row, std::string_view text) {
  return Change(ref, [&](XciControlItem& list) {
    if (HasRow(list, row)) list.rows[row] = text.substr(0, kMaxRowLength);
    return HasRow(list, row);
  });
}

bool InterfaceControls::SetListState(ControlRef ref, ControlState state) {
  return Change(ref, [&](XciControlItem& list) {
    if (state == ControlState::kNormal) list.active = true;
    if (state == ControlState::kDisabled) list.active = false;
    list.ChangeState(state);
  });
}

bool InterfaceControls::SetListSelection(ControlRef ref, int row) {
  return Change(ref, [&](XciControlItem& list) {
    // std::exchange stores the new row and returns the old one, so choosing the same row again
    // costs no redraw.
    if (std::exchange(list.value, row) != row) list.Redraw();
  });
}

std::optional<std::string> InterfaceControls::GetListSelectionText(ControlRef ref) {
  const XciControlItem* const list = FindScreenControl(ref);
  if (list == nullptr || !HasRow(*list, list->value)) return std::nullopt;
  return list->rows[list->value];
}

// Measured from the first row, not from the scrolled view: row 3 at 20 pixels a row gives 60. The
// row is not checked against the list.
int InterfaceControls::GetListRowOffset(ControlRef ref, int row) {
  const XciControlItem* const list = FindScreenControl(ref);
  return list != nullptr ? row * list->definition->list.rowHeight : 0;
}

int InterfaceControls::GetListScrollOffset(ControlRef ref) {
  const XciControlItem* const list = FindScreenControl(ref);
  return list != nullptr ? list->scrollOffset : 0;
}

bool InterfaceControls::SetListScrollOffset(ControlRef ref, int pixels) {
  return Change(ref, [&](XciControlItem& list) {
    list.scrollOffset = pixels;
    list.Redraw();
    // A slider tied to a list counts in pixels too, so the offset is copied as it is. A disabled
    // slider keeps its value.
    if (list.linked == nullptr || list.linked->state == ControlState::kDisabled) return;
    list.linked->value = pixels;
    list.linked->Redraw();
  });
}

bool InterfaceControls::FocusEditField(ControlRef ref, bool focused) {
  return Change(ref, [&](XciControlItem& field) {
    if (!field.screen->isOpen) return false;
    if (focused) {
      focus_.FocusOn(field);
    } else {
      focus_.focusedEditField = nullptr;
      focus_.savedEditText.clear();
      field.ChangeState(ControlState::kNormal);
    }
    return true;
  });
}

std::optional<ControlRef> InterfaceControls::GetFocusedEditField() const {
  const XciControlItem* const field = focus_.focusedEditField;
  if (field == nullptr) return std::nullopt;
  return ControlRef{field->screen->number, field->place.control, field->place.index};
}

bool InterfaceControls::SetEditFieldState(ControlRef ref, ControlState state) {
  return Change(ref, [&](XciControlItem& field) {
    // Asking for the state the field already has changes nothing, not even active or the slider.
    if (field.state == state) return;
    field.ChangeState(state);
    const bool writable = !field.definition->editField.readOnly;
    if (state == ControlState::kNormal || state == ControlState::kHighlighted) {
      // A read-only field does not become active, yet its slider still wakes, and disabling the
      // field leaves that slider as it is.
      field.active = writable;
      if (field.linked != nullptr) ApplySliderState(*field.linked, ControlState::kNormal);
    } else if (state == ControlState::kDisabled) {
      field.active = false;
      if (field.linked != nullptr && writable) ApplySliderState(*field.linked, state);
    }
  });
}

bool InterfaceControls::SetEditFieldText(ControlRef ref, std::string_view text) {
  return Change(ref, [&](XciControlItem& field) {
    const EditFieldDefinition& limits = field.definition->editField;
    // The refusals come before the first change, so a rejected text or number leaves the field as
    // it was.
    if (!field.screen->isOpen || std::ssize(text) > limits.LongestText()) return false;
    if (limits.numeric) {
      const int number = LeadingInt(text);
      if (number < limits.minimum || number > limits.maximum) return false;
      field.value = number;
      MirrorNumberOnSlider(field, number);
    }
    field.text = text;
    field.Redraw();
    return true;
  });
}

// No value means an unknown field or a closed screen; an open, empty field gives an empty string.
std::optional<std::string> InterfaceControls::GetEditFieldText(ControlRef ref) {
  const XciControlItem* const field = FindScreenControl(ref);
  if (field == nullptr || !field->screen->isOpen) return std::nullopt;
  return field->text;
}

}  // namespace kv
