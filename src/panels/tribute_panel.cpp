// A gift of one resource to another side: an amount, a resource and a receiver, then send.

#include <array>
#include <optional>
#include <string>

#include "battle/battle_state.h"
#include "core/text/game_text.h"
#include "data/sides/side_resources.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "panels/framed_panel.h"
#include "panels/trade_panels.h"
#include "scenario/side_slot.h"

namespace kv {
namespace {

constexpr Size kPanelSize{450, 431};
constexpr PanelPlaces kPlaces{{1000, 350}, {780, 195}, {550, 95}, {320, 12}};
constexpr FourCc kBackgroundSprite = "EMDA"_cc;
constexpr FourCc kShieldSprite = "ESHD"_cc;
constexpr Point kOkButton{205, 369};
constexpr int kCentre = 219;

// The panel lists them as its counters do: gold, metal, stone, crystal.
constexpr int kResourceChoices = 4;
constexpr int kListedSides = 6;

enum class Choice { kAmount, kResource, kReceiver, kSend };
struct Control {
  Choice choice;
  int index;
};

// Control numbers stay distinct while there are at most six amounts: amounts count from 0,
// resources take 6 to 9, receivers 10 to 15, and sending comes after them.
constexpr int kSendControl = 16;
constexpr Rgb kChoiceOutline{150, 90, 50};

constexpr TextId kTitleText{295};
constexpr std::array<std::pair<TextId, Point>, 3> kHeadings{
    {{TextId{296}, {87, 82}}, {TextId{297}, {236, 82}}, {TextId{298}, {322, 82}}}};
constexpr TextId kSentText{299};
constexpr Point kTitle{kCentre, 25};
constexpr Point kSummary{kCentre, 337};
constexpr std::array kResourceNames{TextId{250}, TextId{251}, TextId{252}, TextId{253}};

bool IsListed(PlayerId side) { return GetSideSlot(side).present && !IsSideOut(side); }
bool IsReceiver(PlayerId side) { return IsListed(side) && !IsLocalPlayer(side); }

// Every bound is strict: a point on an edge is on no control.
bool Between(Point p, int left, int right, int top, int bottom) {
  return p.x > left && p.x < right && p.y > top && p.y < bottom;
}

// Tests a point relative to the panel's corner against fixed grids. Their row pitches of 27, 46
// and 35 are also those of the drawing code, so the two must change together. The point (170, 200)
// falls between 167 and 213 and gives resource 1.
std::optional<Control> ControlAt(Point p) {
  for (int i = 0; i < static_cast<int>(kTributeAmounts.size()); ++i) {
    if (Between(p, 75, 123, 129 + 27 * i, 156 + 27 * i)) return Control{Choice::kAmount, i};
  }
  for (int i = 0; i < kResourceChoices; ++i) {
    if (Between(p, 146, 199, 121 + 46 * i, 167 + 46 * i)) return Control{Choice::kResource, i};
  }
  for (int i = 0; i < kListedSides; ++i) {
    // The row of an absent side, of one that is out or of the local player gives no control, so a
    // press there leaves the earlier choice alone.
    if (Between(p, 227, 367, 107 + 35 * i, 142 + 35 * i) && IsReceiver(i)) {
      return Control{Choice::kReceiver, i};
    }
  }
  if (Between(p, 92, 347, 336, 370)) return Control{Choice::kSend, kSendControl};
  return std::nullopt;
}

// Flattens a control to one integer, so that two pointer positions compare with a plain equality:
// receiver 2 becomes 12 and no control becomes -1.
int ControlNumber(const std::optional<Control>& control) {
  if (!control) return -1;
  switch (control->choice) {
    case Choice::kAmount: return control->index;
    case Choice::kResource: return 6 + control->index;
    case Choice::kReceiver: return 10 + control->index;
    case Choice::kSend: return kSendControl;
  }
  return -1;
}

class TributePanel final : public FramedPanel {
 public:
  TributePanel()
      : FramedPanel(GamePanelKind::kTributeOrOptions, kPanelSize, kBackgroundSprite, kOkButton) {
    MoveTo(PlaceForScreen(kPlaces));
    shieldSprite_ = FindPanelSprite(kShieldSprite);
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    // The frame sees the press first, and its answer stands for a press outside the panel. Inside,
    // the panel claims the press even where no control lies.
    const bool handled = FramedPanel::OnButtonDown(event);
    if (!Area().Contains(event.position)) return handled;
    const std::optional<Control> control = ControlAt(Relative(event.position));
    if (!control) return true;
    switch (control->choice) {
      case Choice::kAmount: amount_ = control->index; break;
      case Choice::kResource: resource_ = control->index; break;
      case Choice::kReceiver: receiver_ = control->index; break;
      // Only a tribute that went arms the close; a refused one leaves the panel open with its
      // choices kept.
      case Choice::kSend: closeAfter_ = SendTribute(); break;
    }
    // A new choice takes the sent notice away, so that the summary of the next gift can show.
    if (control->choice != Choice::kSend) sent_ = false;
    Invalidate();
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    // The panel closes on the release that follows the send, wherever the pointer is by then, and
    // the frame does not see that release.
    if (closeAfter_) {
      CloseGamePanel();
      return true;
    }
    return FramedPanel::OnButtonUp(event);
  }

 private:
  // True when it went. Nothing is sent or spent without all three choices and the stock.
  bool SendTribute() {
    // The receiver is tested again because the side may have gone out since it was picked.
    if (!amount_ || !resource_ || !receiver_ || !IsReceiver(*receiver_)) return false;
    const int amount = kTributeAmounts[*amount_];
    const PlayerId local = GetLocalPlayer();
    // The chosen index counts in counter order, and the message carries it as it is; the stock is
    // looked up by the resource at that place.
    const Resource resource = kResourcesInCounterOrder[*resource_];
    if (GetSideSlot(local).stock[resource] < amount) return false;
    SendGameMessage(
        TributeMessage{.counter = *resource_, .amount = amount, .receiver = *receiver_});
    ResourceAmounts paid;
    paid[resource] = static_cast<std::int16_t>(amount);
    SpendSideResources(local, paid);
    sent_ = true;
    // Cleared only after the message and the payment have used them. Another send then needs three
    // new choices.
    amount_ = resource_ = receiver_ = std::nullopt;
    Invalidate();
    return true;
  }

  bool IsActiveAt(Point pointer) const override { return ControlAt(Relative(pointer)).has_value(); }

  void FollowPointer(Point pointer) override {
    const int hovered = ControlNumber(ControlAt(Relative(pointer)));
    // Redraws only when the pointer crosses to another control, not on each move within one.
    if (hovered == hovered_) return;
    hovered_ = hovered;
    Invalidate();
  }

  bool ReleaseAt(const InterfaceEvent&) override { return false; }

  void DrawSides(DisplaySystem& display, Point corner) {
    const Rect clip = display.GetDrawClipRect();
    for (PlayerId side = 0; side < kListedSides; ++side) {
      if (!IsListed(side)) continue;
      // The row follows the side's number, not its place among those present, so an absent side
      // leaves a gap and each row stays in line with its area in ControlAt.
      const int row = 35 * side;
      DrawPanelSprite(shieldSprite_, corner + Point{235, 114 + row}, clip, 0,
                      GetSideSlot(side).colour);
      const Rect nameBox = Rect::At(corner + Point{261, 117 + row}, {80, 20});
      // The name is clipped to a box 80 pixels wide so that a long one cannot run into the team
      // column; the old clip returns before the team is drawn.
      display.SetDrawClipRect(clip.Intersection(nameBox));
      display.DrawTextLeft(panel_font::kSmall, corner + Point{265, 118 + row}, GetPlayerName(side));
      display.SetDrawClipRect(clip);
      const int team = GetSideSlot(side).team;
      display.DrawTextLeft(panel_font::kSmall, corner + Point{349, 118 + row},
                           team == kNoTeam ? std::string("-") : std::to_string(team));
    }
  }

  void DrawChoices(DisplaySystem& display, Point corner) {
    const auto outline = [&](Rect box) {
      display.DrawRectOutlineRgb(kScreen, Rect::At(corner + box.TopLeft(), box.Extent()),
                                 kChoiceOutline);
    };
    if (amount_) outline({75, 128 + 27 * *amount_, 48, 27});
    if (resource_) outline({146, 120 + 46 * *resource_, 53, 46});
    // The outline frames the shield alone, though a press anywhere in the row picks the side. For
    // side 2 it starts at y 181, which is 111 + 70.
    if (receiver_) outline({232, 111 + 35 * *receiver_, 31, 26});
  }

  std::string Summary() const {
    // Each part appears once it is chosen, whatever the order of picking. With no choice the line
    // stays empty, and DrawContents then draws no summary.
    std::string line;
    if (amount_) line = std::to_string(kTributeAmounts[*amount_]);
    if (resource_) line += " " + GetGameString(kResourceNames[*resource_]) + " -> ";
    if (receiver_) line += GetPlayerName(*receiver_);
    return line;
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    display.DrawTextCentred(panel_font::kHeading, corner + kTitle, GetGameString(kTitleText));
    for (const auto& [text, at] : kHeadings) {
      display.DrawTextLeft(panel_font::kLabel, corner + at, GetGameString(text));
    }
    DrawSides(display, corner);
    DrawChoices(display, corner);
    if (sent_) {
      display.DrawTextCentred(panel_font::kLabel, corner + kSummary, GetGameString(kSentText));
    } else if (const std::string line = Summary(); !line.empty()) {
      display.DrawTextCentred(panel_font::kLabel, corner + kSummary, line);
    }
  }

  std::optional<int> amount_;
  std::optional<int> resource_;
  std::optional<PlayerId> receiver_;
  bool sent_ = false;
  bool closeAfter_ = false;
  int hovered_ = -1;
  SpriteIndex shieldSprite_ = kNoSprite;
};

}  // namespace

GamePanelPtr CreateTributePanel() { return std::make_unique<TributePanel>(); }

}  // namespace kv
