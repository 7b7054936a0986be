/*
 * Gives the panels their common helpers for placing, drawing, the cursor and the close button.
 * Most helpers first check that the display, sprite bank or command panel exists, and otherwise do
 * nothing or return a neutral value, so panels can call them without checks. A panel finds its
 * graphic by tag, narrows a draw request to its own area and passes both to DrawPanelSprite. The
 * close button is a small state machine: the panel reports presses, moves and releases, and
 * Release tells it when to close.
 */
#include "panels/panel_parts.h"

#include <algorithm>

#include "audio/sound_sets.h"
#include "battle/input/pointer_mode.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/help_level.h"
#include "display/display_system.h"
#include "frontend/help.h"
#include "panels/game_panel.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {

Point PanelPlaces::For(int screenWidth) const {
  // Only these exact widths have a place of their own; a width of 1152, or the 0 that stands for
  // no display, takes the last.
  switch (screenWidth) {
    case 1600: return wide;
    case 1280: return large;
    case 1024: return medium;
    default: return other;
  }
}

int PanelScreenWidth() {
  return Component<DisplaySystem>::Exists() ? TheDisplay().GetDisplayWidth() : 0;
}

Point PlaceForScreen(const PanelPlaces& places) { return places.For(PanelScreenWidth()); }

SpriteIndex FindPanelSprite(FourCc tag) {
  return HasSpriteBank() ? TheSpriteBank().FindSpriteByTag(tag) : kNoSprite;
}

void DrawPanelSprite(SpriteIndex sprite, Point at, const Rect& clip, int row, int frame,
                     SpriteAction action) {
  // A graphic that was not found is skipped, so callers may pass on the result of FindPanelSprite
  // unchecked.
  if (sprite == kNoSprite || !HasSpriteBank() || clip.IsEmpty()) return;
  // Panels are drawn in daylight, whatever light lies over the battle.
  DrawSprite({.sprite = sprite,
              .action = action,
              .row = row,
              .frame = frame,
              .position = at,
              .clip = clip,
              .palette = LightingPalette::kDay});
}

int GetSpriteActionWidth(SpriteIndex sprite, SpriteAction action) {
  if (sprite == kNoSprite || !HasSpriteBank()) return 0;
  return TheSpriteBank().GetSpriteActionHeader(sprite, action).frameSize.width;
}

int GetSpriteActionHeight(SpriteIndex sprite, SpriteAction action) {
  if (sprite == kNoSprite || !HasSpriteBank()) return 0;
  return TheSpriteBank().GetSpriteActionHeader(sprite, action).frameSize.height;
}

Rect PanelDrawArea(const GamePanel& panel, Rect request) {
  if (request.x < 0 || request.y < 0 || request.width < 0 || request.height < 0) {
    return panel.Area();
  }
  // The result is empty when the request misses the panel; callers test for that before drawing.
  return request.Intersection(panel.Area());
}

bool IsPanelInputHeld() { return IsDragSelecting(); }

void ClearHelpBoxOver(const GamePanel& panel, Point pointer) {
  if (GetHelpLevel() >= HelpLevel::kFull && panel.Area().Contains(pointer)) {
    ShowObjectHelp(nullptr);
  }
}

void SetPanelCursor(CursorId cursor) {
  if (Component<DisplaySystem>::Exists()) TheDisplay().SetDisplayCursor(cursor);
}

void RefreshCommandsUnderPanel() {
  if (HasCommandPanel()) RefreshCommandPanel(true);
}

void PlayPanelClick() { PlayClickSound(); }

bool PanelCloseButton::FollowPointer(Point relative) {
  const int before = look_;
  if (Contains(relative)) {
    // A press held on the button shows it down, also after sliding off and back. A press begun
    // elsewhere in the panel leaves it unlit, as its release would not close anything.
    if (pressedOnButton_) {
      look_ = 2;
    } else if (!pressedInside_) {
      look_ = 1;
    }
  } else if (look_ == 1 && !pressedOnButton_) {
    look_ = 0;
  } else if (look_ == 2 && pressedOnButton_) {
    look_ = 1;
  }
  return look_ != before;
}

void PanelCloseButton::PressOnButton() {
  pressedInside_ = pressedOnButton_ = true;
  look_ = 2;
}

bool PanelCloseButton::Release(Point relative) {
  // Press and release must both be on the button. The flags are cleared in either case, so a press
  // slid off and let go is forgotten.
  const bool closes = pressedOnButton_ && Contains(relative);
  pressedInside_ = pressedOnButton_ = false;
  if (look_ == 2) look_ = Contains(relative) ? 1 : 0;
  return closes;
}

void PanelCloseButton::Draw(SpriteIndex sprite, Point panelCorner, const Rect& clip) const {
  // The look, 0 to 2, is the row of the graphic.
  DrawPanelSprite(sprite, panelCorner + area_.TopLeft(), clip, look_);
}

}  // namespace kv
