// A page of the tutorial or of a scenario's story: a picture, up to 399 characters, and a close
// button. The trigger that opened it may wait until it has been read.
#include "panels/tutorial_panel.h"

#include <algorithm>
#include <array>

#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "core/text/language.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_event.h"
#include "net/messages/triggers.h"
#include "net/send.h"
#include "panels/panel_parts.h"
#include "platform/files.h"

namespace kv {
namespace {

constexpr Size kPanelSize{430, 417};
constexpr PanelPlaces kPlaces{{970, 350}, {770, 195}, {570, 90}, {350, 24}};
constexpr FourCc kBackgroundSprite = "EMDQ"_cc;
constexpr Point kCloseButton{79, 345};
constexpr SurfaceId kPictureSurface{463};
constexpr Rect kPictureArea{78, 75, 128, 160};
constexpr std::size_t kLongestText = 399;

// Lines beside the picture are narrow; those below it run the width of the page.
struct PageLayout {
  FontId font;
  int lines;
  int firstBelow;
  std::array<int, 16> tops;
};
constexpr PageLayout kEnglishPage{
    panel_font::kBody, 13, 9, {72, 92, 112, 132, 152, 172, 192, 212, 232, 252, 272, 292, 312}};
constexpr PageLayout kOtherPage{
    FontId{20},
    16,
    11,
    {72, 88, 104, 120, 136, 152, 168, 184, 200, 216, 232, 248, 262, 278, 294, 310}};
constexpr int kBesideX = 217;
constexpr int kBelowX = 70;
constexpr int kBesideWidth = 142;
constexpr int kBelowWidth = 290;

const PageLayout& LayoutForLanguage() {
  return GetLanguageId() == LanguageId::kEnglish ? kEnglishPage : kOtherPage;
}

// The name travels in a message from other machines and ends up in file names, so it must name a
// file in the data folder and nothing else.
bool IsPlainTextName(std::string_view name) {
  if (name.empty() || name.find("..") != std::string_view::npos) return false;
  return std::ranges::none_of(name, [](char c) {
    return c == '\\' || c == '/' || c == ':' || static_cast<unsigned char>(c) < 32;
  });
}

// Trailing blanks and line ends go. A loose file may break its text into lines, which the page
// wraps afresh, so a line end inside it counts as a blank rather than a character of the font.
void TidyText(std::string& text) {
  while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) text.pop_back();
  std::ranges::replace_if(
      text, [](char c) { return static_cast<unsigned char>(c) < 32; }, ' ');
}

// The picture that the surface shows while no tutorial page has named one of its own.
std::string& DefaultPictureFile() {
  static std::string file = [] {
    if (!Component<DisplaySystem>::Exists()) return std::string();
    for (const SurfaceDefinition& surface : TheDisplay().GetGraphicsConfig().surfaces) {
      if (surface.identifier == ToIndex(kPictureSurface))
        return std::string(surface.imageFile.View());
    }
    return std::string();
  }();
  return file;
}

void ShowPagePicture(std::string_view name) {
  if (!Component<DisplaySystem>::Exists()) return;
  DisplaySystem& display = TheDisplay();
  const std::string fallback = DefaultPictureFile();
  if (!name.empty()) display.SetSurfaceImageFile(kPictureSurface, std::string(name) + ".bmp");
  // A page without a picture of its own keeps the usual one rather than an empty frame.
  if ((name.empty() || display.GetSurfaceSize(kPictureSurface) == Size{}) && !fallback.empty()) {
    display.SetSurfaceImageFile(kPictureSurface, fallback);
  }
}

class TutorialTextPanel final : public GamePanel {
 public:
  TutorialTextPanel(std::string text, std::optional<WaitingTriggerAction> waiting)
      : GamePanel(GamePanelKind::kTutorialText, kPanelSize),
        text_(std::move(text)),
        waiting_(waiting),
        close_(kCloseButton),
        background_(FindPanelSprite(kBackgroundSprite)),
        closeSprite_(FindPanelSprite(kCloseButtonSprite)) {
    MoveTo(PlaceForScreen(kPlaces));
  }

  // However it closes, a trigger that waits for the page goes on.
  void OnClosed() override {
    if (waiting_) {
      SendGameMessage(
          TriggerFlagActionMessage{.trigger = waiting_->trigger, .action = waiting_->action});
      waiting_.reset();
    }
    InvalidateCommandPanel();
  }

  bool OnMouseMove(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    GamePanel::OnMouseMove(event);
    if (close_.FollowPointer(Relative(event.position))) Invalidate();
    return false;
  }

  bool OnButtonDown(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (close_.Contains(Relative(event.position))) {
      close_.PressOnButton();
      Invalidate();
      return true;
    }
    if (!Area().Contains(event.position)) return false;
    close_.PressElsewhere();
    return true;
  }

  bool OnButtonUp(const InterfaceEvent& event) override {
    if (IsPanelInputHeld()) return false;
    if (close_.Release(Relative(event.position))) {
      CloseGamePanel();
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
    SetPanelCursor(close_.Contains(Relative(event.position)) ? CursorId{2} : CursorId{4});
    return true;
  }

  void Draw(Rect request) override {
    const Rect area = PanelDrawArea(*this, request);
    if (area.IsEmpty() || !Component<DisplaySystem>::Exists()) return;
    DisplaySystem& display = TheDisplay();
    const ScopedDrawClip scope(display, area);
    const Point corner = Area().TopLeft();
    DrawPanelSprite(background_, corner, area);
    close_.Draw(closeSprite_, corner, area);
    display.BlitSurfaceKeyed(kPictureSurface, Rect::At({}, kPictureArea.Extent()), kScreen,
                             corner + kPictureArea.TopLeft());
    DrawText(display, corner);
    DrawPanelHintCallout(request);
  }

 private:
  Point Relative(Point pointer) const { return pointer - Area().TopLeft(); }

  void DrawText(DisplaySystem& display, Point corner) const {
    const PageLayout& page = LayoutForLanguage();
    std::string_view rest = text_;
    for (int line = 0; line < page.lines && !rest.empty(); ++line) {
      const bool below = line >= page.firstBelow;
      const WrappedLine wrapped =
          WrapTextToWidth(page.font, rest, below ? kBelowWidth : kBesideWidth);
      int x = below ? kBelowX : kBesideX;
      // The first line below the picture stays in the column when it fits there.
      if (line == page.firstBelow &&
          display.MeasureTextWidth(page.font, wrapped.text) <= kBesideWidth)
        x = kBesideX;
      display.DrawTextLeft(page.font, corner + Point{x, page.tops[line]}, wrapped.text);
      if (wrapped.end == 0 || wrapped.end >= rest.size()) break;
      rest.remove_prefix(wrapped.end);
    }
  }

  std::string text_;
  std::optional<WaitingTriggerAction> waiting_;
  PanelCloseButton close_;
  SpriteIndex background_;
  SpriteIndex closeSprite_;
};

}  // namespace

std::string ReadTutorialText(std::string_view name) {
  if (!IsPlainTextName(name)) return {};
  std::string text;
  if (const std::optional<std::string> loose =
          ReadTextFile("Data\\" + std::string(name) + ".txt")) {
    text = loose->substr(0, kLongestText);
  } else if (const std::optional<std::string> cfg =
                 ReadTextFile(LanguageFolder() + "Tutorial.cfg")) {
    const std::string key = "[" + std::string(name) + "_TEXT]";
    text = FindKeyInTextFile(*cfg, key, kLongestText - 1).value_or("");
  }
  TidyText(text);
  return text;
}

GamePanelPtr CreateTutorialPanel(std::string_view name,
                                 std::optional<WaitingTriggerAction> waiting) {
  // A refused name opens the page without its text or picture, so a waiting trigger still goes on.
  ShowPagePicture(IsPlainTextName(name) ? name : std::string_view());
  auto panel = std::make_unique<TutorialTextPanel>(ReadTutorialText(name), waiting);
  InvalidateCommandPanel();
  return panel;
}

}  // namespace kv
