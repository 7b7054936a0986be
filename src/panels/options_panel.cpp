// The options that can be changed in a battle: scrolling, sound, music, gamma and help.

#include <array>
#include <optional>

#include "audio/music.h"
#include "audio/world_sounds.h"
#include "battle/panel/help_level.h"
#include "battle/pause.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "core/text/language.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "frontend/main_menu.h"
#include "panels/framed_panel.h"
#include "panels/menu_panels.h"
#include "panels/panel_parts.h"

namespace kv {
namespace {

constexpr Size kPanelSize{450, 431};
constexpr PanelPlaces kPlaces{{950, 350}, {750, 195}, {550, 95}, {175, 12}};
constexpr FourCc kBackgroundSprite = "EMDO"_cc;
constexpr Point kCloseButton{203, 369};
constexpr int kTextCentre = 217;
constexpr Size kButtonSize{60, 17};
// Buttons 0 to 19 are four rows of five, and 20 to 22 the three of the help row. Labels, hit test
// and settings all go by this numbering.
constexpr int kButtonCount = 23;
constexpr std::size_t kLabelLength = 9;
constexpr Rgb kMarkerRed{255, 0, 0};
constexpr Point kLabelOffset{29, 2};  // Of a label's middle from its button's corner.
constexpr Size kInnerMarker{59, 15};
constexpr Size kOuterMarker{61, 17};

// The columns are 61 apart and a button is 60 wide, so neighbours never overlap.
constexpr std::array kColumns{67, 128, 189, 250, 311};
// The order is fixed: the values index kRowTops and equal a button's number divided by five.
enum class OptionRow { kScroll, kVolume, kMusic, kGamma, kHelp };
constexpr std::array kRowTops{92, 154, 212, 273, 335};
// The five volume buttons stand for 0, 30, 60, 90 and 120.
constexpr int kVolumeStep = 30;

struct Caption {
  TextId text;
  int y;
};
constexpr Caption kTitle{TextId{339}, 25};
constexpr std::array kCaptions{Caption{TextId{340}, 70}, Caption{TextId{341}, 132},
                               Caption{TextId{342}, 190}, Caption{TextId{343}, 251},
                               Caption{TextId{345}, 313}};
constexpr TextId kNoGammaCaption{344};

constexpr std::array<int, 5> kRateLabels{328, 329, 330, 331, 332};
constexpr std::array<int, 5> kLevelLabels{333, 334, 330, 335, 336};
constexpr std::array<int, 3> kHelpLabels{294, 337, 338};

// Filled by InitOptionsPanelStrings; a panel drawn before that shows empty labels.
std::array<std::string, kButtonCount> optionsPanelLabels;

// Button 13 is in row 13 / 5 = 2, the music, at step 13 % 5 = 3. Button 21 is in the help row at
// step 1.
OptionRow RowOf(int button) { return static_cast<OptionRow>(std::min(button / 5, 4)); }
int StepOf(int button) { return button < 20 ? button % 5 : button - 20; }

// The help row starts one column in, which centres its three buttons under the rows of five:
// button 20 stands at x 128.
Point ButtonCorner(int button) {
  const int column = button < 20 ? button % 5 : button - 20 + 1;
  return {kColumns[column], kRowTops[static_cast<int>(RowOf(button))]};
}

bool IsGammaControlAvailable() { return Component<DisplaySystem>::Exists(); }

// While a pause has silenced the battle, the volume that it will give back is the one shown.
int ShownVolume() { return GetVolumeKeptByPause().value_or(TheOptions().overallVolume); }

// The reverse of SetOption: from the stored value to the button that is to be marked. The result
// is not checked here, so a stored value out of range gives a button of another row or none;
// DrawContents sorts that out.
int SelectedButton(OptionRow row) {
  const GameOptions& options = TheOptions();
  switch (row) {
    case OptionRow::kScroll: return options.scrollRate - 1;
    case OptionRow::kVolume: {
      // The volume need not be one that a button sets, so it is matched by bands: 45 lies from 31
      // to 60 and marks button 7. The values of the buttons themselves close their bands, so 30
      // marks 6 and 60 marks 7.
      const int volume = ShownVolume();
      if (volume == 0) return 5;
      if (volume < 31) return 6;
      if (volume < 61) return 7;
      return volume < 91 ? 8 : 9;
    }
    case OptionRow::kMusic: return options.musicVolume + 10;
    case OptionRow::kGamma: return options.gammaCorrection + 15;
    case OptionRow::kHelp: return static_cast<int>(GetHelpLevel()) + 20;
  }
  return -1;
}

// Stores the choice and puts it into effect at once. Nothing is written to the registry until the
// panel is left.
void SetOption(int button) {
  GameOptions& options = TheOptions();
  const int step = StepOf(button);
  switch (RowOf(button)) {
    // Scroll rates count from 1, the steps from 0.
    case OptionRow::kScroll: options.scrollRate = static_cast<std::int16_t>(step + 1); break;
    case OptionRow::kVolume: {
      const auto volume = static_cast<std::int16_t>(step * kVolumeStep);
      // During a pause that keeps a volume, only the kept value changes. overallVolume and the
      // volume table stay as they are, so the battle remains silent until the pause gives the new
      // volume back.
      if (GetVolumeKeptByPause()) {
        SetVolumeKeptByPause(volume);
        break;
      }
      options.overallVolume = volume;
      // Comes after the option is stored, so that the table is built with the new volume in place.
      BuildVolumeTable();
      UpdateTerrainAmbient(true);
      break;
    }
    case OptionRow::kMusic:
      options.musicVolume = static_cast<std::int16_t>(step);
      SetMusicVolume(step);
      break;
    case OptionRow::kGamma:
      options.gammaCorrection = static_cast<std::int16_t>(step);
      // The choice is kept even when there is no display to apply it to.
      if (Component<DisplaySystem>::Exists()) {
        TheDisplay().SetDisplayGamma(GammaLevels::ForOption(step));
      }
      break;
    case OptionRow::kHelp:
      options.helpLevel = static_cast<std::int16_t>(step);
      SetHelpLevel(static_cast<HelpLevel>(step));
      break;
  }
}

// Stored with the volume that the battle has when it runs, not the silence of a pause.
void SaveOptionsAsPlayed() {
  ApplySoundtrackChoice(false);
  GameOptions& options = TheOptions();
  // The shown volume stands in overallVolume only while the options are written. Without putting
  // the old value back, saving during a pause would end its silence in the options.
  const std::int16_t now = options.overallVolume;
  options.overallVolume = static_cast<std::int16_t>(ShownVolume());
  SaveOptionsToRegistry();
  options.overallVolume = now;
}

// Supplies the contents and the button rules to FramedPanel. The settings themselves live in the
// game options, so the panel holds nothing but the lit button and its fonts.
class GameOptionsPanel final : public FramedPanel {
 public:
  GameOptionsPanel()
      : FramedPanel(GamePanelKind::kTributeOrOptions, kPanelSize, kBackgroundSprite, kCloseButton) {
    MoveTo(PlaceForScreen(kPlaces));
    // Other languages write every label in the small font, under the pointer or not.
    if (GetLanguageId() != LanguageId::kEnglish) labelFont_ = litLabelFont_ = panel_font::kSmall;
  }

  void OnClosed() override {
    if (HasMapView()) TheMapView().InvalidateEventNotice();
  }

 private:
  bool IsActiveAt(Point pointer) const override {
    return HitTestOptionsButton(pointer).has_value();
  }

  void FollowPointer(Point pointer) override {
    const std::optional<int> button = HitTestOptionsButton(pointer);
    // Redraws only when the pointer enters or leaves a button, not on each move within one.
    if (button == hovered_) return;
    hovered_ = button;
    Invalidate();
  }

  bool ReleaseAt(const InterfaceEvent& event) override {
    const std::optional<int> button = HitTestOptionsButton(event.position);
    if (!button) return false;
    // The option changes on the release, whichever button the pointer is over by then.
    SetOption(*button);
    Invalidate();
    return true;
  }

  // Back to the menu, with the options kept.
  void Leave() override {
    // The options panel is closed before the menu is opened in the view. Nothing after the close
    // uses a member of this panel.
    CloseGamePanel();
    if (GamePanelPtr menu = CreateGameMenuPanel(); menu && HasMapView()) {
      TheMapView().OpenMapViewPanel(std::move(menu));
    }
    SaveOptionsAsPlayed();
    if (HasMapView()) TheMapView().InvalidateEventNotice();
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    display.DrawTextCentred(panel_font::kHeading, corner + Point{kTextCentre, kTitle.y},
                            GetGameString(kTitle.text));
    for (const Caption& caption : kCaptions) {
      // The gamma caption is known by its text number, which must match the one in kCaptions.
      const bool gamma = caption.text == TextId{343};
      const TextId text = gamma && !IsGammaControlAvailable() ? kNoGammaCaption : caption.text;
      display.DrawTextCentred(panel_font::kBody, corner + Point{kTextCentre, caption.y},
                              GetGameString(text));
    }
    for (int b = 0; b < kButtonCount; ++b) {
      const FontId font = hovered_ == b ? litLabelFont_ : labelFont_;
      display.DrawTextCentred(font, corner + ButtonCorner(b) + kLabelOffset, optionsPanelLabels[b]);
    }
    for (const OptionRow row : {OptionRow::kScroll, OptionRow::kVolume, OptionRow::kMusic,
                                OptionRow::kGamma, OptionRow::kHelp}) {
      const int selected = SelectedButton(row);
      // Leaves a row unmarked when its stored value is out of range. A music volume of 7 would
      // give button 17, which belongs to the gamma row, and is skipped here.
      if (selected < 0 || selected >= kButtonCount || RowOf(selected) != row) continue;
      const Point at = corner + ButtonCorner(selected);
      // Two outlines, the outer one pixel further out on every side, make one frame two pixels
      // thick.
      display.DrawRectOutlineRgb(kScreen, Rect::At(at, kInnerMarker), kMarkerRed);
      display.DrawRectOutlineRgb(kScreen, Rect::At(at - Point{1, 1}, kOuterMarker), kMarkerRed);
    }
  }

  std::optional<int> HitTestOptionsButton(Point pointer) const {
    const Point p = Relative(pointer);
    for (int b = 0; b < kButtonCount; ++b) {
      const Point at = ButtonCorner(b);
      // The comparisons are strict, so the border does not count: the first column answers from x
      // 68 to 126.
      if (p.x > at.x && p.x < at.x + kButtonSize.width && p.y > at.y &&
          p.y < at.y + kButtonSize.height) {
        return b;
      }
    }
    return std::nullopt;
  }

  std::optional<int> hovered_;
  FontId labelFont_ = panel_font::kLabel;
  FontId litLabelFont_ = panel_font::kLitLabel;
};

std::string Label(int text) { return GetGameString(TextId{text}, kLabelLength); }

}  // namespace

// Must run before the panel is drawn. The volume and music rows share their labels, and whether
// gamma shows 1 to 5 or dashes is settled by the display's presence at the time of this call.
void InitOptionsPanelStrings() {
  for (int i = 0; i < 5; ++i) {
    optionsPanelLabels[i] = Label(kRateLabels[i]);
    optionsPanelLabels[5 + i] = Label(kLevelLabels[i]);
    optionsPanelLabels[10 + i] = Label(kLevelLabels[i]);
    optionsPanelLabels[15 + i] = IsGammaControlAvailable() ? std::to_string(i + 1) : "-";
  }
  for (int i = 0; i < 3; ++i) optionsPanelLabels[20 + i] = Label(kHelpLabels[i]);
}

GamePanelPtr CreateGameOptionsPanel() { return std::make_unique<GameOptionsPanel>(); }

}  // namespace kv
