// What the interface tells screens and the pointer layer, and what it asks owners to draw.
#pragma once

#include <cstdint>
#include <functional>

#include "core/content_ids.h"
#include "core/enums.h"
#include "core/geometry.h"
#include "display/interface/key_code.h"

namespace kv {

enum class InterfaceEventKind : std::int32_t {
  kEventPress = 1,
  kEventClick,
  kEventDrag,
  kEventRepeat,  // Every timer tick while a hot area, or empty space, is held.
  kEventKey,
  kEventSliderChanged,
  kEventRowSelected,
  kEventRowActivated,
  kEventTimer,
  kEventPointerMove,
  kEventLeftDown,
  kEventLeftUp,
  kEventRightDown,
  kEventRightUp,
  kEventEditKey,
  kEventToggled,
  kEventRadioSelected,
  kEventHover,  // With kNoControl when the highlight ends.
  kEventDoubleClick,
  kEventWheelUp,
  kEventWheelDown,
  kEventHoverDisabled,
};

enum class EventFlag : std::int32_t {
  kLeftButton = 1,
  kRightButton = 2,
  kCtrl = 4,
  kShift = 8,
  kAlt = 16,
};
using EventFlags = Flags<EventFlag>;

inline constexpr ControlId kNoControl{-1};

struct InterfaceEvent {
  InterfaceEventKind kind{};
  ControlId control{};  // 0 when the event concerns no control.
  int index = 0;
  Point position;
  Point relative;  // To the control where that makes sense, else the position again.
  EventFlags flags;
  std::uint32_t time = 0;
  int value = 0;

  // A few kinds carry something else in these fields.
  InterfaceKeyCode Key() const {
    return InterfaceKeyCode{kind == InterfaceEventKind::kEventKey ? ToIndex(control) : value};
  }
  int RadioGroup() const { return ToIndex(control); }
  bool IsCommittedEdit() const {
    return kind == InterfaceEventKind::kEventEditKey && !flags.IsEmpty();
  }

  bool IsClickOn(ControlId button) const {
    return kind == InterfaceEventKind::kEventClick && control == button;
  }
};

using InterfaceCallback = std::function<void(const InterfaceEvent&)>;

// An owner-drawn picture, or one row of an owner-drawn list.
struct OwnerDrawRequest {
  ControlId control{};
  int index = 0;  // The item's index, or the row.
  Point position;
  Point part;
  Size size;
  Rect redraw;  // The part of the control that is being redrawn, relative to it.

  Rect Area() const { return Rect::At(position, size); }
};

using OwnerDrawCallback = std::function<void(const OwnerDrawRequest&)>;

}  // namespace kv
