// The hero's fallen veterans, opened from the retinue screen: ten rows, and the one under the
// pointer below them with its rank and the place where it fell.

#include <algorithm>
#include <array>
#include <string>

#include "audio/sound_sets.h"
#include "core/text/format.h"
#include "core/text/language.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "heroes/screens/hero_figures.h"
#include "heroes/screens/retinue_screens.h"
#include "heroes/screens/screen_drawing.h"
#include "sprites/graphics/ani_file.h"

namespace kv {
namespace {

// Shows the hero's fallen veterans on two interface screens that open and close together and share
// one event handler. Opening fills the ten rows once; after that, pointing at a row changes the
// selected index in the shared state, sets the texts below the list and has both screens redrawn.
// The drawing functions read the same state to paint the pictures and the rank. Indexes go through
// Entry, which turns one that is out of range or unused into null, and the rest of the code treats
// null as an empty place. Leaving closes both screens and hands control back to the retinue
// screen.
constexpr ScreenId kListScreen{252};
constexpr ScreenId kCountScreen{340};
constexpr int kDepth = 3000;

constexpr ControlId kLeave{75};
constexpr ControlId kRow{218};
constexpr ControlId kRestOfList{219};
constexpr ControlId kTitle{12081};
constexpr ControlId kName{12079};
constexpr ControlId kLine{12080};  // The level on the list, the battles on the screen above.
constexpr FontId kLineFont{2};
constexpr ControlId kNumber{12083};
constexpr ControlId kChosenName{12015};
constexpr ControlId kChosenNotes{12013};

constexpr StringTableId kListWords{280};
constexpr int kLevelWord = 0, kBattlesWord = 1, kTitleWord = 2, kOneBattleWord = 3;
constexpr StringTableId kUnnamedBattle{83};
constexpr StringTableId kFellInTheWilds{38};
constexpr StringTableId kFellAt{169};

constexpr int kRowsPerColumn = 5;
constexpr std::array<int, 2> kColumnX{165, 420};
constexpr std::array<int, kRowsPerColumn> kRowY{136, 206, 276, 346, 416};

// The one under the pointer, and its rank in stars beside it.
constexpr Point kChosenAt{184, 478};
// Both star sizes are cut from this one surface, which is released when the screen closes.
constexpr SurfaceId kRankStars{395};
constexpr Rect kSmallStar{0, 0, 11, 14};
constexpr Rect kLargeStar{10, 0, 16, 15};
constexpr Point kSmallStarsAt{220, 512};
constexpr Point kLargeStarsAt{220, 527};
constexpr int kSmallStarStep = 12;
constexpr int kLargeStarStep = 17;
constexpr int kHighestShownLevel = 19;
constexpr int kLevelsPerLargeStar = 5;

// An index of -1 means that nobody is selected. The open flag is what lets events through, and
// hovered remembers only the leave button.
struct FormerUnitsState {
  bool open = false;
  int selected = -1;
  ControlId hovered = kNoControl;
};

FormerUnitsState state;

std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

void SetText(ControlRef control, std::string_view text) {
  TheInterface().SetLabelText(control, text);
}

// The pointer leads into the current hero's own record, so it is fetched anew for each use and not
// kept.
const FormerUnitEntry* Entry(int n) {
  if (n < 0 || n >= kFormerUnitCount) return nullptr;
  const FormerUnitEntry& entry = GetCurrentHero().formerUnits[n];
  return entry.inUse ? &entry : nullptr;
}

// Fills the first column from the top and then the second. Entry 7 is column 7 / 5 = 1 and row 7 %
// 5 = 2, which is the point 420, 276. The index must be from 0 to 9.
Point ListPosition(int n) { return {kColumnX[n / kRowsPerColumn], kRowY[n % kRowsPerColumn]}; }

// Exactly one battle has its own wording; zero takes the plural form with the number.
std::string BattlesText(int battles) {
  return battles == 1 ? String(kListWords, kOneBattleWord)
                      : Format(String(kListWords, kBattlesWord), battles);
}

// The place where a unit fell is told in English alone; other languages leave the line empty.
std::string WhereItFell(const FormerUnitEntry& entry) {
  if (GetLanguageId() != LanguageId::kEnglish) return {};
  const std::string battle = entry.battleName.Text();
  // A battle that bears the stock name for unnamed ones gives no useful place, so a general phrase
  // is used instead.
  if (battle == String(kUnnamedBattle, 0)) return String(kFellInTheWilds, 0);
  return Format(String(kFellAt, 0), battle);
}

void RefreshChosen() {
  TheInterface().RedrawInterfaceScreen(kListScreen);
  TheInterface().RedrawInterfaceScreen(kCountScreen);
}

// The button sounds only when the pointer comes onto it, not on each hover event while it stays
// there. Any other control clears the memory, so coming back sounds again.
void OnHover(ControlId control, int index) {
  if (control == kLeave) {
    if (state.hovered != kLeave) PlayInterfaceSound(HighlightChannel());
    state.hovered = kLeave;
    return;
  }
  state.hovered = kNoControl;
  if (control == kRow) {
    // An empty row clears the selection instead of keeping the last one.
    SelectFormerUnit(Entry(index) != nullptr ? index : -1);
    PlayInterfaceSound(HighlightLChannel());
  } else if (control == kRestOfList) {
    // Controls other than the rows and this one leave the selection alone.
    SelectFormerUnit(-1);
  }
}

}  // namespace

void OpenFormerUnitsScreen() {
  state.hovered = kNoControl;
  state.selected = -1;
  {
    ScreenChange change;
    InterfaceSystem& interface = TheInterface();
    // If the list cannot open, nothing else is done: the second screen is not tried and the open
    // flag is not set.
    if (!interface.OpenInterfaceScreen(kListScreen, {}, kDepth, HandleFormerUnitsEvent)) return;
    interface.OpenInterfaceScreen(kCountScreen, {}, kDepth, HandleFormerUnitsEvent);
    // The results' big red figures are too dark for the list's well.
    for (int n = 0; n < kFormerUnitCount; ++n) {
      interface.SetLabelFontOverride({kListScreen, kLine, n}, kLineFont);
      interface.SetLabelFontOverride({kCountScreen, kLine, n}, kLineFont);
    }
    // The flag is set only now, so the handler ignores events that arrive while the screens are
    // still being opened.
    state.open = true;
    FillFormerUnitsScreen();
  }
  // The help page comes after the block, when the change of screens has ended.
  static_cast<void>(ShowScreenHelp(HelpPage::kFallenVeterans));
}

void CloseFormerUnitsScreen() {
  {
    ScreenChange change;
    TheInterface().CloseInterfaceScreen(kListScreen);
    TheInterface().CloseInterfaceScreen(kCountScreen);
    TheDisplay().ReleaseDisplaySurface(kRankStars);
  }
  state.open = false;
}

// Writes every row, empty ones too, so no text of an earlier opening stays behind. It clears the
// labels of the chosen unit but not the selected index, which opening has already reset.
void FillFormerUnitsScreen() {
  InterfaceSystem& interface = TheInterface();
  interface.SetButtonState({kListScreen, kLeave}, ControlState::kNormal);
  interface.SetButtonState({kListScreen, kRestOfList}, ControlState::kNormal);
  SetText({kListScreen, kTitle}, String(kListWords, kTitleWord));
  for (int n = 0; n < kFormerUnitCount; ++n) {
    const FormerUnitEntry* entry = Entry(n);
    interface.SetButtonState({kListScreen, kRow, n},
                             entry ? ControlState::kNormal : ControlState::kDisabled);
    SetText({kListScreen, kName, n}, entry ? entry->unit.name.Text() : "");
    // Levels are stored from zero and shown from one, so a stored 0 reads as 1.
    SetText({kListScreen, kLine, n},
            entry ? Format(String(kListWords, kLevelWord), entry->unit.level + 1) : "");
    SetText({kCountScreen, kLine, n}, entry ? BattlesText(entry->battles) : "");
    SetText({kCountScreen, kNumber, n}, entry ? Format("%d", n + 1) : "");
  }
  SetText({kListScreen, kChosenName}, "");
  SetText({kListScreen, kChosenNotes, 0}, "");
  SetText({kListScreen, kChosenNotes, 1}, "");
}

// Any index without an entry, such as -1, clears the selection and its texts. The redraw at the
// end is needed because the picture and the stars are painted from the state, not held in labels.
void SelectFormerUnit(int entry) {
  const FormerUnitEntry* chosen = Entry(entry);
  state.selected = chosen ? entry : -1;
  SetText({kListScreen, kChosenName}, chosen ? chosen->unit.name.Text() : "");
  SetText({kListScreen, kChosenNotes, 0}, "");
  SetText({kListScreen, kChosenNotes, 1}, chosen ? WhereItFell(*chosen) : "");
  RefreshChosen();
}

void HandleFormerUnitsEvent(const InterfaceEvent& event) {
  if (!state.open) return;
  if (event.IsClickOn(kLeave)) {
    PlayClickSound();
    // Both screens are closed before the retinue screen becomes active again.
    CloseFormerUnitsScreen();
    ReactivateRetinueScreen();
  } else if (event.kind == InterfaceEventKind::kEventKey && event.Key() == FunctionKey(1)) {
    static_cast<void>(ShowScreenHelp(HelpPage::kFallenVeterans, true));
  } else if (event.kind == InterfaceEventKind::kEventHover ||
             event.kind == InterfaceEventKind::kEventHoverDisabled) {
    // The rows of empty places are disabled, and pointing at them shows nothing.
    OnHover(event.control, event.index);
  }
}

bool IsUnitListScreenOpen() { return state.open; }

// An empty place draws nothing, so this can be called for each of the ten rows.
void DrawUnitListSprite(int entry) {
  if (const FormerUnitEntry* former = Entry(entry))
    DrawUnitPicture(former->code, interface_frame::kFirstIcon, ListPosition(entry));
}

void DrawUnitListSelection() {
  const FormerUnitEntry* chosen = Entry(state.selected);
  if (chosen == nullptr) return;
  DrawUnitPicture(chosen->code, interface_frame::kFirstIcon, kChosenAt);
  DisplaySystem& display = TheDisplay();
  // The cap keeps the stars to five small and three large: level 19 gives 19 % 5 + 1 = 5 and 19 /
  // 5 = 3.
  const int level = std::min(chosen->unit.level, kHighestShownLevel);
  // Small stars start at one, so even level 0 shows a star. Level 7 shows 7 % 5 + 1 = 3 small and
  // 7 / 5 = 1 large.
  for (int k = 0; k < level % kLevelsPerLargeStar + 1; ++k) {
    display.BlitSurfaceKeyed(kRankStars, kSmallStar, kScreen,
                             kSmallStarsAt + Point{kSmallStarStep * k, 0});
  }
  for (int k = 0; k < level / kLevelsPerLargeStar; ++k) {
    display.BlitSurfaceKeyed(kRankStars, kLargeStar, kScreen,
                             kLargeStarsAt + Point{kLargeStarStep * k, 0});
  }
}

}  // namespace kv
