// The pick list of behaviour profiles for the selection: one press chooses, the release closes.
#include "panels/ai_profile_list_panel.h"

#include <algorithm>
#include <array>

#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "data/texts/unit_ai_profile_list.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_event.h"
#include "panels/panel_parts.h"
#include "panels/selection_panels.h"
#include "world/objects/logic_object.h"
#include "world/objects/selection.h"

namespace kv {
namespace {

// Shows the behaviour profiles by name beside a given point, marks the one in force and applies a
// chosen one to the selection. The constructor copies the profiles into entries_, sorts them and
// finds the current row; after that a row number and a profile index are different things, and
// entries_ links them. Pointer moves set the hovered row and its tooltip, which Draw paints. A
// press sets the mode and tells the command panel, and the release that follows closes the list.
constexpr FourCc kBackgroundSprite = "EMDB"_cc;
constexpr int kPanelWidth = 380;  // For placing and for the pointer; only 200 of it is drawn.
constexpr int kDrawnWidth = 200;
constexpr int kStripHeight = 16;
// The top two and bottom two strips have frames of their own, so fewer than four would make them
// overlap.
constexpr int kMinStrips = 4;
constexpr int kRowPitch = 18;
constexpr int kFirstRowTop = 10;
constexpr int kViewMargin = 8;
constexpr int kViewBottomMargin = 48;
constexpr SurfaceId kIconSheet{321};
constexpr Point kFirstIcon{80, 40};
constexpr Size kIconSize{16, 16};
constexpr Size kCurrentBand{175, 16};
constexpr Size kHoverOutline{174, 18};
constexpr Rgb kBandEdge{0, 0, 0};
constexpr Rgb kBandMiddle{50, 50, 50};
constexpr Rgb kHoverColour{64, 0, 0};

// The tooltip beside the pointer.
constexpr FontId kTipFont = panel_font::kLabel;
constexpr int kTipWrapWidth = 144;
constexpr int kTipLines = 6;
constexpr Rgb kTipGold{210, 180, 100};

// The list reads the catalogue that start-up copied from the profile store; a position in it is
// the profile's index.
int ProfileCount() { return std::max(0, GetUnitAiProfileListCount()); }
std::string ProfileName(int profile) { return GetUnitAiProfileListEntry(profile).name; }
std::string ProfileDescription(int profile) { return GetUnitAiProfileListDescription(profile); }
int ProfileIcon(int profile) { return std::max(0, GetUnitAiProfileListValue(profile)); }

// Without a map view the size is zero, so callers must not take it for a real area.
Size ViewSize() {
  if (!HasMapView()) return {};
  return {TheMapView().GetViewWidthPixels(), TheMapView().GetViewHeightPixels()};
}

class AiProfileListPanel final : public GamePanel {
 public:
  // The height of 80 only serves until the number of profiles is known; Resize replaces it before
  // the panel is placed.
  explicit AiProfileListPanel(Point near)
      : GamePanel(GamePanelKind::kAiProfileList, {kPanelWidth, 80}),
        background_(FindPanelSprite(kBackgroundSprite)) {
    const int count = ProfileCount();
    const int height = AiProfileListHeight(count);
    // Divides without remainder, as AiProfileListHeight returns whole strips.
    strips_ = height / kStripHeight;
    Resize({kPanelWidth, height});
    MoveTo(PlaceAiProfileList(near, height, ViewSize()));
    for (int i = 0; i < std::min(count, kMaxAiProfileRows); ++i) {
      // Each entry keeps its profile index, because the sort below moves it to another row.
      entries_.push_back({ProfileName(i), static_cast<std::int16_t>(i),
                          static_cast<std::int16_t>(ProfileIcon(i))});
    }
    SortAiProfileEntries(entries_);
    const int common = GetSelectionMode();
    // The loop replaces this with the row that holds the profile. A mode without an entry stays as
    // it is and marks nothing: entries hold the indexes from 0 up, so such a mode is negative or
    // past the last row. With three profiles, mode 7 stays 7 while the rows end at 2.
    currentRow_ = common;
    for (int row = 0; row < std::ssize(entries_); ++row) {
      if (entries_[row].profile == common) currentRow_ = row;
    }
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    GamePanel::OnMouseMove(event);
    // Invalidated twice: here for the tooltip's old box, before it moves or vanishes, and at the
    // end for the new one.
    Invalidate();
    hoveredRow_ = RowAt(event.position);
    if (hoveredRow_) {
      SetProfileTooltip(entries_[*hoveredRow_].profile, event.position);
    } else {
      tooltip_.shown = false;
    }
    Invalidate();
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // Set before the area is tested, so that a press outside the list also makes the next release
    // close it.
    pressed_ = true;
    if (!Area().Contains(event.position)) return false;  // The map takes it; the release closes.
    const std::optional<int> row = RowAt(event.position);
    // A press on the list but off the rows is swallowed, so the map beneath does not act on it.
    if (!row) return true;
    if (const LogicObjectBase* head = GetSelectionHead()) {
      SetSelectionMode(entries_[*row].profile);
      if (head->GetKind() == ObjectKind::kUnit) {
        // The mode was set for the selection as a whole, but the command panel is told about its
        // head alone.
        NotifyCommandPanelObjectEvent(PanelObjectEvent::kUnitChanged, head->GetObjectOwner(),
                                      head->GetObjectId());
      } else if (head->GetKind() == ObjectKind::kBuilding) {
        NotifyCommandPanelObjectEvent(PanelObjectEvent::kBuildingChanged, head->GetObjectOwner(),
                                      head->GetObjectId());
      }
    }
    return true;
  }

  bool OnButtonUp(const InterfaceEvent&) override {
    if (IsPanelInputHeld()) return false;
    // A release without a press seen by this panel does not close it, such as that of the click
    // that opened the list.
    if (pressed_) {
      PlayPanelClick();
      CloseGamePanel();
    }
    return true;
  }

  bool OnTimer(const InterfaceEvent& event) override {
    GamePanel::OnTimer(event);
    Invalidate();
    return false;
  }

  // The list keeps every key from the battle while it is open.
  bool OnKey(const InterfaceEvent& event) override {
    if (event.Key() == InterfaceKeyCode::kEscape) CloseGamePanel();
    return true;
  }

  bool UpdateCursor(const InterfaceEvent&) override {
    SetPanelCursor(CursorId{2});
    return true;
  }

  void Invalidate() override {
    // The tooltip reaches beyond the panel, over the map, so the base class's invalidation alone
    // would leave its old picture standing.
    if (tooltip_.shown && HasMapView()) TheMapView().InvalidateMapRect(tooltip_.box);
    GamePanel::Invalidate();
  }

  void Draw(Rect request) override {
    Rect drawn = Area();
    // The panel answers the pointer over 380 pixels but paints only 200, so the rest of its width
    // shows the map.
    drawn.width = std::min(drawn.width, kDrawnWidth);
    // A negative value in the request asks for the whole list; otherwise only the part that
    // overlaps it is drawn.
    const Rect area = (request.x < 0 || request.y < 0 || request.width < 0 || request.height < 0)
                          ? drawn
                          : request.Intersection(drawn);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    DisplaySystem& display = TheDisplay();
    const Point corner = Area().TopLeft();
    for (int i = 0; i < strips_; ++i) {
      // Later tests override earlier ones, and frame 2 repeats to fill the middle. Four strips use
      // frames 0, 1, 3, 4; six use 0, 1, 2, 2, 3, 4.
      int frame = 2;
      if (i == 0) frame = 0;
      if (i == 1) frame = 1;
      if (i == strips_ - 2) frame = 3;
      if (i == strips_ - 1) frame = 4;
      DrawPanelSprite(background_, corner + Point{0, kStripHeight * i}, area, 0, frame);
    }
    {
      // The clip ends with this block. The tooltip is drawn after it, as it lies outside the list
      // and would be cut away.
      const ScopedDrawClip scope(display, area);
      for (int i = 0; i < std::ssize(entries_); ++i) {
        const int y = corner.y + kRowPitch * i + kFirstRowTop;
        // The band goes down before the icon and the name, which would otherwise be covered.
        if (i == currentRow_) {
          display.FillTwoBandGradient(kScreen, Rect::At({corner.x + 10, y}, kCurrentBand),
                                      kBandEdge, kBandMiddle, kBandEdge);
        }
        if (hoveredRow_ == i) {
          display.DrawRectOutlineRgb(kScreen, Rect::At({corner.x + 9, y - 1}, kHoverOutline),
                                     kHoverColour);
        }
        // Icons stand side by side in one line of the sheet: icon 3 is cut from x = 80 + 3 * 16 =
        // 128, y = 40.
        const Point icon{kFirstIcon.x + kIconSize.width * entries_[i].icon, kFirstIcon.y};
        display.BlitSurfaceKeyed(kIconSheet, Rect::At(icon, kIconSize), kScreen,
                                 {corner.x + 10, y});
        display.DrawTextLeft(panel_font::kLabel, {corner.x + 32, y}, entries_[i].name);
      }
    }
    if (tooltip_.shown) DrawProfileTooltip(display);
  }

 private:
  struct Tooltip {
    int profile = -1;
    std::string title;
    std::array<std::string, kTipLines> lines;
    Rect box;
    bool shown = false;
  };

  std::optional<int> RowAt(Point pointer) const {
    if (!Area().Contains(pointer)) return std::nullopt;
    // Rows start 10 pixels down and are 18 high: 27 pixels below the top is still row 0, 28 is row
    // 1. Division cuts towards zero, so the 10 pixels above the first row also count as row 0.
    const int row = (pointer.y - Area().y - kFirstRowTop) / kRowPitch;
    if (row < 0 || row >= std::ssize(entries_)) return std::nullopt;
    return row;
  }

  void SetProfileTooltip(int profile, Point pointer) {
    // While the pointer stays on one profile the tooltip keeps its first place instead of
    // following, and the text is not wrapped again.
    if (tooltip_.shown && tooltip_.profile == profile) return;
    tooltip_.profile = profile;
    tooltip_.title = ProfileName(profile);
    const WrappedLines wrapped =
        FormatWrappedText({ProfileDescription(profile)}, kTipFont, kTipWrapWidth, kTipLines);
    std::copy_n(wrapped.begin(), kTipLines, tooltip_.lines.begin());
    int lines = 0;
    int widest = 0;
    if (Component<DisplaySystem>::Exists()) {
      DisplaySystem& display = TheDisplay();
      widest = display.MeasureTextWidth(kTipFont, tooltip_.title);
      for (const std::string& line : tooltip_.lines) {
        if (line.empty()) continue;
        ++lines;
        widest = std::max(widest, display.MeasureTextWidth(kTipFont, line));
      }
    }
    // Only lines with text add height. Three lines, the widest 120 pixels, give a box of 136 by
    // 79.
    const Size size{widest + 16, kRowPitch * lines + 25};
    const int screenWidth = PanelScreenWidth();
    // The box goes to the right of the pointer, or to its left where it would pass the screen's
    // edge. With that 136-pixel box on a screen 800 wide, a pointer at 600 puts it at 632, and one
    // at 640 puts it at 640 - 136 - 8 = 496. Near the bottom of the view it stands above the
    // pointer instead of below.
    const Point at{
        widest + pointer.x + 48 >= screenWidth ? pointer.x - size.width - 8 : pointer.x + 32,
        pointer.y + size.height >= ViewSize().height - 45 ? pointer.y - size.height : pointer.y};
    tooltip_.box = Rect::At(at, size);
    tooltip_.shown = true;
  }

  void DrawProfileTooltip(DisplaySystem& display) const {
    if (tooltip_.title.empty()) return;
    const Rect& box = tooltip_.box;
    display.FillRectRgb(kScreen, box, Rgb{0, 0, 0});
    const int middle = box.x + box.width / 2;
    display.DrawTextCentred(kTipFont, {middle, box.y + 4}, tooltip_.title);
    display.DrawLineRgb(kScreen, {box.x + 8, box.y + 21}, {box.x + box.width - 8, box.y + 21},
                        kTipGold);
    display.DrawRectOutlineRgb(kScreen, {box.x + 1, box.y + 1, box.width - 2, box.height - 2},
                               kTipGold);
    for (int i = 0; i < kTipLines; ++i) {
      display.DrawTextCentred(kTipFont, {middle, box.y + 24 + kRowPitch * i}, tooltip_.lines[i]);
    }
  }

  SpriteIndex background_;
  int strips_ = kMinStrips;
  std::vector<AiProfileEntry> entries_;
  // A row after sorting, not a profile index.
  int currentRow_ = -1;
  std::optional<int> hoveredRow_;
  bool pressed_ = false;
  Tooltip tooltip_;
};

}  // namespace

// A negative coordinate means no wish for that axis, and a default is used. In a view of 800 by
// 600 with height 160, (500, 300) gives (400, 290). For (700, 500) the first guess of (600, 490)
// runs over both limits and becomes (412, 392). The right and bottom limits come last, so in a
// view too small for the list they win over the left and top margins.
Point PlaceAiProfileList(Point near, int height, Size view) {
  Point at{near.x < 0 ? view.width - 216 : near.x - 100,
           near.y < 0 ? view.height / 2 - height / 2 : near.y - 10};
  at.x = std::max(at.x, kViewMargin);
  if (at.x + kPanelWidth >= view.width - kViewMargin) at.x = view.width - kPanelWidth - kViewMargin;
  at.y = std::max(at.y, kViewMargin);
  if (at.y + height >= view.height - kViewBottomMargin) {
    at.y = view.height - height - kViewBottomMargin;
  }
  return at;
}

void SortAiProfileEntries(std::vector<AiProfileEntry>& entries) {
  // Byte order, and equal names keep their order.
  std::ranges::stable_sort(
      entries, [](const AiProfileEntry& a, const AiProfileEntry& b) { return a.name < b.name; });
}

// Rounds down to whole strips, but never below four. Ten profiles give 215 / 16 = 13 strips, 208
// pixels, which holds rows ending at 190; one profile gives 3, raised to 4, so 64 pixels.
int AiProfileListHeight(int profileCount) {
  return kStripHeight * std::max(kMinStrips, (profileCount * kRowPitch + 35) / kStripHeight);
}

GamePanelPtr CreateAiProfileListPanel(Point near) {
  return std::make_unique<AiProfileListPanel>(near);
}

}  // namespace kv
