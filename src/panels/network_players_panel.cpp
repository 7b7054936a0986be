// The list of the players in a network game, with how well each is reached. No figure is
// measured: every row shows the same steady values, which say that the game is in touch.

#include <string>

#include "battle/battle_state.h"
#include "battle/panel/help_level.h"
#include "battleview/map_view.h"
#include "core/text/format.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/interface/key_code.h"
#include "frontend/help.h"
#include "net/session/net_session.h"
#include "panels/game_panel.h"
#include "panels/menu_panels.h"
#include "panels/panel_parts.h"

namespace kv {
namespace {

// The height grows with the list: four players give 25 * 4 + 45 = 145 pixels.
constexpr int kPanelWidth = 400;
constexpr int kRowHeight = 25;
constexpr int kFrameHeight = 45;
// The panel is centred as if it were 170 high, the height for five players. A shorter list
// therefore starts at the same top edge, and a longer one reaches further down.
constexpr int kCentringHeight = 170;
constexpr TextId kDeliveryHeading{405};
constexpr TextId kRoundTripHeading{406};
constexpr FourCc kColourMarker = "ESHD"_cc;
constexpr CursorId kPanelCursor{2};

// Offsets from the panel's left edge. The bar starts at 320 and is at most 65 long, so it ends by
// 385, inside the width of 400.
constexpr int kNameRight = 120;
constexpr int kMarkerLeft = 126;
constexpr int kDeliveryCentre = 200;
constexpr int kRoundTripCentre = 280;
constexpr int kBarLeft = 320;
constexpr int kBarHeight = 14;
constexpr int kFirstRowTop = 35;

constexpr Rgb kShade{0, 0, 0};
constexpr Rgb kInnerRim{128, 0, 0};

// What every row shows.
constexpr double kDeliveryPercent = 100.0;
// A delay of 1000 falls on the second of the delay steps below, so it costs the bar 25 of its 65
// pixels.
constexpr int kRoundTripMs = 1000;

constexpr int PanelHeight(int players) { return kRowHeight * players + kFrameHeight; }

}  // namespace

// The bar is 65 pixels long for a perfect line, and shorter for losses and for delay.
int QualityBarLength(int percent, int roundTripMs) {
  int length = 65;
  // The limits rise and the first match ends the search, so at most one cut applies. A value of 93
  // passes 90 and 92, stops at 94 and costs 20; 100 matches nothing and costs nothing.
  constexpr std::array<std::pair<int, int>, 6> kLossSteps{
      {{90, 30}, {92, 25}, {94, 20}, {96, 15}, {98, 10}, {99, 5}}};
  for (const auto& [atMost, cut] : kLossSteps) {
    if (percent <= atMost) {
      length -= cut;
      break;
    }
  }
  // Here the limits fall, again with the first match taken: 700 ms stops at 600 and costs 15. In
  // ascending order every long delay would stop at the smallest cut.
  constexpr std::array<std::pair<int, int>, 6> kDelaySteps{
      {{1200, 30}, {1000, 25}, {800, 20}, {600, 15}, {400, 10}, {200, 5}}};
  for (const auto& [from, cut] : kDelaySteps) {
    if (roundTripMs >= from) {
      length -= cut;
      break;
    }
  }
  // Both largest cuts together leave 65 - 30 - 30 = 5, so the bar never vanishes.
  return length;
}

// From green through yellow and orange to a dark red.
Rgb QualityBarColour(int length) {
  // The thresholds must stay in falling order, since the first one that the length reaches
  // decides. They go down by fives, as the lengths do: 40 gives {255, 200, 0}.
  constexpr std::array<std::pair<int, Rgb>, 13> kColours{{
      {65, {0, 255, 0}},
      {60, {100, 255, 0}},
      {55, {150, 255, 0}},
      {50, {200, 255, 0}},
      {45, {255, 255, 0}},
      {40, {255, 200, 0}},
      {35, {255, 150, 0}},
      {30, {255, 100, 0}},
      {25, {255, 50, 0}},
      {20, {255, 0, 0}},
      {15, {200, 0, 0}},
      {10, {150, 0, 0}},
      {5, {100, 0, 0}},
  }};
  for (const auto& [from, colour] : kColours) {
    if (length >= from) return colour;
  }
  // Reached only by a length under 5, which QualityBarLength does not return.
  return kShade;
}

namespace {

// Keeps the number of players that its size was made for, so that Draw can notice when someone
// joins or leaves.
class NetworkStatusPanel final : public GamePanel {
 public:
  // The base is built before players_, so the count is asked for twice rather than read from the
  // member.
  NetworkStatusPanel()
      : GamePanel(GamePanelKind::kNetworkPlayers,
                  {kPanelWidth, PanelHeight(TheNetSession().GetPlayerCount())}),
        players_(TheNetSession().GetPlayerCount()) {
    if (HasMapView()) {
      const MapView& view = TheMapView();
      MoveTo({(view.GetViewWidthPixels() - kPanelWidth) / 2,
              (view.GetViewHeightPixels() - kCentringHeight) / 2});
    }
  }

  bool OnMouseMove(const InterfaceEvent&) override {
    ClearHelpAnywhere();
    return false;
  }
  // The timer clears the help as well as the mouse, so a box does not stay up while the pointer
  // rests.
  bool OnTimer(const InterfaceEvent&) override {
    ClearHelpAnywhere();
    return false;
  }
  // A whole click anywhere closes the panel, and reaches nothing underneath.
  bool OnButtonDown(const InterfaceEvent&) override {
    // While a rubber band is being dragged, the press is passed on and does not arm the panel.
    if (IsPanelInputHeld()) return false;
    armed_ = true;
    return true;
  }
  bool OnButtonUp(const InterfaceEvent&) override {
    // Only a release whose press was taken here closes the panel. The release of a press made
    // before it opened finds armed_ false and leaves it open.
    if (armed_) {
      armed_ = false;
      CloseGamePanel();
      return true;
    }
    return !IsPanelInputHeld();
  }
  bool OnKey(const InterfaceEvent& event) override {
    // Escape closes; every other key is swallowed too, as the result is true either way.
    if (event.Key() == InterfaceKeyCode::kEscape) CloseGamePanel();
    return true;
  }
  bool UpdateCursor(const InterfaceEvent&) override {
    SetPanelCursor(kPanelCursor);
    return true;
  }

  void Draw(Rect clip) override;

 private:
  static void ClearHelpAnywhere() {
    if (GetHelpLevel() >= HelpLevel::kFull) ShowObjectHelp(nullptr);
  }
  void DrawRow(DisplaySystem& display, int position, Point corner);

  int players_;
  bool armed_ = false;
};

void NetworkStatusPanel::Draw(Rect clip) {
  // The size is put right before the area is worked out, so that a changed list is drawn at its
  // new height.
  if (const int players = TheNetSession().GetPlayerCount(); players != players_) {
    players_ = players;
    Resize({kPanelWidth, PanelHeight(players)});
    Invalidate();
  }
  const Rect area = PanelDrawArea(*this, clip);
  if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const ScopedDrawClip scope(display, area);
  const Rect panel = Area();
  const Point corner = panel.TopLeft();

  // DrawBlendedHLine takes no colour of its own, so the shade has to be set first. Only the
  // requested area is shaded, line by line, and the end of a line is inclusive, hence the - 1.
  display.SetDrawColourRgb(kShade);
  for (int y = area.y; y < area.y + area.height; ++y) {
    display.DrawBlendedHLine(kScreen, {area.x, y}, area.x + area.width - 1);
  }
  // The outlines are given for the whole panel; the clip set above keeps them to the requested
  // part.
  display.DrawRectOutline(kScreen, panel);
  display.DrawRectOutlineRgb(kScreen, {panel.x + 1, panel.y + 1, panel.width - 2, panel.height - 2},
                             kInnerRim);

  display.DrawTextCentred(panel_font::kLabel, corner + Point{kDeliveryCentre, 5},
                          GetGameString(kDeliveryHeading));
  display.DrawTextCentred(panel_font::kLabel, corner + Point{kRoundTripCentre, 5},
                          GetGameString(kRoundTripHeading));
  for (int position = 0; position < players_; ++position) DrawRow(display, position, corner);
}

void NetworkStatusPanel::DrawRow(DisplaySystem& display, int position, Point corner) {
  const NetSession& session = TheNetSession();
  // Rows count from 0: position 2 starts at 35 + 25 * 2 = 85.
  const int top = kFirstRowTop + kRowHeight * position;
  display.DrawTextRight(panel_font::kSmall, corner + Point{kNameRight, top + 2},
                        session.GetPlayerName(position));
  // A position may have no side that is a player. Its row then goes without a marker, and no side
  // slot is looked up for it.
  const PlayerId side = session.GetSideAtPosition(position);
  if (IsPlayer(side)) {
    DrawPanelSprite(FindPanelSprite(kColourMarker), corner + Point{kMarkerLeft, top - 2},
                    display.GetDrawClipRect(), 0, GetSideSlot(side).colour);
  }
  display.DrawTextCentred(panel_font::kLabel, corner + Point{kDeliveryCentre, top},
                          Format("%3.2f %%", kDeliveryPercent));
  display.DrawTextCentred(panel_font::kLabel, corner + Point{kRoundTripCentre, top},
                          Format("%d ms", kRoundTripMs));
  // With the fixed values this is 65 - 25 = 40 pixels, as no loss step matches 100.
  const int length = QualityBarLength(static_cast<int>(kDeliveryPercent), kRoundTripMs);
  display.FillRectRgb(kScreen, {corner.x + kBarLeft, corner.y + top + 3, length, kBarHeight},
                      QualityBarColour(length));
}

}  // namespace

GamePanelPtr CreateNetworkStatsPanel() { return std::make_unique<NetworkStatusPanel>(); }

}  // namespace kv
