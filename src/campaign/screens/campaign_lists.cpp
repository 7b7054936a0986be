// The campaign's lists: the bonuses earned and to be earned, how the sixteen races regard the
// hero, and the hints, from a gentle nudge to the plain answer.

#include <array>

#include "audio/sound_sets.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
#include "campaign/location_menu.h"
#include "campaign/scenario_files.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/page_kit.h"
#include "campaign/screens/screen_drawing.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

using namespace campaign_page;

// Opens and draws three pages over the campaign map: a list of bonuses, a table of races sorted
// into columns by relation class, and a hint that can be deepened step by step. The two lists
// share one opening routine and one event routine, while the hint page has its own because it
// keeps state between events. Opening a page sets its controls and texts; its drawing function
// then paints the contents. The hint's drawing fetches nothing itself, so a change of level has to
// fetch first and redraw afterwards.
constexpr Point kListCorner{52, 58};
constexpr int kListDepth = 11000;
constexpr FontId kHeadingFont{12};
constexpr FontId kBonusFont{34};
constexpr FontId kUnearnedFont{35};
constexpr FontId kNothingFont{42};
constexpr FontId kRaceFont{27};

constexpr ScreenId kBonusScreen{374};
constexpr StringTableId kBonusWords{326};
constexpr int kBonusNameX = 125;
constexpr int kBonusTextX = 325;
constexpr int kBonusHeadingLine = 125;
constexpr int kFirstBonusLine = 160;
constexpr int kBonusStep = 16;

constexpr ScreenId kDiplomacyScreen{364};
constexpr ControlId kDiplomacyTitle{12012};
constexpr StringTableId kDiplomacyWords{314};
constexpr StringTableId kRelationHeadings{315};
constexpr int kRelationClasses = 4;
constexpr int kFirstColumnCentre = 155;
constexpr int kColumnStep = 150;
constexpr int kRelationHeadingLine = 120;
constexpr int kFirstRaceLine = 160;
constexpr int kRaceStep = 20;

constexpr ScreenId kHintScreen{384};
constexpr ControlId kHintClose{367};
constexpr ControlId kNextHint{435};
constexpr Point kHintCorner{120, 135};
constexpr int kHintDepth = 33000;
constexpr StringTableId kHintWords{344};
constexpr FontId kHintHeadingFont{45};
constexpr int kHintWidth = 300;

// The hint on show, kept between events: level counts from 0, and hint is what FetchHint last got
// for it. The buttons and the drawing both read this copy.
struct HintState {
  int level = 0;
  CampaignHint hint;
};
HintState hints;

// The kind is tested first, so the key is read from key events only.
bool IsEscape(const InterfaceEvent& event) {
  return event.kind == InterfaceEventKind::kEventKey && event.Key() == InterfaceKeyCode::kEscape;
}

// The bonus and relations lists close alike, by their button or by Esc.
void HandleListEvent(ScreenId screen, const InterfaceEvent& event) {
  if (event.IsClickOn(kClose)) {
    PlayClickSound();
    CloseCampaignPage(screen);
  } else if (IsEscape(event)) {
    CloseCampaignPage(screen);
  }
}

// OpenList takes a plain function pointer, which cannot carry a screen number, so each list has a
// small handler that supplies its own.
void HandleCampaignBonusScreenEvent(const InterfaceEvent& event) {
  HandleListEvent(kBonusScreen, event);
}

void HandleDiplomacyScreenEvent(const InterfaceEvent& event) {
  HandleListEvent(kDiplomacyScreen, event);
}

// The map's status text is cleared even when the screen then fails to open. A false result means
// that none of the page's controls were touched.
bool OpenList(ScreenId screen, ControlId title, std::string_view text,
              void (*handler)(const InterfaceEvent&)) {
  SetCampaignMapStatusText("");
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(screen, kListCorner, kListDepth, handler)) return false;
  interface.SetTopScreenModal();
  interface.SetButtonState({screen, kClose, 0}, ControlState::kNormal);
  interface.SetControlValue({screen, title, 0}, 1);
  interface.SetLabelText({screen, title, 0}, text);
  return true;
}

// Replaces the whole cached hint with the one for the current level. A hint of zero levels gets a
// stock text instead, and its levels stay 0, which keeps the next button disabled.
void FetchHint() {
  hints.hint = GetCampaignHint(hints.level);
  if (hints.hint.levels == 0) hints.hint.text = PageString(kHintWords, 1);
}

// Has to follow FetchHint, since the count of levels comes from the cached hint. With 3 levels the
// button works at levels 0 and 1 and is disabled at 2; with 0 levels the test 1 < 0 disables it at
// once.
void ShowHintButtons() {
  // A hint without a further level has nothing for the next button to show.
  const bool more = hints.level + 1 < hints.hint.levels;
  TheInterface().SetButtonState({kHintScreen, kNextHint, 0},
                                more ? ControlState::kNormal : ControlState::kDisabled);
}

void HandleCampaignHintScreenEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kHintClose)) {
    PlayClickSound();
    CloseCampaignPage(kHintScreen);
  } else if (event.IsClickOn(kNextHint) && hints.level + 1 < hints.hint.levels) {
    PlayClickSound();
    // The order counts: the fetch reads the new level, the button test reads the newly fetched
    // hint, and the redraw comes last to show its text. The condition of this branch stops the
    // level at the last one.
    ++hints.level;
    FetchHint();
    ShowHintButtons();
    TheInterface().RedrawInterfaceScreen(kHintScreen);
  }
}

}  // namespace

void OpenCampaignBonusScreen() {
  OpenList(kBonusScreen, kTitle, PageString(kBonusWords, 2), HandleCampaignBonusScreenEvent);
}

// A bonus keeps the line of its index whether it is earned or not, so the entry at index 3 stands
// at 160 + 16 * 3 = 208. An unearned one shows its name in another font and no description.
void DrawCampaignBonusScreen() {
  DisplaySystem& display = TheDisplay();
  display.DrawTextLeft(kHeadingFont, {kBonusNameX, kBonusHeadingLine}, PageString(kBonusWords, 0));
  display.DrawTextLeft(kHeadingFont, {kBonusTextX, kBonusHeadingLine}, PageString(kBonusWords, 1));
  const CampaignState& state = TheCampaign();
  bool anyEarned = false;
  // Bonuses past kMaxBonuses are not drawn. With an empty list the loop does not run, anyEarned
  // stays false, and the line for nothing earned appears below the headings.
  const std::size_t count = std::min(state.bonuses.size(), campaign::kMaxBonuses);
  for (std::size_t i = 0; i < count; ++i) {
    const CampaignBonus& bonus = state.bonuses[i];
    const int y = kFirstBonusLine + kBonusStep * static_cast<int>(i);
    if (state.bonusEarned[i]) {
      anyEarned = true;
      display.DrawTextLeft(kBonusFont, {kBonusNameX, y}, bonus.name);
      display.DrawTextLeft(kBonusFont, {kBonusTextX, y}, bonus.description);
    } else {
      display.DrawTextLeft(kUnearnedFont, {kBonusNameX, y}, bonus.name);
    }
  }
  if (!anyEarned) display.DrawTextCentred(kNothingFont, {400, 450}, PageString(kBonusWords, 3));
}

void OpenDiplomacyScreen() {
  OpenList(kDiplomacyScreen, kDiplomacyTitle, PageString(kDiplomacyWords, 2),
           HandleDiplomacyScreenEvent);
}

void DrawDiplomacyScreen() {
  DisplaySystem& display = TheDisplay();
  // Counts the races already put in each column, so that every column fills from the top without
  // gaps, in the order of the race numbers.
  std::array<int, kRelationClasses> placed{};
  for (int column = 0; column < kRelationClasses; ++column) {
    display.DrawTextCentred(kHeadingFont,
                            {kFirstColumnCentre + kColumnStep * column, kRelationHeadingLine},
                            PageString(kRelationHeadings, column));
  }
  for (int race = 0; race < campaign::kSides; ++race) {
    // The relation class serves directly as the column index, so it must lie within 0 to
    // kRelationClasses - 1. The third race of class 2 lands at x = 155 + 150 * 2 = 455 and y = 160
    // + 20 * 2 = 200, because the count is used before it is raised.
    const int column = static_cast<int>(GetCampaignRelationClass(race));
    display.DrawTextCentred(
        kRaceFont,
        {kFirstColumnCentre + kColumnStep * column, kFirstRaceLine + kRaceStep * placed[column]++},
        RaceName(race));
  }
}

// Each opening starts again at level 0, so the deeper hints have to be asked for anew.
void OpenCampaignHintScreen() {
  hints.level = 0;
  InterfaceSystem& interface = TheInterface();
  if (!interface.OpenInterfaceScreen(kHintScreen, kHintCorner, kHintDepth,
                                     HandleCampaignHintScreenEvent))
    return;
  interface.SetTopScreenModal();
  interface.SetButtonState({kHintScreen, kHintClose, 0}, ControlState::kNormal);
  FetchHint();
  ShowHintButtons();
  SetCampaignMapStatusText(PageString(kHintWords, 3));
}

void DrawCampaignHintScreen() {
  DisplaySystem& display = TheDisplay();
  display.DrawTextCentred(kHintHeadingFont, {400, 155}, PageString(kHintWords, 0));
  const std::vector<std::string> lines = WrapPageText(hints.hint.text, kHintWidth);
  // The block stays centred on y 255 whatever its length.
  const int top = 265 - 10 * static_cast<int>(lines.size());
  // The lines stand 20 apart: three of them start at 265 - 30 = 235 and fall on 235, 255 and 275.
  for (std::size_t k = 0; k < lines.size(); ++k)
    display.DrawTextCentred(kPageFont, {400, top + 20 * static_cast<int>(k)}, lines[k]);
}

}  // namespace kv
