/*
 * Fills one screen with sample controls and wires them together. Opening it installs a listener
 * that first records each event for the caller and then reacts to it, by naming it in the status
 * label, copying slider changes to both meters or showing a popup menu.
 */
#include "play/gallery/gallery.h"

#include "core/text/format.h"
#include "display/interface/interface_system.h"
#include "display/interface/popup_menu.h"

namespace kv::gallery {
namespace {

void Say(std::string_view text) { TheInterface().SetLabelText(kStatus, text); }

void React(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  // Without this, moving the pointer would overwrite the message of the last telling event.
  if (event.kind == kEventHover || event.kind == kEventLeftUp) return;
  Say(Format("Event %d of control %d, value %d", ToIndex(event.kind), ToIndex(event.control),
             event.value));

  if (event.kind == kEventSliderChanged && event.control == kFreeSlider.control) {
    TheInterface().SetControlValue(kMeter, event.value);
    TheInterface().SetControlValue(kUprightMeter, event.value);
  } else if (event.IsClickOn(kPopupButton.control)) {
    ShowPopupMenu("Knights\nDwarves\nUndead\nNever shown", event.position,
                  [](int row) { Say(Format("Picked row %d", row)); });
  }
}

}  // namespace

void Open(std::vector<InterfaceEvent>& events) {
  InterfaceSystem& interface = TheInterface();
  // The listener keeps a reference to the vector, so the vector must outlive the screen.
  interface.OpenInterfaceScreen(kScreen, {}, 40000, [&events](const InterfaceEvent& event) {
    events.push_back(event);
    React(event);
  });
  interface.SetTopScreenModal();

  for (const ControlRef button : {kButton, kPlainButton, kPopupButton, kHotArea, kCheckBox,
                                  RadioButton(0), RadioButton(1), RadioButton(2)}) {
    interface.SetButtonState(button, ControlState::kNormal);
  }
  interface.SetButtonState(kDisabledButton, ControlState::kDisabled);
  for (const ControlRef field : {kNameField, kNumberField, kNotes}) {
    interface.SetEditFieldState(field, ControlState::kNormal);
  }
  interface.SetEditFieldText(kNameField, "Aldric");
  interface.SetEditFieldText(kNumberField, "25");
  interface.SetSliderState(kFreeSlider, ControlState::kNormal);
  // Twenty rows are more than the list can show at once, so scrolling can be tried.
  for (int row = 0; row < 20; ++row)
    interface.AddInterfaceListItem(kList, Format("Company %d", row));
}

}  // namespace kv::gallery
