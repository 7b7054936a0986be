// A screen with every kind of control, for tests and for looking at the kit.
#pragma once

#include <vector>

#include "display/interface/control_item.h"

namespace kv::gallery {

inline constexpr ScreenId kScreen{900};

constexpr ControlRef Control(int id, int index = 0) { return {kScreen, ControlId{id}, index}; }

inline constexpr ControlRef kButton = Control(90001);
inline constexpr ControlRef kDisabledButton = Control(90001, 1);
inline constexpr ControlRef kPlainButton = Control(90002);
inline constexpr ControlRef kPopupButton = Control(90003);
inline constexpr ControlRef kHotArea = Control(90004);
inline constexpr ControlRef kCheckBox = Control(90005);
inline constexpr ControlRef kNameField = Control(90007);
inline constexpr ControlRef kNumberField = Control(90008);
inline constexpr ControlRef kNumberSlider = Control(90009);
inline constexpr ControlRef kNotes = Control(90010);
inline constexpr ControlRef kList = Control(90011);
inline constexpr ControlRef kScrollBar = Control(90012);
inline constexpr ControlRef kStatus = Control(90013);
inline constexpr ControlRef kMeter = Control(90014);
inline constexpr ControlRef kUprightMeter = Control(90015);
inline constexpr ControlRef kFreeSlider = Control(90016);

inline constexpr int kRadioGroup = 7;
constexpr ControlRef RadioButton(int index) { return Control(90006, index); }

// Adds each event that the screen gets to `events`.
void Open(std::vector<InterfaceEvent>& events);

}  // namespace kv::gallery
