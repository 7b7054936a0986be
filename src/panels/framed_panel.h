// The panels of the game menu's family: a background, a close button, and things to click between.
// The handlers that they share are here; each panel says what lies under the pointer and what a
// click on it does.
#pragma once

#include <string_view>

#include "panels/game_panel.h"
#include "panels/panel_parts.h"

namespace kv {

class DisplaySystem;

class FramedPanel : public GamePanel {
 public:
  bool OnMouseMove(const InterfaceEvent& event) override;
  bool OnButtonDown(const InterfaceEvent& event) override;
  bool OnButtonUp(const InterfaceEvent& event) override;
  bool OnTimer(const InterfaceEvent& event) override;
  bool OnKey(const InterfaceEvent& event) override;
  bool UpdateCursor(const InterfaceEvent& event) override;
  void Draw(Rect clip) override;

 protected:
  FramedPanel(GamePanelKind kind, Size size, FourCc background, Point closeButton);

  Point Relative(Point pointer) const { return pointer - Area().TopLeft(); }

  // Whether a click there would act; the cursor says so.
  virtual bool IsActiveAt(Point pointer) const = 0;
  // The pointer moved off the close button.
  virtual void FollowPointer(Point) {}
  // A release that is not the close button's. True when it used the event up.
  virtual bool ReleaseAt(const InterfaceEvent& event) = 0;
  // The close button and Esc.
  virtual void Leave() { CloseGamePanel(); }
  // Over the background, under the clip of the draw.
  virtual void DrawContents(DisplaySystem& display, Point corner) = 0;

 private:
  PanelCloseButton close_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex closeSprite_ = kNoSprite;
};

}  // namespace kv
