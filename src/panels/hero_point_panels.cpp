// Spending the points of a new level: first on the four attributes, then on the hero's skills.
// Nothing reaches the hero until the player accepts. This file holds what the two panels share.

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <vector>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "panels/hero_point_panels_internal.h"

namespace kv::point_panels {
namespace {

// Runs a panel where points move between a pool and rows of minus and plus buttons, as a draft.
// The constructor copies the hero's unspent points into remaining_, and a press and release on one
// button shifts a point between remaining_ and that row's entry in pending_. Accept hands the
// draft to the commit operation, while the close button and Escape drop it. What differs between
// panels comes in through layout_.operations and the virtuals MinusAt, HasRow and DrawRow. Button
// numbers run through looks_, pressed_ and the hit tests alike: 2 * row is a minus, 2 * row + 1
// its plus.
constexpr Size kAcceptSize{180, 36};
constexpr Size kPointButton{32, 32};
constexpr int kPlusOffset = 32;
constexpr SurfaceId kPortraitSurface{14};
constexpr SurfaceId kAcceptSurface{16};
constexpr SurfaceId kPlusSurface{133};
constexpr SurfaceId kMinusSurface{134};
constexpr Point kPortrait{73, 42};
constexpr int kPortraitSize = 98;
constexpr FontId kAcceptFont{17};
constexpr TextId kAcceptText{300};
constexpr StringTableId kPanelStrings{5};
constexpr StringTableId kHeroStrings{6};
constexpr Rgb kTooltipBorder{210, 180, 100};

// Gives empty text when there is no interface system, so callers need no test of their own.
std::string PanelString(StringTableId table, int index) {
  return Component<InterfaceSystem>::Exists() ? TheInterface().GetInterfaceString(table, index)
                                              : std::string();
}

}  // namespace

// The layout is kept by reference, so it must outlive the panel, as a constant at namespace scope
// does.
HeroPointPanel::HeroPointPanel(PointKind kind, const PointPanelLayout& layout)
    : GamePanel(GamePanelKind::kLevelUp, layout.size), layout_(layout) {
  MoveTo(PlaceForScreen(layout.places));
  background_ = FindPanelSprite(layout.background);
  closeSprite_ = FindPanelSprite(kCloseButtonSprite);
  // Both vectors must have their full size before UpdateButtonStates runs, since the operations
  // index them without a test.
  looks_.assign(2 * layout.rows, kNormal);
  pending_.assign(layout.rows, 0);
  const HeroRecord& hero = GetCurrentHero();
  remaining_ = kind == PointKind::kAttributes ? hero.attributePoints : hero.skillPoints;
  // The derived part is not built yet, so the operation called here must not reach MinusAt or
  // DrawRow, which are still pure at this point.
  UpdateButtonStates();
}

// Follows the pointer in three steps: the shared look of close and accept, then the tooltip, then
// the row buttons. It returns false on every path, even over a button.
bool HeroPointPanel::OnMouseMove(const InterfaceEvent& event) {
  if (IsPanelInputHeld()) return false;
  ClearHelpBoxOver(*this, event.position);
  const int before = look_;
  const bool overClose = OverClose(event.position);
  const bool overAccept = OverAccept(event.position);
  // A press that began on one button must not light another, so close is followed only while
  // neither accept nor a row button is down, and accept likewise.
  if (!acceptPressed_ && pressed_ < 0) FollowButton(overClose, closePressed_, kCloseHovered);
  if (!closePressed_ && pressed_ < 0) FollowButton(overAccept, acceptPressed_, kAcceptHovered);
  if (look_ != before) Invalidate();
  if (overClose || overAccept) return false;

  const int button = HitTestButton(event.position);
  // Odd numbers are pluses, so a minus brings up no tooltip. Going from button 5 to 7 changes the
  // row from 2 to 3 and builds a new one; moving within one plus leaves the box where it is.
  if (button >= 0 && button % 2 == 1) {
    if (!tooltip_ || tooltipRow_ != button / 2) ShowTooltip(button / 2, event.position);
  } else if (tooltip_) {
    tooltip_ = false;
    Invalidate();
  }
  if (closePressed_ || acceptPressed_) return false;
  const std::vector<int> before2 = looks_;
  if (button < 0) {
    RestLooks();
    // Dragged off, the pressed button stays lit as hovered, and it sinks again when the pointer
    // comes back to it with the button still down.
    if (pressed_ >= 0 && looks_[pressed_] != kDisabled) looks_[pressed_] = kHovered;
  } else if (held_) {
    if (button == pressed_ && looks_[button] != kDisabled) looks_[button] = kPressed;
  } else {
    RestLooks();
    if (looks_[button] != kDisabled) looks_[button] = kHovered;
  }
  if (looks_ != before2) Invalidate();
  return false;
}

bool HeroPointPanel::OnButtonDown(const InterfaceEvent& event) {
  if (IsPanelInputHeld()) return false;
  if (OverClose(event.position)) {
    closePressed_ = held_ = true;
    look_ = kClosePressed;
    Invalidate();
    return true;
  }
  if (OverAccept(event.position)) {
    acceptPressed_ = held_ = true;
    look_ = kAcceptPressed;
    Invalidate();
    return true;
  }
  if (!Area().Contains(event.position)) return false;
  // Set for a press on bare panel too, so that dragging from there over a button does not light
  // it.
  held_ = true;
  const int button = HitTestButton(event.position);
  // A disabled button leaves pressed_ at -1, so the release over it changes nothing.
  if (button >= 0 && looks_[button] != kDisabled) {
    pressed_ = button;
    RestLooks();
    looks_[button] = kPressed;
    RefreshCommandsUnderPanel();
    Invalidate();
  }
  return true;
}

// A press counts only if the release falls on the same button; released anywhere else it is
// forgotten.
bool HeroPointPanel::OnButtonUp(const InterfaceEvent& event) {
  if (IsPanelInputHeld()) return false;
  if (closePressed_ && OverClose(event.position)) {
    PlayPanelClick();
    held_ = closePressed_ = false;
    // The flags are cleared before the close, and no member is touched after it.
    CloseGamePanel();
    if (HasMapView()) TheMapView().InvalidateEventNotice();
    return true;
  }
  if (acceptPressed_ && OverAccept(event.position)) {
    PlayPanelClick();
    held_ = acceptPressed_ = false;
    (this->*layout_.operations.commit)();
    return true;
  }
  held_ = closePressed_ = acceptPressed_ = false;
  if (look_ == kClosePressed || look_ == kAcceptPressed) look_ = kNeither;
  const int button = HitTestButton(event.position);
  if (button >= 0 && button == pressed_ && looks_[button] != kDisabled) {
    PlayPanelClick();
    const int row = button / 2;
    // One point changes sides, so remaining_ plus all of pending_ stays the same. With 3 left and
    // 0 pending, a plus gives 2 and 1, and a minus then restores 3 and 0. No range is tested here:
    // that rests on updateButtonStates having disabled the buttons that may not be used.
    const int step = button % 2 == 1 ? 1 : -1;
    pending_[row] += step;
    remaining_ -= step;
    UpdateButtonStates();
  }
  RestLooks();
  pressed_ = -1;
  // The skill operation can hand a locked row's pending points back while it walks the rows, so
  // this further pass judges the rows before that one by the final counts.
  UpdateButtonStates();
  Invalidate();
  if (Area().Contains(event.position)) return true;
  Invalidate();
  return false;
}

bool HeroPointPanel::OnTimer(const InterfaceEvent& event) {
  ClearHelpBoxOver(*this, event.position);
  Invalidate();
  return false;
}

bool HeroPointPanel::OnKey(const InterfaceEvent& event) {
  if (event.Key() != InterfaceKeyCode::kEscape) return false;
  CloseGamePanel();
  return true;
}

bool HeroPointPanel::UpdateCursor(const InterfaceEvent& event) {
  if (!Area().Contains(event.position)) return false;
  const bool active = OverClose(event.position) || HitTestButton(event.position) >= 0;
  SetPanelCursor(active ? cursor::kOverControl : cursor::kMenu);
  return true;
}

// Without a living local hero there is nobody to spend on, so the panel closes and the draft is
// lost.
void HeroPointPanel::OnObjectsChanged() {
  if (LivingLocalHero() == nullptr) CloseGamePanel();
}

void HeroPointPanel::OnClosed() {
  if (HasMapView()) TheMapView().InvalidateEventNotice();
}

// The tooltip's box can lie outside the panel, over the map, so the map is redrawn as well while
// it is up.
void HeroPointPanel::Invalidate() {
  if (tooltip_ && HasMapView()) TheMapView().InvalidateMapView();
  GamePanel::Invalidate();
}

void HeroPointPanel::Draw(Rect clip) {
  if (!Component<DisplaySystem>::Exists()) return;
  const Rect whole = tooltip_ ? Area().Union(tooltipBox_) : Area();
  // A negative x, y or width in the clip asks for the whole panel, tooltip included; other clips
  // are cut down to it.
  const Rect area = clip.x < 0 || clip.y < 0 || clip.width < 0 ? whole : clip.Intersection(whole);
  if (area.IsEmpty()) return;
  DisplaySystem& display = TheDisplay();
  const Point corner = Area().TopLeft();
  {
    // This clip keeps the drawing inside the panel and must end before the tooltip is drawn, as
    // its box may reach beyond the edge.
    const ScopedDrawClip scope(display, area.Intersection(Area()));
    DrawPanelSprite(background_, corner, area);
    const int closeLook = look_ == kCloseHovered ? 1 : look_ == kClosePressed ? 2 : 0;
    DrawPanelSprite(closeSprite_, corner + layout_.close, area, closeLook);
    const int acceptLook = look_ == kAcceptHovered ? 1 : look_ == kAcceptPressed ? 2 : 0;
    // The surface stacks three images of 36 pixels: at rest, hovered, pressed. A pressed accept is
    // cut from y = 72.
    display.BlitSurfaceKeyed(kAcceptSurface, Rect::At({0, 36 * acceptLook}, kAcceptSize), kScreen,
                             corner + layout_.accept);
    display.DrawTextCentred(kAcceptFont, corner + layout_.acceptLabel, GetGameString(kAcceptText));
    display.BlitSurface(kPortraitSurface, Rect::At({0, 0}, {kPortraitSize, kPortraitSize}), kScreen,
                        corner + kPortrait);
    DrawFigures(display, corner);
    DrawRows(display, corner);
  }
  if (tooltip_) (this->*layout_.operations.drawTooltip)(display);
}

// The plus or minus button of the rows that have them; -1 off them.
int HeroPointPanel::ButtonAmong(Point pointer, bool skipEmptyRows) const {
  const Point p = pointer - Area().TopLeft();
  for (int row = 0; row < layout_.rows; ++row) {
    if (skipEmptyRows && !HasRow(row)) continue;
    for (int plus = 0; plus < 2; ++plus) {
      // The plus starts where the 32-pixel minus ends. In the skill panel, row 1 has its minus at
      // x = 312 and its plus at 344, so (350, 170) within the panel gives button 3.
      const Rect square = Rect::At(MinusAt(row) + Point{kPlusOffset * plus, 0}, kPointButton);
      if (square.Contains(p)) return 2 * row + plus;
    }
  }
  return -1;
}

// Enabling only lifts kDisabled to kNormal; a hovered or pressed look survives the recount.
void HeroPointPanel::SetLook(int button, bool disabled) {
  int& look = looks_[button];
  if (disabled) {
    look = kDisabled;
  } else if (look == kDisabled) {
    look = kNormal;
  }
}

// After the points have reached the hero's record and its row of this battle.
void HeroPointPanel::FinishCommit(HeroRecord& hero) {
  // Points of either kind keep the level-up pending: with 0 attribute points and 2 skill points
  // left, the flag stays.
  if (hero.attributePoints <= 0 && hero.skillPoints <= 0) hero.levelUpPending = false;
  // The result is dropped on purpose, so the panel closes even when saving fails.
  std::ignore = SaveCurrentHero();
  CloseGamePanel();
  if (HasCommandPanel()) InvalidatePanelSection(PanelSection::kHero);
  if (HasMapView()) TheMapView().InvalidateEventNotice();
}

bool HeroPointPanel::OverClose(Point pointer) const {
  return Rect::At(Area().TopLeft() + layout_.close, kCloseButtonSize).Contains(pointer);
}

bool HeroPointPanel::OverAccept(Point pointer) const {
  return Rect::At(Area().TopLeft() + layout_.accept, kAcceptSize).Contains(pointer);
}

// Relies on the order of ButtonLook, where each pressed value follows its hovered one: 1 and 2 for
// close, 3 and 4 for accept. The look is cleared only if it belongs to this button, so the call
// for accept does not undo what the call for close has just set.
void HeroPointPanel::FollowButton(bool over, bool pressed, int hovered) {
  const int held = hovered + 1;
  if (over) {
    if (held_ && pressed) {
      look_ = held;
    } else if (!held_) {
      look_ = hovered;
    }
  } else if (look_ == hovered && !pressed) {
    look_ = kNeither;
  } else if (look_ == held && pressed) {
    look_ = hovered;
  }
}

void HeroPointPanel::RestLooks() {
  for (int& look : looks_) {
    if (look != kDisabled) look = kNormal;
  }
}

// The setTooltip operation must come first, because it sets the box's width and height, from which
// the position is worked out.
void HeroPointPanel::ShowTooltip(int row, Point pointer) {
  tooltipRow_ = row;
  (this->*layout_.operations.setTooltip)(row);
  tooltip_ = true;
  const int screenWidth = TheDisplay().GetDisplayWidth();
  const int viewHeight = HasMapView() ? TheMapView().GetViewHeightPixels() : 0;
  Rect& box = tooltipBox_;
  box.x = pointer.x - 16 >= screenWidth ? pointer.x - box.width - 8 : pointer.x - box.width - 16;
  box.x = std::max(box.x, 8);
  // The box hangs down from the pointer unless it would come within 30 pixels of the view's
  // bottom. With a view of 600 and a height of 106, a pointer at y = 400 keeps 400, while one at
  // 500 reaches 606 and moves the box up to 394.
  box.y = pointer.y + box.height >= viewHeight - 30 ? pointer.y - box.height : pointer.y;
  Invalidate();
}

void HeroPointPanel::DrawFigures(DisplaySystem& display, Point corner) const {
  const HeroRecord& hero = GetCurrentHero();
  display.DrawTextLeft(panel_font::kHeading, corner + Point{189, 34},
                       Format(PanelString(kPanelStrings, 4), hero.level));
  display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 80},
                       PanelString(kPanelStrings, layout_.subtitle));
  // This figure is the draft's and falls with each plus; the others come from the hero's record
  // and do not move.
  display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 95},
                       Format(PanelString(kPanelStrings, 7), remaining_));
  display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 110},
                       Format("%s %ld", PanelString(kHeroStrings, 6), hero.experience));
  display.DrawTextLeft(panel_font::kSmall, corner + Point{193, 125},
                       Format("%s %ld", PanelString(kHeroStrings, 7), hero.nextLevelExperience));
}

void HeroPointPanel::DrawRows(DisplaySystem& display, Point corner) const {
  for (int row = 0; row < layout_.rows; ++row) {
    if (!HasRow(row)) continue;
    for (int plus = 0; plus < 2; ++plus) {
      const int look = looks_[2 * row + plus];
      // The look doubles as the image's place in the strip, so the order of PointButtonLook must
      // match the surface: kDisabled, 3, is cut from y = 96.
      display.BlitSurfaceKeyed(plus ? kPlusSurface : kMinusSurface,
                               Rect::At({0, 32 * look}, kPointButton), kScreen,
                               corner + MinusAt(row) + Point{kPlusOffset * plus, 0});
    }
    DrawRow(display, corner, row);
  }
}

// The black box with its gold rule and outline; each line centred, in its font, below the last.
void HeroPointPanel::DrawTooltipBox(DisplaySystem& display, bool rule,
                                    std::span<const FontId> fonts,
                                    std::span<const int> steps) const {
  const Rect& box = tooltipBox_;
  display.FillRectRgb(kScreen, box, {0, 0, 0});
  display.SetDrawColourRgb(kTooltipBorder);
  if (rule) {
    display.DrawClippedHLine(kScreen, {box.x + 8, box.y + box.height / 2}, box.x + box.width - 8);
  }
  display.DrawRectOutline(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2});
  int y = box.y + 6;
  // The shortest of the three lists decides, so lines without a font or a step are left out.
  const std::size_t count = std::min({tooltipLines_.size(), fonts.size(), steps.size()});
  for (std::size_t i = 0; i < count; ++i) {
    display.DrawTextCentred(fonts[i], {box.x + box.width / 2, y}, tooltipLines_[i]);
    // Each step is the distance to the next line. The open skill's steps 20, 36, 20 put its lines
    // at 6, 26, 62 and 82, which leaves room for the rule at 53 in a box 106 high.
    y += steps[i];
  }
}

}  // namespace kv::point_panels
