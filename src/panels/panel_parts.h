// What the panels over the map have in common: their places by screen width, their graphics, and
// the close button that most of them carry.
#pragma once

#include <cstdint>

#include "core/content_ids.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "sprites/graphics/sprite_index.h"
#include "sprites/sprite_action.h"

namespace kv {

class GamePanel;

namespace panel_font {
inline constexpr FontId kHeading{1};
inline constexpr FontId kSmall{2};
inline constexpr FontId kLabel{5};
inline constexpr FontId kLitLabel{6};
inline constexpr FontId kDimLabel{7};
inline constexpr FontId kBody{19};
inline constexpr FontId kBanner{21};
}  // namespace panel_font

// The 30 x 30 button that closes a panel, in three looks.
inline constexpr FourCc kCloseButtonSprite = "EMDC"_cc;
inline constexpr Size kCloseButtonSize{30, 30};

// A panel's corner on screens 1600, 1280 and 1024 wide, and on any other.
struct PanelPlaces {
  Point wide;
  Point large;
  Point medium;
  Point other;

  Point For(int screenWidth) const;
};

int PanelScreenWidth();
Point PlaceForScreen(const PanelPlaces& places);

SpriteIndex FindPanelSprite(FourCc tag);
void DrawPanelSprite(SpriteIndex sprite, Point at, const Rect& clip, int row = 0, int frame = 0,
                     SpriteAction action = SpriteAction::kStand);
// The frame size of a graphic's action, 0 without the graphic.
int GetSpriteActionWidth(SpriteIndex sprite, SpriteAction action = SpriteAction::kStand);
int GetSpriteActionHeight(SpriteIndex sprite, SpriteAction action = SpriteAction::kStand);

// The part of the screen that a draw request covers: negative values stand for the whole panel.
Rect PanelDrawArea(const GamePanel& panel, Rect request);

bool IsPanelInputHeld();  // A rubber band is being dragged over the map.
void ClearHelpBoxOver(const GamePanel& panel, Point pointer);
void SetPanelCursor(CursorId cursor);
void RefreshCommandsUnderPanel();
void PlayPanelClick();

// The press and release rule of a close button, shared by the menu, the options, the load panel
// and the battle goal box. Positions are relative to the panel.
class PanelCloseButton {
 public:
  explicit PanelCloseButton(Point at) : area_(Rect::At(at, kCloseButtonSize)) {}

  bool Contains(Point relative) const { return area_.Contains(relative); }
  int Look() const { return look_; }
  bool PressedInside() const { return pressedInside_; }
  bool PressedOnButton() const { return pressedOnButton_; }

  // True when the look changed.
  bool FollowPointer(Point relative);
  void PressOnButton();
  void PressElsewhere() { pressedInside_ = true; }
  // True when the release closes the panel.
  bool Release(Point relative);
  void Draw(SpriteIndex sprite, Point panelCorner, const Rect& clip) const;

 private:
  Rect area_;
  int look_ = 0;  // At rest, under the pointer, held down.
  bool pressedInside_ = false;
  bool pressedOnButton_ = false;
};

}  // namespace kv
