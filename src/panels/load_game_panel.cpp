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
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "display/pixel_format.h"
#include "panels/menu_panels.h"
#include "panels/panel_parts.h"
#include "scenario/saved_games/saved_game.h"

namespace kv {
namespace {

constexpr Size kPanelSize{400, 431};
constexpr PanelPlaces kPlaces{{1025, 350}, {825, 195}, {625, 95}, {381, 12}};
constexpr FourCc kBackgroundSprite = "EMDL"_cc;
constexpr Point kCloseButton{182, 369};
constexpr SurfaceId kThumbnailSurface{126};
constexpr SurfaceId kLoadingPicture{486};
constexpr Point kThumbnailAt{75, 73};
constexpr TextId kLoadText{306};
constexpr Point kTitleAt{193, 25};
constexpr int kTextCentre = 196;
constexpr int kLabelY = 329;
constexpr int kDescriptionY = 261;
constexpr int kDateY = 281;

bool IsPaused() { return GetGameSpeed() == GameSpeed::kPaused; }

void LoadSavedGameFromPanel() {
  CloseGamePanel();
  if (Component<DisplaySystem>::Exists()) TheDisplay().RunScreenTransition(6, true);
  SetBattleRunning(false);
  SetBattleInputEnabled(false);
  if (Component<DisplaySystem>::Exists()) {
    TheDisplay().SetDisplayBlank(true);
    TheDisplay().ShowBlankScreenPicture(kLoadingPicture);
  }
  // The load replaces the battle that this click came from.
  RunAtSafePoint([] { (void)LoadGameFromFile(LoadOrigin::kRunningBattle); });
}

class LoadGamePanel final : public GamePanel {
 public:
  LoadGamePanel() : GamePanel(GamePanelKind::kLoadGame, kPanelSize), close_(kCloseButton) {
    if (!IsPaused()) TogglePause(false);
    background_ = FindPanelSprite(kBackgroundSprite);
    closeSprite_ = FindPanelSprite(kCloseButtonSprite);
    // A header that cannot be read shows as an empty one.
    header_ = ReadSavedGameHeader();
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

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, event.position);
    const Point relative = event.position - Area().TopLeft();
    if (close_.FollowPointer(relative)) Invalidate();
    if (close_.Contains(relative)) return false;
    const bool over = IsOnLoadButton(event.position);
    if (over != overLoad_) {
      overLoad_ = over;
      Invalidate();
    }
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (close_.Contains(event.position - Area().TopLeft())) {
      close_.PressOnButton();
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    close_.PressElsewhere();
    if (IsOnLoadButton(event.position)) RefreshCommandsUnderPanel();
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (close_.Release(event.position - Area().TopLeft())) {
      CloseGamePanel();
      return true;
    }
    if (IsOnLoadButton(event.position)) {
      LoadSavedGameFromPanel();
      return true;
    }
    if (Area().Contains(event.position)) return true;
    Invalidate();
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    if (event.Key() != InterfaceKeyCode::kEscape) return false;
    CloseGamePanel();
    return true;
  }

  bool UpdateCursor(const InterfaceEvent& event) override {
    if (!Area().Contains(event.position)) return false;
    const bool active =
        close_.Contains(event.position - Area().TopLeft()) || IsOnLoadButton(event.position);
    SetPanelCursor(active ? cursor::kOverControl : cursor::kMenu);
    return true;
  }

  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    close_.Draw(closeSprite_, corner, area);
    DisplaySystem& display = TheDisplay();
    const ScopedDrawClip scope(display, area);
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

 private:
  bool IsOnLoadButton(Point pointer) const {
    const Point p = pointer - Area().TopLeft();
    return p.x > 131 && p.x < 261 && p.y > 317 && p.y < 352;
  }

  void CopyThumbnail() const {
    if (!Component<DisplaySystem>::Exists()) return;
    DisplaySystem& display = TheDisplay();
    if (!display.EnsureSurfaceLoaded(kThumbnailSurface)) return;
    const SurfaceLock lock(display, kThumbnailSurface);
    if (!lock) return;
    const PixelView pixels = lock.Pixels();
    const Size size = SavedGameHeader::kThumbnailSize;
    const bool convert = display.IsDisplay555();
    for (int y = 0; y < std::min(size.height, pixels.Bounds().height); ++y) {
      const std::span<Pixel> row = pixels.Row(y);
      for (int x = 0; x < std::min(size.width, pixels.Bounds().width); ++x) {
        const Pixel pixel = header_->thumbnail[static_cast<std::size_t>(y) * size.width + x];
        row[x] = convert ? Convert565To555(pixel) : pixel;
      }
    }
  }

  PanelCloseButton close_;
  SpriteIndex background_ = kNoSprite;
  SpriteIndex closeSprite_ = kNoSprite;
  std::unique_ptr<SavedGameHeader> header_;
  bool overLoad_ = false;
};

}  // namespace

GamePanelPtr CreateLoadGamePanel() { return std::make_unique<LoadGamePanel>(); }

}  // namespace kv
