// What a screen's code asks of its controls. A change only marks the control for redrawing.
//
// Every operation is false, or gives its default, for a control that does not exist. Texts are cut
// to what their control holds.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "display/interface/interface_screens.h"

namespace kv {

class InterfaceControls : public InterfaceScreens {
 public:
  static constexpr std::size_t kMaxListRows = 1024;
  static constexpr std::size_t kMaxRowLength = 39;

  // Any kind. Setting a value is false while the screen is closed, though the value is stored.
  bool SetControlValue(ControlRef ref, int value);
  int GetControlValue(ControlRef ref);
  bool AdvanceControlValue(ControlRef ref, int delta, int limit);
  bool SetControlImageOffset(ControlRef ref, Point source);
  // Holds for every item of the control id, and for later openings.
  bool SetControlSize(ControlRef ref, Size size);

  // A button cannot be hit until it has been given a state.
  bool SetButtonState(ControlRef ref, ControlState state);
  bool SetButtonCaption(ControlRef ref, std::string_view caption);
  bool SetButtonCaptionPlacement(ControlRef ref, CaptionPlacement placement);
  bool SelectRadioButton(ScreenId screen, int group, int index);
  std::optional<int> GetRadioSelection(ScreenId screen, int group);

  bool SetLabelText(ControlRef ref, std::string_view text);
  bool SetLabelFontOverride(ControlRef ref, std::optional<FontId> font);
  bool SetLabelAlignment(ControlRef ref, TextAlignment alignment);

  // Without a text a meter shows its percentage.
  bool SetMeterText(ControlRef ref, std::string_view text);
  bool SetMeterImage(ControlRef ref, SurfaceId surface);

  bool SetSliderState(ControlRef ref, ControlState state);
  bool SetSliderValue(ControlRef ref, int value);
  int GetSliderValue(ControlRef ref) { return GetControlValue(ref); }
  // The page step is a tenth of the range unless it is given.
  bool SetSliderRange(ControlRef ref, int minimum, int maximum, std::optional<int> pageStep = {});

  bool ClearInterfaceList(ControlRef ref);
  bool AddInterfaceListItem(ControlRef ref, std::string_view text);
  bool SetListItemText(ControlRef ref, int row, std::string_view text);
  bool SetListState(ControlRef ref, ControlState state);
  bool SetListSelection(ControlRef ref, int row);
  int GetListSelection(ControlRef ref) { return GetControlValue(ref); }  // Or kNoRow.
  std::optional<std::string> GetListSelectionText(ControlRef ref);
  int GetListRowOffset(ControlRef ref, int row);
  int GetListScrollOffset(ControlRef ref);
  bool SetListScrollOffset(ControlRef ref, int pixels);

  // Taking the focus away takes it from whichever field has it.
  bool FocusEditField(ControlRef ref, bool focused);
  std::optional<ControlRef> GetFocusedEditField() const;
  bool SetEditFieldState(ControlRef ref, ControlState state);
  // Refuses a text that is too long, or a number out of range.
  bool SetEditFieldText(ControlRef ref, std::string_view text);
  std::optional<std::string> GetEditFieldText(ControlRef ref);

 private:
  // Applies a change to the control, if it exists. A change may say that it failed.
  bool Change(ControlRef ref, auto change) {
    XciControlItem* const item = FindScreenControl(ref);
    if (item == nullptr) return false;
    if constexpr (std::is_void_v<decltype(change(*item))>) {
      change(*item);
      return true;
    } else {
      return change(*item);
    }
  }
};

}  // namespace kv
