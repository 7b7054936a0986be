// Screens and the controls placed on them, as they are while the game runs.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "display/interface/interface_event.h"
#include "display/interface/interface_file.h"
#include "display/objects/screen_object.h"

namespace kv {

// How code names a control.
struct ControlRef {
  ScreenId screen{};
  ControlId control{};
  int index = 0;
};

enum class ControlState {
  kInactive = -1,  // Never hit. Buttons and edit fields start so, until their screen wakes them.
  kNormal = 0,
  kHighlighted = 1,  // Of an edit field: it has the focus.
  kPressed = 2,
  kDisabled = 3,
  // Sliders only.
  kTrackAfterHeld = 4,
  kTrackBeforeHeld = 5,
  kThumbDragged = 6,
  kSecondArrowHeld = 7,
  kFirstArrowHeld = 8,
  kAtMinimum = 10,
  kAtMaximum = 11,
};

enum class CaptionPlacement { kCentred = 0, kUpperLeft = 2, kLeft = 3 };

struct XciScreen;

// Lives as long as the interface, and is set up afresh whenever its screen opens.
struct XciControlItem {
  XciItemRecord place;
  XciControlDefinition* definition = nullptr;
  XciScreen* screen = nullptr;
  XciControlItem* linked = nullptr;  // Between a slider and its list or edit field.

  ScreenObjectId object = ScreenObjectId::kNone;
  bool shown = false;
  bool active = false;  // Answers the pointer.
  ControlState state = ControlState::kNormal;
  // A button's tick, a slider's position, a list's selected row, a label's alignment, a meter's
  // percentage, an edit field's caret phase.
  int value = 0;
  std::string text;

  CaptionPlacement captionPlacement = CaptionPlacement::kCentred;
  std::optional<FontId> fontOverride;
  std::vector<std::string> rows;
  int scrollOffset = 0;  // In pixels.

  bool Is(ControlKind kind) const { return definition->kind == kind; }
  bool Is(ControlStyle style) const { return definition->style == style; }
  bool IsEnabled(ControlKind kind) const { return Is(kind) && state != ControlState::kDisabled; }
  bool IsDisabledOrInactive() const {
    return state == ControlState::kDisabled || state == ControlState::kInactive;
  }
  Rect Area() const;

  // False when the item has no screen object.
  bool Redraw() const;
  // Stores the state and redraws, if it is another one.
  void ChangeState(ControlState newState);
};

inline constexpr int kNoRow = -1;

struct XciScreen {
  ScreenId number{};
  EventInterests interests;
  std::vector<XciControlItem> items;

  bool isOpen = false;
  bool shown = false;
  bool modal = false;  // Nothing on the screens below it can be pointed at.
  Point position;
  int depth = 0;
  InterfaceCallback callback;

  XciControlItem* Find(ControlId control, int index);
};

}  // namespace kv
