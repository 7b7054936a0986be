// Throwing the battle away for the hero's saved game: its picture, its words and a load button.

#include <algorithm>
#include <memory>

#include "battle/battle_screen.h"
#include "battle/pause.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/safe_point.h"
#include "core/system/process_state.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/pixel_format.h"
#include "panels/framed_panel.h"
#include "panels/menu_panels.h"
#include "panels/panel_parts.h"
#include "scenario/saved_games/saved_game.h"

namespace kv {
namespace {

constexpr Size kPanelSize{400, 431};
constexpr PanelPlaces kPlaces{{1025, 350}, {825, 195}, {625, 95}, {381, 12}};
constexpr FourCc kBackgroundSprite = "EMDL"_cc;
constexpr Point kCloseButton{182, 369};
// Filled by CopyThumbnail, drawn by DrawContents and released in OnClosed.
constexpr SurfaceId kThumbnailSurface{126};
constexpr SurfaceId kLoadingPicture{486};
constexpr Point kThumbnailAt{75, 73};
constexpr TextId kLoadText{306};
constexpr Point kTitleAt{193, 25};
constexpr int kTextCentre = 196;
constexpr int kLabelY = 329;
constexpr int kDescriptionY = 261;
constexpr int kDateY = 281;
// Hit strictly inside its edges.
constexpr Rect kLoadButton = Rect::FromEdges(131, 317, 261, 352);
constexpr int kTransitionSteps = 6;

// Leaves the battle in steps: the panel closes and the transition runs while there is still a
// battle picture, then the battle and its input stop, and the loading picture stands in until the
// load runs. The deferred call captures nothing, so it does not depend on the panel still existing
// by then.
void LoadSavedGameFromPanel() {
  CloseGamePanel();
  if (Component<DisplaySystem>::Exists()) TheDisplay().RunScreenTransition(kTransitionSteps, true);
  SetBattleRunning(false);
  SetBattleInputEnabled(false);
  if (Component<DisplaySystem>::Exists()) {
    TheDisplay().SetDisplayBlank(true);
    TheDisplay().ShowBlankScreenPicture(kLoadingPicture);
  }
  // The load replaces the battle that this click came from.
  RunAtSafePoint([] { (void)LoadGameFromFile(LoadOrigin::kRunningBattle); });
}

class LoadGamePanel final : public FramedPanel {
 public:
  LoadGamePanel()
      : FramedPanel(GamePanelKind::kLoadGame, kPanelSize, kBackgroundSprite, kCloseButton) {
    // The pause call is a toggle, so without the test a game already paused would start running
    // behind the panel.
    if (!IsPaused()) TogglePause(false);
    // A header that cannot be read shows as an empty one.
    header_ = ReadSavedGameHeader();
    // From here on the header is never null, which CopyThumbnail and DrawContents rely on. It has
    // to be settled before the thumbnail is copied out of it.
    if (!header_) header_ = std::make_unique<SavedGameHeader>();
    CopyThumbnail();
    MoveTo(PlaceForScreen(kPlaces));
    Invalidate();
  }

  // Closing always toggles the pause, as opening it may not have: a game that was paused before
  // runs afterwards.
  void OnClosed() override {
    TogglePause(false);
    if (Component<DisplaySystem>::Exists()) TheDisplay().ReleaseDisplaySurface(kThumbnailSurface);
  }

 private:
  bool IsActiveAt(Point pointer) const override { return HitTestLoadGameButton(pointer); }

  // Redraws when the pointer crosses the button's edge, not on each move.
  void FollowPointer(Point pointer) override {
    const bool over = HitTestLoadGameButton(pointer);
    if (over == overLoad_) return;
    overLoad_ = over;
    Invalidate();
  }

  bool ReleaseAt(const InterfaceEvent& event) override {
    if (!HitTestLoadGameButton(event.position)) return false;
    // This closes the panel, so nothing after it touches a member.
    LoadSavedGameFromPanel();
    return true;
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    const std::string load = GetGameString(kLoadText);
    display.DrawTextCentred(panel_font::kHeading, corner + kTitleAt, load);
    display.DrawTextCentred(overLoad_ ? panel_font::kLitLabel : panel_font::kLabel,
                            corner + Point{kTextCentre, kLabelY}, load);
    display.DrawTextCentred(panel_font::kSmall, corner + Point{kTextCentre, kDescriptionY},
                            header_->description.View());
    display.DrawTextCentred(panel_font::kSmall, corner + Point{kTextCentre, kDateY},
                            header_->date.View());
    display.BlitSurfaceKeyed(kThumbnailSurface, Rect::At({}, SavedGameHeader::kThumbnailSize),
                             kScreen, corner + kThumbnailAt);
  }

  // Works in panel coordinates. Both edges are left out: across, 131 misses, 132 and 260 hit, and
  // 261 misses again.
  bool HitTestLoadGameButton(Point pointer) const {
    const Point p = Relative(pointer);
    return p.x > kLoadButton.x && p.x < kLoadButton.Right() && p.y > kLoadButton.y &&
           p.y < kLoadButton.Bottom();
  }

  // Copies the saved picture into the surface that DrawContents blits. Without a display, a loaded
  // surface or a lock it gives up quietly, and the panel still works.
  void CopyThumbnail() const {
    if (!Component<DisplaySystem>::Exists()) return;
    DisplaySystem& display = TheDisplay();
    if (!display.EnsureSurfaceLoaded(kThumbnailSurface)) return;
    const SurfaceLock lock(display, kThumbnailSurface);
    if (!lock) return;
    // The pixels may be used only while the lock is held, which is until the function returns.
    const PixelView pixels = lock.Pixels();
    const Size size = SavedGameHeader::kThumbnailSize;
    // The header stores its pixels as 565. A 555 display has one bit less for green, so each pixel
    // is converted on the way.
    const bool convert = display.IsDisplay555();
    // Stops at the smaller of picture and surface, so neither is overrun if their sizes differ.
    for (int y = 0; y < std::min(size.height, pixels.Bounds().height); ++y) {
      const std::span<Pixel> row = pixels.Row(y);
      for (int x = 0; x < std::min(size.width, pixels.Bounds().width); ++x) {
        // Rows in the header follow each other without gaps, so the step is the thumbnail's own
        // width, whatever the width of the surface.
        const Pixel pixel = header_->thumbnail[static_cast<std::size_t>(y) * size.width + x];
        row[x] = convert ? Convert565To555(pixel) : pixel;
      }
    }
  }

  std::unique_ptr<SavedGameHeader> header_;
  bool overLoad_ = false;
};

}  // namespace

GamePanelPtr CreateLoadGamePanel() { return std::make_unique<LoadGamePanel>(); }

}  // namespace kv
