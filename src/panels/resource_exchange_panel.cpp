// The market: an amount of one resource given for another at a rate.

#include <algorithm>
#include <array>
#include <optional>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "data/resources.h"
#include "data/sides/side_resources.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "net/messages/sides.h"
#include "net/send.h"
#include "panels/panel_parts.h"
#include "panels/resource_exchange.h"
#include "panels/trade_panels.h"
#include "platform/platform.h"
#include "platform/timers.h"
#include "scenario/side_slot.h"

namespace kv {
namespace {

// Lets the player pick a source, a target and a preset amount, and swaps the resources at a fixed
// percentage. Presses pass through HitTestExchangeChoice into choices_, whose completeness decides
// whether the trade text is live. Trade then asks GetExchangeAmount how much stock and cap allow,
// and SendResourceExchange turns that into a spend message and a gain message. The choices of the
// last trade outlive the panel in a file-level variable, from which the next panel starts. The
// drawing uses the same amount calculation as the trade, so the line on top shows what would be
// given and received at that moment.
constexpr Size kPanelSize{450, 431};
constexpr PanelPlaces kPlaces{{1000, 350}, {800, 195}, {550, 95}, {175, 12}};
constexpr FourCc kBackgroundSprite = "EMDX"_cc;
constexpr Point kCloseButton{204, 369};
constexpr std::size_t kTitleLength = 39;
constexpr std::uint32_t kRefreshInterval = 1000;
constexpr std::string_view kTradeSound = "Bing.wav";

// Inclusive ranges, as the background paints them.
struct Span {
  int first;
  int last;
  constexpr bool Holds(int v) const { return v >= first && v <= last; }
};
constexpr Span kSourceColumn{143, 213};
constexpr Span kTargetColumn{244, 325};
// One row for each resource, in counter order; source and target share these rows and differ only
// in their column.
constexpr std::array kResourceRows{Span{120, 165}, Span{166, 211}, Span{212, 257}, Span{258, 303}};
constexpr Span kPresetColumn{48, 119};
constexpr std::array kPresetRows{Span{130, 157}, Span{158, 184}, Span{185, 211},
                                 Span{212, 238}, Span{239, 265}, Span{266, 292}};
constexpr Span kTradeColumn{108, 331};
constexpr Span kTradeRow{333, 356};

constexpr Point kTitle{216, 27};
constexpr Point kExchangeLine{216, 72};
constexpr Point kTradeText{216, 337};
constexpr Point kRate{330, 374};
constexpr int kPresetFrameX = 81;
// The frame positions are worked out by step and not read from the spans, so a change to the rows
// above needs the matching change here. For resources the two agree exactly: 120 + 46 * 2 = 212,
// the start of the third row.
constexpr int kPresetFrameTop = 129;
constexpr int kPresetFrameStep = 27;
constexpr Size kPresetFrame{58, 28};
constexpr int kSourceFrameX = 170;
constexpr int kTargetFrameX = 278;
constexpr int kResourceFrameTop = 120;
constexpr int kResourceFrameStep = 46;
constexpr Size kResourceFrame{62, 46};
constexpr Rgb kFrameColour{220, 180, 100};

// The texts of the four resources follow one another from this id in counter order, so that id
// plus index finds the right one.
constexpr TextId kFirstResourceText{119};
constexpr FontId kRateFont{19};

enum TradeLook : int { kAtRest, kOverTrade = 3, kTradePressed };

// Copied into each new panel and written only by a trade, so choices that were made but never
// traded are forgotten when the panel closes.
ExchangeChoices remembered;

// The panel numbers resources as the messages and the counters do.
Resource ResourceAt(int index) { return kResourcesInCounterOrder[static_cast<std::size_t>(index)]; }

class ResourceExchangePanel final : public GamePanel {
 public:
  ResourceExchangePanel(std::string_view title, int rate, bool closeAfterTrade)
      : GamePanel(GamePanelKind::kResourceExchange, kPanelSize),
        close_(kCloseButton),
        title_(title.substr(0, kTitleLength)),
        rate_(rate),
        closeAfterTrade_(closeAfterTrade),
        choices_(remembered) {
    MoveTo(PlaceForScreen(kPlaces));
    background_ = FindPanelSprite(kBackgroundSprite);
    buttonSprite_ = FindPanelSprite(kCloseButtonSprite);
    refreshTime_ = ThePlatform().Milliseconds() + kRefreshInterval;
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    // Once a trade has been made, moving off the panel closes it.
    if (traded_ && !Area().Contains(event.position)) {
      CloseGamePanel();
      return false;
    }
    const Point relative = Relative(event.position);
    bool changed = close_.FollowPointer(relative);
    const int before = tradeLook_;
    // The trade text follows the usual button manners. A press that began on it shows pressed
    // while the pointer is over it and merely lit when dragged off, and goes down again on return.
    // A press that began elsewhere in the panel does not light it.
    if (tradePossible_ && OnTradeText(relative)) {
      if (tradeArmed_) {
        tradeLook_ = kTradePressed;
      } else if (!pressedInside_) {
        tradeLook_ = kOverTrade;
      }
    } else if (tradeLook_ == kOverTrade && !tradeArmed_) {
      tradeLook_ = kAtRest;
    } else if (tradeLook_ == kTradePressed && tradeArmed_) {
      tradeLook_ = kOverTrade;
    }
    changed = changed || tradeLook_ != before;
    if (changed) Invalidate();
    return false;
  }

  // The close button is tried first, then the trade text, then the choices. While no trade is
  // possible, the trade text is plain panel area. A press inside the panel is consumed even if it
  // hits nothing, and one outside is passed on.
  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    const Point relative = Relative(event.position);
    if (close_.Contains(relative)) {
      close_.PressOnButton();
      Invalidate();
      return true;
    }
    if (tradePossible_ && OnTradeText(relative)) {
      tradeArmed_ = pressedInside_ = true;
      close_.PressElsewhere();
      tradeLook_ = kTradePressed;
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    pressedInside_ = true;
    close_.PressElsewhere();
    const int choice = HitTestExchangeChoice(event.position);
    if (choice < 0) return true;
    // The hit number packs three groups into one range: 2 is the third source, 6 the third target,
    // and 10 is preset 2, which stands for 200.
    if (choice < 4) {
      choices_.source = choice;
    } else if (choice < 8) {
      choices_.target = choice - 4;
    } else {
      choices_.preset = choice - 8;
      // The preset and its amount are stored side by side and must change together: the frame is
      // drawn from one and the trade calculated from the other.
      choices_.amount = kExchangePresetAmounts[static_cast<std::size_t>(choices_.preset)];
    }
    RefreshCommandsUnderPanel();
    UpdateExchangePossible();
    Invalidate();
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    const Point relative = Relative(event.position);
    if (close_.Release(relative)) {
      CloseGamePanel();
      return true;
    }
    // A trade needs both the press and the release on its text, so sliding off before letting go
    // cancels it.
    if (tradePossible_ && tradeArmed_ && OnTradeText(relative)) {
      // The press is cleared before the trade, since Trade may close the panel.
      ClearPress();
      Trade();
      return true;
    }
    ClearPress();
    if (Area().Contains(event.position)) return true;
    Invalidate();
    return false;
  }

  bool OnTimer(const InterfaceEvent& event) override {
    ClearHelpBoxOver(*this, event.position);
    if (!HasReached(event.time, refreshTime_)) return false;
    // The next refresh is counted from this tick, so a late tick does not bring a burst of
    // refreshes after it.
    refreshTime_ = event.time + kRefreshInterval;
    UpdateExchangePossible();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    const InterfaceKeyCode key = event.Key();
    if (key == InterfaceKeyCode::kEscape) {
      CloseGamePanel();
      return true;
    }
    // Enter trades directly, without the press and release the mouse needs, but under the same
    // condition.
    if (key == InterfaceKeyCode::kEnter && tradePossible_) {
      Trade();
      return true;
    }
    return false;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    const Point relative = Relative(event.position);
    const bool active = close_.Contains(relative) || (tradePossible_ && OnTradeText(relative)) ||
                        HitTestExchangeChoice(event.position) >= 0;
    SetPanelCursor(active ? cursor::kOverControl : cursor::kMenu);
    return true;
  }

  void OnObjectsChanged() override { UpdateExchangePossible(); }

  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    close_.Draw(buttonSprite_, corner, area);

    DisplaySystem& display = TheDisplay();
    const ScopedDrawClip scope(display, area);
    display.DrawTextCentred(panel_font::kHeading, corner + kTitle, title_);
    if (choices_.IsComplete()) {
      const int given = GetExchangeAmount(choices_, rate_);
      const std::string line =
          FormatGameString(TextId{ToIndex(kFirstResourceText) + choices_.source}, given) + " -> " +
          FormatGameString(TextId{ToIndex(kFirstResourceText) + choices_.target},
                           given * rate_ / 100);
      display.DrawTextCentred(panel_font::kLabel, corner + kExchangeLine, line);
    }
    // Each column of choices outlines its chosen row, if any.
    const auto frameChoice = [&](int chosen, Point firstRow, int step, Size frame) {
      if (chosen < 0) return;
      display.DrawRectOutlineRgb(
          kScreen, Rect::At(corner + firstRow + Point{0, step * chosen}, frame), kFrameColour);
    };
    frameChoice(choices_.preset, {kPresetFrameX, kPresetFrameTop}, kPresetFrameStep, kPresetFrame);
    frameChoice(choices_.source, {kSourceFrameX, kResourceFrameTop}, kResourceFrameStep,
                kResourceFrame);
    frameChoice(choices_.target, {kTargetFrameX, kResourceFrameTop}, kResourceFrameStep,
                kResourceFrame);
    FontId tradeFont = panel_font::kDimLabel;
    Point tradeAt = corner + kTradeText;
    if (tradePossible_) {
      tradeFont = tradeLook_ == kAtRest ? panel_font::kLabel : panel_font::kLitLabel;
      // The pressed text sinks by one pixel.
      if (tradeLook_ == kTradePressed) tradeAt.y += 1;
    }
    display.DrawTextCentred(tradeFont, tradeAt, title_);
    display.DrawTextCentred(kRateFont, corner + kRate, Format("%d %%", rate_));
    DrawPanelHintCallout(clip);
  }

  int HitTestExchangeChoice(Point pointer) const {
    return kv::HitTestExchangeChoice(Relative(pointer));
  }

  bool IsTradePossible() const { return tradePossible_; }

 private:
  Point Relative(Point pointer) const { return pointer - Area().TopLeft(); }
  static bool OnTradeText(Point relative) {
    return kTradeColumn.Holds(relative.x) && kTradeRow.Holds(relative.y);
  }

  // Ends a press wherever it was released. A pressed look falls back to lit, and the next pointer
  // move settles whether it stays so.
  void ClearPress() {
    pressedInside_ = tradeArmed_ = false;
    if (tradeLook_ == kTradePressed) tradeLook_ = kOverTrade;
  }

  // Looks only at whether all three choices are made. Stock and cap do not enter here; they limit
  // the amount in GetExchangeAmount. It redraws only on a change, so calling it often costs
  // little.
  void UpdateExchangePossible() {
    const bool possible = choices_.IsComplete();
    if (possible == tradePossible_) return;
    tradePossible_ = possible;
    Invalidate();
  }

  void Trade() {
    const int amount = GetExchangeAmount(choices_, rate_);
    SendResourceExchange(GetLocalPlayer(), choices_.source, choices_.target, amount, rate_);
    // Stored only now, so the next panel opens with what was last traded.
    remembered = choices_;
    Invalidate();
    traded_ = true;
    if (Component<SoundSystem>::Exists()) {
      TheSoundSystem().PlaySoundFile(kTradeSound, {.volume = TheOptions().overallVolume});
    }
    // Kept last, after everything that still uses the panel's members.
    if (closeAfterTrade_) CloseGamePanel();
  }

  PanelCloseButton close_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex buttonSprite_ = kNoSprite;
  int tradeLook_ = kAtRest;  // The close button keeps its own.
  bool pressedInside_ = false;
  bool tradeArmed_ = false;
  bool traded_ = false;
  std::uint32_t refreshTime_ = 0;
  std::string title_;
  int rate_ = 0;
  bool tradePossible_ = false;
  bool closeAfterTrade_ = false;
  ExchangeChoices choices_;
};

}  // namespace

// Source and target share their rows, so the row is found first and the column decides between
// them: (300, 220) lies in the third row and the target column and gives 4 + 2 = 6. The preset
// column lies to the left of both, so a point there falls through the first loop.
int HitTestExchangeChoice(Point relative) {
  for (int i = 0; i < 4; ++i) {
    if (!kResourceRows[static_cast<std::size_t>(i)].Holds(relative.y)) continue;
    if (kSourceColumn.Holds(relative.x)) return i;
    if (kTargetColumn.Holds(relative.x)) return 4 + i;
  }
  if (kPresetColumn.Holds(relative.x)) {
    for (int j = 0; j < 6; ++j) {
      if (kPresetRows[static_cast<std::size_t>(j)].Holds(relative.y)) return 8 + j;
    }
  }
  return -1;
}

// Cuts the chosen amount first to the stock and then to the room under the target's cap. With 500
// chosen, 450 in stock and a rate of 50, 225 would arrive; if the target has room for only 100,
// the amount drops to 100 * 100 / 50 = 200. Incomplete choices or a rate of 0 or less give 0,
// which also keeps the division below from dividing by zero.
int GetExchangeAmount(const ExchangeChoices& choices, int rate) {
  if (!choices.IsComplete() || rate <= 0) return 0;
  const PlayerId player = GetLocalPlayer();
  const ResourceAmounts& stock = GetSideSlot(player).stock;
  const ResourceAmounts& caps = GetSideResourceCaps(player);
  const Resource source = ResourceAt(choices.source);
  const Resource target = ResourceAt(choices.target);
  int amount = std::min<int>(choices.amount, stock[source]);
  const int received = amount * rate / 100;
  // Rounding down keeps the result within the cap: room for 100 at a rate of 70 gives 142, which
  // brings 99.
  if (stock[target] + received > caps[target]) amount = (caps[target] - stock[target]) * 100 / rate;
  // A stock above its cap leaves no room at all, and a trade never runs backwards.
  return std::max(amount, 0);
}

// Every check comes before the first message, so a refused trade never spends without gaining. The
// target's cap is not looked at here; the panel passes an amount that GetExchangeAmount has
// already cut to fit.
bool SendResourceExchange(PlayerId player, int source, int target, int amount, int rate) {
  if (source < 0 || source > 3 || target < 0 || target > 3 || amount < 0) return false;
  const Resource given = ResourceAt(source);
  if (GetSideSlot(player).stock[given] < amount) return false;
  SpendResourcesMessage spend{.side = player};
  spend.amounts[given] = ToResourceAmount(amount);
  SendGameMessage(spend);
  GainResourcesMessage gain{.side = player};
  gain.amounts[ResourceAt(target)] = ToResourceAmount(amount * rate / 100);
  SendGameMessage(gain);
  return true;
}

void ResetRememberedExchangeChoices() { remembered = {}; }

// The title serves twice, as the heading and as the text that is clicked to trade.
GamePanelPtr CreateSpellTargetPanel(std::string_view title, int ratePercent, bool closeAfterTrade) {
  return std::make_unique<ResourceExchangePanel>(title, ratePercent, closeAfterTrade);
}

}  // namespace kv
