/*
 * Turns mouse, timer and key events into clicks for panels with a background and a close button.
 * Moves, presses and releases are offered to close_ first; what it does not take goes to the
 * derived class through FollowPointer, IsActiveAt or ReleaseAt. A press is recorded in close_
 * either way, and the later release is judged against that. While panel input is held, all three
 * return false at once and change nothing.
 */
#include "panels/framed_panel.h"

#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"

namespace kv {

FramedPanel::FramedPanel(GamePanelKind kind, Size size, FourCc background, Point closeButton)
    : GamePanel(kind, size), close_(closeButton) {
  background_ = FindPanelSprite(background);
  closeSprite_ = FindPanelSprite(kCloseButtonSprite);
}

bool FramedPanel::OnMouseMove(const InterfaceEvent& event) {
  if (IsPanelInputHeld()) return false;
  ClearHelpBoxOver(*this, event.position);
  const Point relative = Relative(event.position);
  if (close_.FollowPointer(relative)) Invalidate();
  if (!close_.Contains(relative)) FollowPointer(event.position);
  return false;
}

bool FramedPanel::OnButtonDown(const InterfaceEvent& event) {
  if (IsPanelInputHeld()) return false;
  if (close_.Contains(Relative(event.position))) {
    close_.PressOnButton();
    Invalidate();
    return true;
  }
  // A press outside is left for the map, while one on bare background is used up.
  if (!Area().Contains(event.position)) return false;
  close_.PressElsewhere();
  if (IsActiveAt(event.position)) RefreshCommandsUnderPanel();
  return true;
}

bool FramedPanel::OnButtonUp(const InterfaceEvent& event) {
  if (IsPanelInputHeld()) return false;
  if (close_.Release(Relative(event.position))) {
    Leave();
    return true;
  }
  // The derived class is asked even when the release lies outside the panel.
  if (ReleaseAt(event)) return true;
  if (Area().Contains(event.position)) return true;
  Invalidate();
  return false;
}

bool FramedPanel::OnTimer(const InterfaceEvent& event) {
  ClearHelpBoxOver(*this, event.position);
  return false;
}

bool FramedPanel::OnKey(const InterfaceEvent& event) {
  if (event.Key() != InterfaceKeyCode::kEscape) return false;
  Leave();
  return true;
}

bool FramedPanel::UpdateCursor(const InterfaceEvent& event) {
  if (!Area().Contains(event.position)) return false;
  const bool active = close_.Contains(Relative(event.position)) || IsActiveAt(event.position);
  SetPanelCursor(active ? cursor::kOverControl : cursor::kMenu);
  return true;
}

void FramedPanel::Draw(Rect clip) {
  const Rect area = PanelDrawArea(*this, clip);
  if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
  const Point corner = Area().TopLeft();
  DrawPanelSprite(background_, corner, area);
  close_.Draw(closeSprite_, corner, area);
  DisplaySystem& display = TheDisplay();
  // The scope clips whatever DrawContents paints; the background and button take the area as an
  // argument instead.
  const ScopedDrawClip scope(display, area);
  DrawContents(display, corner);
}

}  // namespace kv
