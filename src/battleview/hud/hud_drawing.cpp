/*
 * Gives the HUD boxes one way to fit a clip to the view and to draw sheet frames and numbers,
 * taking view pixels that DrawHudFrame shifts to the screen by the map view's origin.
 */
#include "battleview/hud/hud_drawing.h"

#include <algorithm>

#include "battleview/map_view.h"
#include "sprites/sprite_bank.h"
#include "sprites/sprite_renderer.h"

namespace kv {

Rect ViewClipOf(const Rect& clip, Size view) {
  const Rect whole = Rect::At({}, view);
  if (clip.x < 0 || clip.y < 0 || clip.width < 0 || clip.height < 0) return whole;
  return clip.Intersection(whole);
}

void DrawHudFrame(FourCc sheet, int row, int frame, Point at, const Rect& clip) {
  if (!HasSpriteBank() || clip.IsEmpty()) return;
  const Point screen = HasMapView() ? TheMapView().GetViewRect().TopLeft() : Point{};
  DrawSprite({.sprite = TheSpriteBank().FindSpriteByTag(sheet),
              .row = row,
              .frame = frame,
              .position = at + screen,
              .clip = clip.Moved(screen),
              .palette = LightingPalette::kDay});
}

// Zero and negative values take one digit, and counting stops at maxDigits: 1234 with a limit of 3
// gives 3.
int CountDigits(int value, int maxDigits) {
  int digits = 1;
  for (int rest = std::max(value, 0) / 10; rest > 0 && digits < maxDigits; rest /= 10) ++digits;
  return digits;
}

void DrawHudNumber(int value, int maxDigits, Point last, int pitch, const Rect& clip) {
  int rest = std::max(value, 0);
  const int digits = CountDigits(value, maxDigits);
  // Works from the units leftwards, so 1234 limited to three digits shows as 234.
  for (int digit = 0; digit < digits; ++digit, rest /= 10) {
    DrawHudFrame(kHudDigitsSprite, 0, rest % 10, last - Point{digit * pitch, 0}, clip);
  }
}

}  // namespace kv
