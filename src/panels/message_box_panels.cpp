// The box that asks before a resign or a quit, and the box that shows the battle's goal.

#include <array>
#include <optional>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "core/system/process_state.h"
#include "core/text/game_text.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "panels/framed_panel.h"
#include "panels/menu_panels.h"
#include "panels/panel_parts.h"
#include "scenario/victory.h"

namespace kv {
namespace {

// Texts are cut to what the box's fields hold.
constexpr std::size_t kFieldLength = kShortTextLength;

// Anything past the field length is dropped without a mark.
std::string Cut(std::string_view text) { return std::string(text.substr(0, kFieldLength)); }

// The confirmation box.
constexpr Size kBoxSize{600, 300};
constexpr PanelPlaces kBoxPlaces{{500, 380}, {340, 290}, {212, 170}, {100, 90}};
constexpr FourCc kBoxSprite = "EMDM"_cc;
constexpr FourCc kButtonSprite = "EMDE"_cc;
constexpr Size kButtonSize{180, 36};
constexpr int kTextCentre = 293;
constexpr Point kHeadingAt{kTextCentre, 58};
constexpr int kLineStep = 20;
constexpr int kSingleLineY = 140;  // Each further line starts the first half a step higher.
constexpr int kButtonTop = 221;
constexpr int kLabelY = 234;

// Both values are measured from the box's left edge. The label centre is the left edge plus half
// the button's width: 103 + 90 = 193.
struct ButtonPlace {
  int left;
  int labelCentre;
};
// Indexed by button number: 0 cancels and 1 confirms, in the order of the labels.
constexpr std::array kTwoButtons{ButtonPlace{103, 193}, ButtonPlace{310, 400}};
constexpr ButtonPlace kOneButton{201, 291};

struct BoxTexts {
  TextId heading;
  TextId firstLine;
  TextId secondLine;
};
constexpr TextId kCancelText{382};
constexpr TextId kConfirmText{381};
constexpr BoxTexts kResignTexts{TextId{308}, TextId{313}, TextId{314}};
constexpr BoxTexts kQuitTexts{TextId{321}, TextId{383}, TextId{384}};

// Buttons are known by index throughout. A press stores its index, the release compares it with
// the button then under the pointer, and Draw picks the button picture from the same two values.
class MessageBoxPanel final : public GamePanel {
 public:
  explicit MessageBoxPanel(MessageBoxMode mode)
      : GamePanel(GamePanelKind::kMessageBox, kBoxSize), mode_(mode) {
    box_ = FindPanelSprite(kBoxSprite);
    button_ = FindPanelSprite(kButtonSprite);
    MoveTo(PlaceForScreen(kBoxPlaces));
    const BoxTexts& texts = mode == MessageBoxMode::kResign ? kResignTexts : kQuitTexts;
    heading_ = Cut(GetGameString(texts.heading));
    // The third line stays empty, so this box shows two lines at most.
    lines_ = {Cut(GetGameString(texts.firstLine)), Cut(GetGameString(texts.secondLine)), ""};
    labels_ = {Cut(GetGameString(kCancelText)), Cut(GetGameString(kConfirmText))};
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    Invalidate();
    // While input is held the hover stays as it was, though the redraw has already been asked for.
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    hovered_ = HitTestMessageBoxButton(event.position);
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    Invalidate();
    // A press outside is passed on. One inside is taken even when it misses both buttons, so it
    // does not reach what lies below.
    if (IsPanelInputHeld() || !Area().Contains(event.position)) return false;
    if (const std::optional<int> button = HitTestMessageBoxButton(event.position)) {
      pressed_ = button;
      RefreshCommandsUnderPanel();
    }
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    Invalidate();
    // Taken and cleared before any return, so a release that is ignored or falls outside cannot
    // leave a press behind for the next click.
    const std::optional<int> pressed = std::exchange(pressed_, std::nullopt);
    if (IsPanelInputHeld()) return false;
    const std::optional<int> button = HitTestMessageBoxButton(event.position);
    const bool inside = Area().Contains(event.position);
    // A click counts only where it was both pressed and released.
    if (inside && (!button || button != pressed)) return true;
    // Outside the box there is no button, so neither branch runs and the release is passed on
    // below. Once the battle is decided, confirming does nothing and the box stays open.
    if (button == 0) {
      CloseGamePanel();
    } else if (button == 1 && !IsBattleDecided()) {
      Confirm();
    }
    if (inside) return true;
    Invalidate();
    return false;
  }

  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    // Hit again on the timer, so the hover is right even if the pointer has not moved.
    hovered_ = HitTestMessageBoxButton(event.position);
    return false;
  }

  // Escape does what the cancel button does. Other keys are passed on.
  bool OnKey(const InterfaceEvent& event) override {
    if (event.Key() != InterfaceKeyCode::kEscape) return false;
    CloseGamePanel();
    return true;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    SetPanelCursor(HitTestMessageBoxButton(event.position) ? cursor::kOverControl : cursor::kMenu);
    return true;
  }

  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    const Point corner = Area().TopLeft();
    DrawPanelSprite(box_, corner, area);
    DisplaySystem& display = TheDisplay();
    const ScopedDrawClip scope(display, area);
    if (!heading_.empty())
      display.DrawTextCentred(panel_font::kHeading, corner + kHeadingAt, heading_);
    const int count = LineCount();
    // Centres the lines on 140. One line sits at 140, two at 130 and 150, three at 120, 140 and
    // 160.
    int y = kSingleLineY - kLineStep / 2 * (count - 1);
    for (const std::string& line : lines_) {
      // An empty line takes no step, so the next one moves up into its place.
      if (line.empty()) continue;
      display.DrawTextCentred(panel_font::kBody, corner + Point{kTextCentre, y}, line);
      y += kLineStep;
    }
    for (int b = 0; b < ButtonCount(); ++b) {
      if (labels_[b].empty()) continue;
      const ButtonPlace place = Place(b);
      int row = 0;
      // Row 2 is for the button that is pressed and still under the pointer, row 1 for one hovered
      // with nothing pressed. While one button is held, sliding onto the other leaves that one at
      // row 0.
      if (hovered_ == b) row = pressed_ == b ? 2 : (!pressed_ ? 1 : 0);
      DrawPanelSprite(button_, corner + Point{place.left, kButtonTop}, area, row, row);
      display.DrawTextCentred(panel_font::kLabel, corner + Point{place.labelCentre, kLabelY},
                              labels_[b]);
    }
  }

 private:
  // Found from the last filled line, and never less than 1.
  int LineCount() const {
    if (lines_[2].empty()) return lines_[1].empty() ? 1 : 2;
    return 3;
  }
  // Without a confirm text there is just button 0, which cancels, and it moves to the middle
  // place.
  int ButtonCount() const { return labels_[1].empty() ? 1 : 2; }
  ButtonPlace Place(int button) const {
    return ButtonCount() == 2 ? kTwoButtons[button] : kOneButton;
  }

  // The top and bottom edges miss, while the left edge hits: the first button takes x from 103 to
  // 282 and y from 222 to 256, measured from the box's corner.
  std::optional<int> HitTestMessageBoxButton(Point pointer) const {
    const Point p = pointer - Area().TopLeft();
    if (p.y <= kButtonTop || p.y >= kButtonTop + kButtonSize.height) return std::nullopt;
    for (int b = 0; b < ButtonCount(); ++b) {
      const int left = Place(b).left;
      if (p.x >= left && p.x < left + kButtonSize.width) return b;
    }
    return std::nullopt;
  }

  void Confirm() const {
    // The mode is read before the panel closes, and no member is used afterwards.
    if (mode_ == MessageBoxMode::kResign) {
      CloseGamePanel();
      SetBattleRunning(false);
      SetBattleInputEnabled(false);
      // The option decides whether the others get a resign message at all. It goes out before the
      // reset of the peers is scheduled.
      if (TheAdvancedOptions().resignationKillsSide) {
        SendGameMessage(ResignMessage{.side = GetLocalPlayer()});
      }
      TheNetSession().ScheduleNetPeerReset();
      TheNetSession().CancelHostSearch();
      ScheduleEndScenario(false);
      return;
    }
    // The box stays on screen while the program closes.
    TheNetSession().ScheduleNetPeerReset();
    TheNetSession().CancelHostSearch();
    RequestProgramQuit();
  }

  MessageBoxMode mode_;
  SpriteIndex box_ = kNoSprite;
  SpriteIndex button_ = kNoSprite;
  std::string heading_;
  std::array<std::string, 3> lines_;
  std::array<std::string, 2> labels_;
  // Set between a press on a button and the next release, otherwise empty.
  std::optional<int> pressed_;
  std::optional<int> hovered_;
};

// The battle goal box.
constexpr Size kPromptSize{600, 348};
constexpr FourCc kPromptSprite = "EMDV"_cc;
constexpr Point kPromptClose{278, 273};
constexpr int kPromptCentre = 292;
constexpr Point kPromptTitle{kPromptCentre, 60};
constexpr int kPromptLineStep = 30;
constexpr int kPromptMiddle = 180;

// Tells and does not ask: it has no choice to make, and a click released anywhere inside closes
// it.
class WidePromptPanel final : public FramedPanel {
 public:
  WidePromptPanel(std::string_view title, std::span<const std::string> lines)
      : FramedPanel(GamePanelKind::kMessageBox, kPromptSize, kPromptSprite, kPromptClose) {
    if (HasMapView()) {
      const MapView& view = TheMapView();
      // Centred on the map view, not the screen: a view 1000 wide puts the box at (1000 - 600) / 2
      // = 200.
      MoveTo({(view.GetViewWidthPixels() - kPromptSize.width) / 2,
              (view.GetViewHeightPixels() - kPromptSize.height) / 2});
    }
    title_ = Cut(title);
    // Lines past the third are dropped, and missing ones stay empty and are not drawn.
    for (std::size_t i = 0; i < lines_.size() && i < lines.size(); ++i) lines_[i] = Cut(lines[i]);
  }

  bool OnTimer(const InterfaceEvent&) override { return false; }

 private:
  bool IsActiveAt(Point) const override { return false; }
  // Off the button it is redrawn whether or not it changed.
  void FollowPointer(Point) override { Invalidate(); }

  // Anywhere inside closes it, and a click outside reaches the map.
  bool ReleaseAt(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    CloseGamePanel();
    return true;
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    display.DrawTextCentred(panel_font::kHeading, corner + kPromptTitle, title_);
    int count = 0;
    for (const std::string& line : lines_) count += line.empty() ? 0 : 1;
    // Centres lines filled from the front on 180: three lines sit at 150, 180 and 210, a single
    // one at 180.
    const int top = kPromptMiddle - (count * kPromptLineStep - kPromptLineStep) / 2;
    for (int i = 0; i < std::ssize(lines_); ++i) {
      if (lines_[i].empty()) continue;
      display.DrawTextCentred(panel_font::kLabel,
                              corner + Point{kPromptCentre, top + kPromptLineStep * i}, lines_[i]);
    }
  }

  std::string title_;
  std::array<std::string, 3> lines_;
};

}  // namespace

GamePanelPtr CreateMessageBoxPanel(MessageBoxMode mode) {
  return std::make_unique<MessageBoxPanel>(mode);
}

GamePanelPtr CreateWidePromptPanel(std::string_view title, std::span<const std::string> lines) {
  return std::make_unique<WidePromptPanel>(title, lines);
}

}  // namespace kv
