// One of four pictures, picked with a press and a release, and handed to whoever asked.

#include "panels/icon_choice_panel.h"

#include <utility>

#include "battleview/map_view.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "panels/panel_parts.h"
#include "platform/platform.h"
#include "platform/timers.h"

namespace kv {
namespace {

// Shows four pictures and reports the one under the pointer when the mouse button is released.
// OnButtonDown arms the choice, OnMouseMove keeps hovered_ up to date, and OnButtonUp answers with
// it. Every answer goes through CloseWith, which closes the panel and then calls callback_ once,
// with an index or with nothing. Hit tests and drawing both work from kChoiceCorners, relative to
// the panel's corner.
constexpr Size kPanelSize{370, 431};
constexpr PanelPlaces kPlaces{{1000, 350}, {800, 195}, {600, 90}, {400, 10}};
constexpr FourCc kBackgroundSprite = "EMD4"_cc;
constexpr Point kCancelButton{163, 369};
constexpr Point kTitle{178, 28};
constexpr Point kLabel{178, 300};
constexpr std::size_t kTitleLength = 79;
constexpr int kChoiceSide = 91;  // Both edges belong to the choice.
// The corners lie 99 pixels apart and a side is 91, so a narrow gutter belongs to no picture: x =
// 180 within the panel hits none.
constexpr std::array<Point, 4> kChoiceCorners{Point{86, 68}, Point{185, 68}, Point{86, 167},
                                              Point{185, 167}};
constexpr std::uint32_t kRefreshInterval = 1000;

class IconChoicePanel final : public GamePanel {
 public:
  // The title is cut to 79 characters, and title and choices are copied, so the caller need not
  // keep them.
  IconChoicePanel(std::string_view title, const IconChoiceRecord& choices,
                  IconChoiceCallback callback, Point iconOffset)
      : GamePanel(GamePanelKind::kIconChoice, kPanelSize),
        cancel_(kCancelButton),
        title_(title.substr(0, kTitleLength)),
        choices_(choices),
        callback_(std::move(callback)),
        iconOffset_(iconOffset) {
    MoveTo(PlaceForScreen(kPlaces));
    background_ = FindPanelSprite(kBackgroundSprite);
    buttonSprite_ = FindPanelSprite(kCloseButtonSprite);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      pictures_[i] = FindPanelSprite(choices_[i].sprite);
    }
    refreshTime_ = ThePlatform().Milliseconds() + kRefreshInterval;
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    // Once a picture has been pressed, leaving the panel cancels at once, without waiting for the
    // release. The panel is closed by then, so the method returns without touching it again.
    if (choicePending_ && !Area().Contains(event.position)) {
      CloseWith(std::nullopt);
      return false;
    }
    const Point relative = Relative(event.position);
    if (cancel_.FollowPointer(relative)) Invalidate();
    const int hovered = cancel_.Contains(relative) ? -1 : HitTestIconChoice(event.position);
    if (hovered != hovered_) {
      hovered_ = hovered;
      Invalidate();
    }
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (cancel_.Contains(Relative(event.position))) {
      cancel_.PressOnButton();
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    cancel_.PressElsewhere();
    const int choice = HitTestIconChoice(event.position);
    // A press on bare panel or on a disabled picture is taken but arms nothing.
    if (choice < 0) return true;
    // The release reads hovered_, so it is set here too, in case no movement came before the
    // press.
    hovered_ = choice;
    choicePending_ = choiceMade_ = true;
    RefreshCommandsUnderPanel();
    Invalidate();
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    // Tested before IsPanelInputHeld, so an armed choice is answered even while panel input is
    // held.
    if (choiceMade_) {
      // The picture under the pointer now counts, not the one pressed: press 0, slide to 2, and
      // the answer is 2. Over the gutter hovered_ is -1, and the panel closes with nothing chosen.
      CloseWith(hovered_ >= 0 ? std::optional(hovered_) : std::nullopt);
      return true;
    }
    if (IsPanelInputHeld()) return false;
    if (cancel_.Release(Relative(event.position))) {
      CloseWith(std::nullopt);
      return true;
    }
    if (Area().Contains(event.position)) return true;
    Invalidate();
    return false;
  }

  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    if (HasReached(event.time, refreshTime_)) refreshTime_ = event.time + kRefreshInterval;
    return false;
  }

  // Unlike the cancel button, which answers with nothing, this makes no call at all, so a caller
  // must not wait for one.
  bool OnKey(const InterfaceEvent& event) override {
    if (event.Key() != InterfaceKeyCode::kEscape) return false;
    // Esc leaves without an answer of any kind.
    callback_ = nullptr;
    CloseGamePanel();
    return true;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    const bool active =
        cancel_.Contains(Relative(event.position)) || HitTestIconChoice(event.position) >= 0;
    SetPanelCursor(active ? cursor::kOverControl : cursor::kMenu);
    return true;
  }

  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    cancel_.Draw(buttonSprite_, corner, area);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      const IconChoice& choice = choices_[i];
      // The offset shifts only the picture; the square that takes the pointer stays at its corner.
      DrawPanelSprite(pictures_[i], corner + kChoiceCorners[i] + iconOffset_, area, choice.row,
                      choice.frame, static_cast<SpriteAction>(choice.action));
    }
    DisplaySystem& display = TheDisplay();
    const ScopedDrawClip scope(display, area);
    display.DrawTextCentred(panel_font::kHeading, corner + kTitle, title_);
    if (hovered_ >= 0) {
      display.DrawTextCentred(panel_font::kSmall, corner + kLabel,
                              choices_[static_cast<std::size_t>(hovered_)].label);
    }
    DrawPanelHintCallout(clip);
  }

  // Gives 0 to 3, left to right and then down, or -1. Disabled pictures are passed over here
  // although Draw still shows them, so they get no hover, label or cursor.
  int HitTestIconChoice(Point pointer) const {
    const Point relative = Relative(pointer);
    for (std::size_t i = 0; i < choices_.size(); ++i) {
      if (!choices_[i].enabled) continue;
      if (Rect::At(kChoiceCorners[i], {kChoiceSide, kChoiceSide}).Contains(relative)) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }

 private:
  Point Relative(Point pointer) const { return pointer - Area().TopLeft(); }

  // The panel is gone before the answer is given, so the answer may open the next one.
  void CloseWith(std::optional<int> choice) {
    // Moved into a local, because the member may not outlast the close.
    IconChoiceCallback callback = std::move(callback_);
    // A moved-from std::function may still hold something, so it is emptied outright.
    callback_ = nullptr;
    CloseGamePanel();
    if (callback) callback(choice);
  }

  PanelCloseButton cancel_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex buttonSprite_ = kNoSprite;
  std::array<SpriteIndex, 4> pictures_{kNoSprite, kNoSprite, kNoSprite, kNoSprite};
  std::string title_;
  IconChoiceRecord choices_;
  IconChoiceCallback callback_;
  Point iconOffset_;
  int hovered_ = -1;
  // Both flags are set by the press and not cleared again: the release, or leaving the panel,
  // closes it.
  bool choiceMade_ = false;
  bool choicePending_ = false;
  std::uint32_t refreshTime_ = 0;
};

}  // namespace

GamePanelPtr CreateIconChoicePanel(std::string_view title, const IconChoiceRecord& choices,
                                   IconChoiceCallback callback, Point iconOffset) {
  return std::make_unique<IconChoicePanel>(title, choices, std::move(callback), iconOffset);
}

}  // namespace kv
