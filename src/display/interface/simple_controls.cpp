// Buttons, labels, meters, and what all kinds of control share.

#include <algorithm>

#include "display/display_system.h"
#include "display/interface/interface_controls.h"

namespace kv {
namespace {

constexpr std::size_t kMaxCaptionLength = 79;
constexpr std::size_t kMaxLabelLength = 255;
constexpr std::size_t kMaxMeterTextLength = 19;

// The style is tested first, since the field counts as a group just for radio buttons.
bool IsInRadioGroup(const XciControlItem& item, int group) {
  return item.Is(ControlStyle::kRadioButton) && item.definition->button.groupOrColumn == group;
}

bool IsOpenLabel(const XciControlItem& item) {
  return item.Is(ControlKind::kLabel) && item.screen->isOpen;
}

}  // namespace

bool InterfaceControls::SetControlValue(ControlRef ref, int value) {
  return Change(ref, [&](XciControlItem& item) {
    item.value = value;
    return item.Redraw();
  });
}

// A missing control also gives 0, so the result cannot tell it from a control whose value is 0.
int InterfaceControls::GetControlValue(ControlRef ref) {
  const XciControlItem* const item = FindScreenControl(ref);
  return item != nullptr ? item->value : 0;
}

bool InterfaceControls::AdvanceControlValue(ControlRef ref, int delta, int limit) {
  return Change(ref, [&](XciControlItem& item) {
    // The limit is applied before the floor of 0. With a limit of 100, 95 advanced by 10 gives
    // 100, and 5 advanced by -10 gives 0; a negative limit gives 0 as well.
    item.value = std::max(std::min(item.value + delta, limit), 0);
    item.Redraw();
  });
}

bool InterfaceControls::SetControlImageOffset(ControlRef ref, Point source) {
  return Change(ref, [&](XciControlItem& item) {
    ScreenObjectContent content = TheDisplay().GetScreenObjectContent(item.object);
    if (auto* const picture = std::get_if<PictureContent>(&content.body)) {
      picture->source = source;
      // `content` is a local copy, so the new source takes effect when it is written back. An
      // object whose content is not a picture is left as it is.
      TheDisplay().SetScreenObjectContent(item.object, content);
    }
  });
}

bool InterfaceControls::SetControlSize(ControlRef ref, Size size) {
  return Change(ref, [&](XciControlItem& item) {
    if (item.object == ScreenObjectId::kNone) return;
    // The size belongs to the definition, not to the item, and SliderGeometry takes its
    // measurements from there. An item without a screen object leaves it untouched.
    item.definition->size = size;
    TheDisplay().InvalidateWholeDisplay();
  });
}

bool InterfaceControls::SetButtonState(ControlRef ref, ControlState state) {
  return Change(ref, [&](XciControlItem& item) { return ApplyButtonState(item, state, focus_); });
}

bool InterfaceControls::SetButtonCaption(ControlRef ref, std::string_view caption) {
  return Change(ref, [&](XciControlItem& item) {
    if (!item.Is(ControlKind::kButton)) return false;
    // On a closed screen the caption is discarded, yet the call reports success. A caption must
    // therefore be set after the screen has opened.
    if (!item.screen->isOpen) return true;
    item.text = caption.substr(0, kMaxCaptionLength);
    return item.Redraw();
  });
}

bool InterfaceControls::SetButtonCaptionPlacement(ControlRef ref, CaptionPlacement placement) {
  return Change(ref, [&](XciControlItem& item) {
    // The placement is stored for a control of any kind; the result tells whether it is a button.
    // Nothing is redrawn here.
    item.captionPlacement = placement;
    return item.Is(ControlKind::kButton);
  });
}

bool InterfaceControls::SelectRadioButton(ScreenId screen, int group, int index) {
  XciScreen* const found = GetInterfaceScreen(screen);
  if (found == nullptr) return false;
  XciControlItem* chosen = nullptr;
  for (XciControlItem& item : found->items) {
    if (!IsInRadioGroup(item, group)) continue;
    // If several buttons in the group share the index, the first one wins and the others are
    // cleared.
    if (item.place.index == index && chosen == nullptr) chosen = &item;
    // Until a match is found `chosen` is null, so earlier buttons get 0. The chosen one gets 1,
    // the value that GetRadioSelection looks for.
    const int value = &item == chosen;
    if (std::exchange(item.value, value) != value) item.Redraw();
  }
  // An index that no button has clears the group and returns true. On a closed screen a match
  // returns false, though the values have been set.
  return chosen == nullptr || found->isOpen;
}

std::optional<int> InterfaceControls::GetRadioSelection(ScreenId screen, int group) {
  const XciScreen* const found = GetInterfaceScreen(screen);
  if (found == nullptr) return std::nullopt;
  for (const XciControlItem& item : found->items) {
    if (IsInRadioGroup(item, group) && item.value == 1) return item.place.index;
  }
  return std::nullopt;
}

bool InterfaceControls::SetLabelText(ControlRef ref, std::string_view text) {
  return Change(ref, [&](XciControlItem& item) {
    // Unlike SetButtonCaption, this reports failure when the screen is closed.
    if (!IsOpenLabel(item)) return false;
    item.text = text.substr(0, kMaxLabelLength);
    item.Redraw();
    return true;
  });
}

bool InterfaceControls::SetLabelFontOverride(ControlRef ref, std::optional<FontId> font) {
  return Change(ref, [&](XciControlItem& item) {
    // An empty optional removes the override. The label is not redrawn here.
    if (IsOpenLabel(item)) item.fontOverride = font;
    return IsOpenLabel(item);
  });
}

bool InterfaceControls::SetLabelAlignment(ControlRef ref, TextAlignment alignment) {
  return Change(ref, [&](XciControlItem& item) {
    if (!item.Is(ControlKind::kLabel)) return false;
    // A label keeps its alignment in `value`, so SetControlValue on a label changes the alignment
    // too.
    item.value = ToIndex(alignment);
    item.Redraw();
    return true;
  });
}

bool InterfaceControls::SetMeterText(ControlRef ref, std::string_view text) {
  return Change(ref, [&](XciControlItem& item) {
    if (!item.Is(ControlKind::kProgressBar)) return false;
    item.text = text.substr(0, kMaxMeterTextLength);
    return item.Redraw();
  });
}

bool InterfaceControls::SetMeterImage(ControlRef ref, SurfaceId surface) {
  return Change(ref, [&](XciControlItem& item) {
    // The surface is stored in the definition, while the text of a meter is stored in the item.
    item.definition->meter.surface = surface;
    item.Redraw();
  });
}

}  // namespace kv
