// A picture over the middle of the view: the wait for the other machines, and the end of a battle.

#include "panels/picture_panel.h"

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/text/game_text.h"
#include "display/cursors.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "panels/panel_parts.h"
#include "platform/platform.h"
#include "scenario/victory.h"

namespace kv {
namespace {

// Centres the first kind of picture, whatever size it is given.
constexpr Size kWaitingBox{330, 160};
constexpr Size kSpritePictureDefault{360, 450};
constexpr int kEndWaitMs = 1000;
// In a contest against the clock a lost side does not wait for the last seconds of it.
constexpr int kDefeatBeforeTheEndMs = 20000;

// Where the words stand over each end picture, relative to it.
struct EndWords {
  FourCc picture;
  TextId heading;
  Point headingAt;
  Point firstLineAt;
};
constexpr TextId kFirstLine{730};
constexpr TextId kSecondLine{731};
constexpr int kLineStep = 16;
// The second line stands 16 below the first: for a victory at y 400 and 416.
constexpr std::array kEndWords{
    EndWords{kVictoryPicture, TextId{728}, {168, 351}, {168, 400}},
    EndWords{kDefeatPicture, TextId{729}, {168, 262}, {168, 311}},
};

Point CentredInView(Size size) {
  // Without a view there is nothing to centre in, and the corner is 0, 0.
  if (!HasMapView()) return {};
  const MapView& view = TheMapView();
  return {(view.GetViewWidthPixels() - size.width) / 2,
          (view.GetViewHeightPixels() - size.height) / 2};
}

// The timed contests end the battle from their end picture without waiting for a click.
bool IsContestAgainstTheClock() {
  const GameType type = GetBattleOptions().gameType;
  return type == GameType::kRazefest || type == GameType::kSlugfest;
}

// Sets the command panel back to what is selected and redraws it.
void HandBackToSelection() {
  if (!HasCommandPanel()) return;
  SetCommandPanelValue(GetSelectionKind());
  RefreshCommandPanel(true);
}

// Holds the battle's input from construction until OnClosed. Click, key, timer and
// ClosePicturePanel all end in Finish, which alone decides what follows the closing.
class PicturePanel : public GamePanel {
 public:
  PicturePanel(FourCc tag, bool locked, Size size)
      : GamePanel(GamePanelKind::kPicture, size), locked_(locked) {
    picture_ = FindPanelSprite(tag ? tag : kWaitingPicture);
    MoveTo(CentredInView(kWaitingBox));
    SetBattleInputMode(BattleInputMode::kHeld);
  }

  void OnClosed() override { SetBattleInputMode(BattleInputMode::kPlaying); }

  bool OnMouseMove(const InterfaceEvent&) override { return false; }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    ClearHelpBoxOver(*this, Area().TopLeft());
    (void)event;
    // A locked panel still takes the press, so it does not reach the map, but does not remember
    // it.
    if (!locked_) pressed_ = true;
    return true;
  }

  bool OnButtonUp(const InterfaceEvent&) override {
    // A release counts only after a press taken here, so the click under way when the picture
    // appears cannot close it.
    if (!pressed_ || locked_) {
      pressed_ = false;
      return !IsPanelInputHeld();
    }
    Finish(true);
    return true;
  }

  bool OnTimer(const InterfaceEvent&) override {
    ClearHelpBoxOver(*this, Area().TopLeft());
    // The lock is not asked: a timed contest ends from a locked picture too. Nothing is handed
    // back to the selection, and there is no wait.
    if (EndsWithoutAClick()) Finish(false, false);
    return false;
  }

  bool OnKey(const InterfaceEvent& event) override {
    if (!locked_ && event.Key() == InterfaceKeyCode::kEscape) Finish(false);
    return true;
  }

  bool UpdateCursor(const InterfaceEvent&) override {
    SetPanelCursor(cursor::kOverControl);
    return true;
  }

  void Draw(Rect clip) override {
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty()) return;
    DrawPanelSprite(picture_, Area().TopLeft(), area);
  }

  SpriteIndex Picture() const { return picture_; }

  // While the contest's clock still runs, only a defeat ends early, and only in its last seconds.
  bool EndsWithoutAClick() const {
    if (picture_ == kNoSprite || !HasMapView() || !IsContestAgainstTheClock()) return false;
    const bool defeat = picture_ == FindPanelSprite(kDefeatPicture);
    const MapView& view = TheMapView();
    // With a limit of 300000 ms, a defeat ends by itself once 280000 have elapsed. A victory stays
    // until the clock has stopped or the player closes it.
    if (view.IsCountdownRunning()) {
      return defeat &&
             view.GetCountdownElapsed() >= view.GetCountdownLimit() - kDefeatBeforeTheEndMs;
    }
    return defeat || picture_ == FindPanelSprite(kVictoryPicture);
  }

  // Closes the panel; an end picture then ends the battle as it says.
  void Finish(bool afterPause, bool handBack = true) {
    // Copied first, so that nothing after the close reads a member of the panel.
    const SpriteIndex picture = picture_;
    if (HasMapView()) TheMapView().CloseMapViewPanel();
    // The test against kNoSprite matters: with both graphics missing, the two sides would be equal
    // and a plain picture would end the battle as a victory.
    const bool victory = picture != kNoSprite && picture == FindPanelSprite(kVictoryPicture);
    const bool defeat = picture != kNoSprite && picture == FindPanelSprite(kDefeatPicture);
    // Any other picture, such as the one for waiting, leaves the battle running.
    if (!victory && !defeat) {
      if (handBack) HandBackToSelection();
      return;
    }
    // Only a click brings this wait, and it comes after the panel has been closed.
    if (afterPause) ThePlatform().Wait(kEndWaitMs);
    if (victory) {
      EndScenarioKeepResults();
    } else {
      EndScenarioAndReset();
    }
  }

 protected:
  void SetPicture(SpriteIndex picture) { picture_ = picture; }

 private:
  SpriteIndex picture_ = kNoSprite;
  bool pressed_ = false;
  bool locked_ = false;
};

// Sized from its picture, with the words of a victory or a defeat over it. The battle goes on
// beneath.
class SpritePicturePanel final : public PicturePanel {
 public:
  SpritePicturePanel(FourCc tag, bool locked) : PicturePanel(tag, locked, kSpritePictureDefault) {
    // The base constructor has already chosen a picture, centred the waiting box and held the
    // input. Each is replaced here: no tag now means the victory picture, the size comes from the
    // graphic, and play goes on.
    SetPicture(FindPanelSprite(tag ? tag : kVictoryPicture));
    // A missing graphic gives a size of 0 by 0.
    const Size size{GetSpriteActionWidth(Picture()), GetSpriteActionHeight(Picture())};
    Resize(size);
    MoveTo(CentredInView(size));
    SetBattleInputMode(BattleInputMode::kPlaying);
  }

  void Draw(Rect clip) override {
    // The picture goes first, or it would cover the words.
    PicturePanel::Draw(clip);
    const Rect area = PanelDrawArea(*this, clip);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    for (const EndWords& words : kEndWords) {
      // Pictures other than the two in the table get no words; a missing graphic must not match a
      // missing entry.
      if (Picture() == kNoSprite || Picture() != FindPanelSprite(words.picture)) continue;
      DisplaySystem& display = TheDisplay();
      const ScopedDrawClip scope(display, area);
      const Point corner = Area().TopLeft();
      display.DrawTextCentred(panel_font::kBanner, corner + words.headingAt,
                              GetGameString(words.heading));
      display.DrawTextCentred(panel_font::kSmall, corner + words.firstLineAt,
                              GetGameString(kFirstLine));
      display.DrawTextCentred(panel_font::kSmall, corner + words.firstLineAt + Point{0, kLineStep},
                              GetGameString(kSecondLine));
    }
  }
};

}  // namespace

GamePanelPtr CreatePicturePanel(FourCc picture, bool locked, Size size) {
  // The panel lives in the map view, so without one there is none to make, and callers get null.
  if (!HasMapView()) return nullptr;
  return std::make_unique<PicturePanel>(picture, locked, size);
}

GamePanelPtr CreateSpritePicturePanel(FourCc picture, bool locked) {
  if (!HasMapView()) return nullptr;
  return std::make_unique<SpritePicturePanel>(picture, locked);
}

void ClosePicturePanel() {
  if (!HasMapView()) return;
  // The cast also finds a SpritePicturePanel, which derives from this class, and gives null for
  // another dialog or none.
  if (auto* picture = dynamic_cast<PicturePanel*>(TheMapView().GetOpenGameDialog())) {
    // Closes even a locked picture, since Finish does not look at the lock, and without the wait
    // that a click brings.
    picture->Finish(false, false);
  }
}

}  // namespace kv
