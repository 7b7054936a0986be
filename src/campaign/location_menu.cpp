// A place's menu lists what the hero can do there; choosing a row runs it. The menu draws from the
// entries that it copied when it opened, since fetching one draws new names.

#include "campaign/location_menu.h"

#include <algorithm>
#include <vector>

#include "audio/sound_sets.h"
#include "campaign/campaign_battle_start.h"
#include "campaign/campaign_entry.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_results.h"
#include "campaign/campaign_rules.h"
#include "campaign/screens/campaign_pages.h"
#include "campaign/screens/journal.h"
#include "campaign/screens/screen_drawing.h"
#include "campaign/travel.h"
#include "core/text/language.h"
#include "display/display_system.h"
#include "display/fonts/word_wrap.h"
#include "display/interface/interface_system.h"
#include "frontend/message_box.h"
#include "heroes/current_hero.h"

namespace kv {
namespace {

// Shows a pop-up list of actions at the clicked place on the campaign map and runs the one that is
// chosen. OpenLocationMenu fills the shared menu state with entries, width and corner, opens the
// row screen together with a catcher screen for clicks elsewhere, and fills the rows. Events from
// both screens come to one handler, which closes the menu before it passes the row number to
// RunLocationMenuEntry. Drawing works from the same state and does nothing while the menu is
// closed. Messages and choices run here through a message box, and a choice also records the
// pending action and saves; other entries go to their own screens.
constexpr ScreenId kNarrowMenu{365};
constexpr ScreenId kWideMenu{385};
constexpr ScreenId kCatcher{380};
constexpr ControlId kNarrowRow{404};
constexpr ControlId kWideRow{436};
constexpr ControlId kCatcherArea{246};
constexpr int kMenuDepth = 11000;
constexpr int kCatcherDepth = 10000;
// The blank row and the close row count among the ten, so eight actions still leave room for both.
constexpr int kMaxRows = 10;

constexpr FontId kCaptionFont{27};
constexpr FontId kTitleFont{34};
constexpr FontId kMessageFont{23};
constexpr int kMessageWidth = 360;
constexpr int kMessageLines = 3;
// The narrow menu has its left icon at x 11 to 33 and its right icon at x 200, which leaves 167
// pixels between them for a caption.
constexpr int kWideCaption = 165;

constexpr StringTableId kMapStrings{313};
constexpr int kInformationCaption = 5;
constexpr StringTableId kAnswers{285};
constexpr int kOkCaption = 0;
// The answers' second word is "Yes", which reads wrongly on the row that closes the menu.
constexpr StringTableId kCloseWords{317};
constexpr int kCloseCaption = 3;
constexpr StringTableId kMenuHelp{327};
constexpr int kCloseHelp = 1;

constexpr SurfaceId kNarrowBackground{711};
constexpr SurfaceId kWideBackground{135};
constexpr SurfaceId kIcons{737};
constexpr Size kIconSize{22, 15};
constexpr int kNarrowWidth = 235;
constexpr int kWideWidth = 400;
constexpr int kRowHeight = 20;
constexpr int kFirstRowTop = 34;
// With the narrow width of 235 this puts the right edge at x 799 at most.
constexpr int kMaxNarrowX = 564;
constexpr std::string_view kMessageSound = "message.wav";

// One menu exists at a time. Closing only clears the open flag, so the location can still be read
// when the chosen entry runs afterwards.
struct LocationMenu {
  bool open = false;
  int location = -1;
  // Row of the close entry, set by SetUpRows; -1 matches no row. It is one more than the entry's
  // own number, because a blank row stands before it.
  int cancelRow = -1;
  // Entries alone; the drawn height adds one for the blank row.
  int entryCount = 0;
  Point corner;
  // Decides the screen, the row control and the background together, so it must be settled before
  // the screens open and stay the same until they close.
  bool wide = false;
  std::vector<CampaignAction> entries;  // As they were when the menu opened.
};
LocationMenu menu;

ScreenId MenuScreen() { return menu.wide ? kWideMenu : kNarrowMenu; }
ControlRef Row(int row) { return {MenuScreen(), menu.wide ? kWideRow : kNarrowRow, row}; }
std::string String(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

// Two entry types take their caption from the interface strings instead of their name. The width
// measurement uses this too, so that it measures what the row will show.
std::string Caption(const CampaignAction& entry) {
  switch (entry.type) {
    case CampaignActionType::kLocationInformation: return String(kMapStrings, kInformationCaption);
    case CampaignActionType::kCloseMenu: return String(kCloseWords, kCloseCaption);
    default: return entry.name;
  }
}

// Gives the icon's column in the strip, or -1 for none. Column 9, a random battle, starts at x
// 198, since each icon is 22 wide.
int IconOf(const CampaignAction& entry) {
  switch (entry.type) {
    case CampaignActionType::kMessage: return 0;
    case CampaignActionType::kMerchant: return 1;
    case CampaignActionType::kMercenary: return 2;
    case CampaignActionType::kBattle: {
      const std::vector<CampaignBattleMap>& maps = TheCampaign().battleMaps;
      // A battle map number outside the list counts as not random and gets the ordinary battle
      // icon.
      const bool random = entry.battleMap >= 0 && entry.battleMap < static_cast<int>(maps.size()) &&
                          maps[static_cast<std::size_t>(entry.battleMap)].random;
      return random ? 9 : 3;
    }
    case CampaignActionType::kLocationInformation: return 10;
    case CampaignActionType::kTravel:
      // The icon depends on where the hero is now: the same destination can show 4 from one place
      // and 5 from another.
      return IsCampaignLinkByLand(TheCampaign().current.index, entry.destination) ? 4 : 5;
    case CampaignActionType::kExperience: return 7;
    case CampaignActionType::kRetinue: return 8;
    case CampaignActionType::kChoice: return 6;
    case CampaignActionType::kCloseMenu: return -1;
  }
  return -1;
}

// Closes both widths and the catcher without asking which of them is open. Location, entries and
// cancel row stay as they were.
void CloseMenuScreens() {
  TheInterface().CloseInterfaceScreen(kNarrowMenu);
  TheInterface().CloseInterfaceScreen(kWideMenu);
  TheInterface().CloseInterfaceScreen(kCatcher);
  menu.open = false;
}

// Puts entry n on row n until the close entry, which moves down by one to leave a gap. Three
// actions and a close entry fill rows 0 to 2, leave row 3 blank, put the close caption on row 4
// and disable rows 5 to 9.
void SetUpRows() {
  InterfaceSystem& interface = TheInterface();
  int row = 0;
  for (const CampaignAction& entry : menu.entries) {
    if (row >= kMaxRows) break;
    if (entry.type == CampaignActionType::kCloseMenu) {
      interface.SetButtonState(Row(row), ControlState::kDisabled);
      interface.SetButtonCaption(Row(row), "");
      if (++row >= kMaxRows) break;
      menu.cancelRow = row;
    }
    interface.SetButtonState(Row(row), ControlState::kNormal);
    interface.SetButtonCaption(Row(row), Caption(entry));
    ++row;
  }
  for (; row < kMaxRows; ++row) {
    interface.SetButtonState(Row(row), ControlState::kDisabled);
    interface.SetButtonCaption(Row(row), "");
  }
}

// Gives -1 for the catcher and for controls other than the rows of the current width, so callers
// can test for a row by its sign alone.
int RowOf(const InterfaceEvent& event) {
  const ControlId rows = menu.wide ? kWideRow : kNarrowRow;
  if (event.control != rows || event.index < 0 || event.index >= kMaxRows) return -1;
  return event.index;
}

// Wraps the entry's message to at most three lines under its name as the title. The answer
// function is stored in the box and runs later, so it must own whatever it uses.
void ShowMessage(const CampaignAction& entry, std::string second,
                 std::function<void(bool)> onAnswer, std::string first) {
  const WrappedLines wrapped =
      FormatWrappedText({entry.message}, kMessageFont, kMessageWidth, kMessageLines);
  MessageBoxContent box{.title = entry.name,
                        .firstButton = std::move(first),
                        .secondButton = std::move(second),
                        .onAnswer = std::move(onAnswer)};
  for (int i = 0; i < kMessageLines; ++i) {
    // Empty lines are left out, so a short message gives the box fewer lines.
    if (!wrapped[static_cast<std::size_t>(i)].empty()) box.lines.push_back(wrapped[i]);
  }
  ShowMessageBox(std::move(box));
  PlayCampaignSound(kMessageSound);
}

void DrawIcon(const CampaignAction& entry, Point at, bool keyed) {
  const int icon = IconOf(entry);
  if (icon < 0) return;
  const Rect cell{icon * kIconSize.width, 0, kIconSize.width, kIconSize.height};
  if (keyed) {
    TheDisplay().BlitSurfaceKeyed(kIcons, cell, kScreen, at);
  } else {
    TheDisplay().BlitSurface(kIcons, cell, kScreen, at);
  }
}

// The rows that carry an icon: every entry before the close entry, on the screen's ten rows.
void DrawRowIcons(bool keyed, int rightX) {
  // Entry number and row number agree here because the blank row comes only before the close
  // entry, where the loop stops.
  for (int i = 0; i < static_cast<int>(menu.entries.size()) && i < kMaxRows; ++i) {
    const CampaignAction& entry = menu.entries[static_cast<std::size_t>(i)];
    if (entry.type == CampaignActionType::kCloseMenu) break;
    // An icon 15 high in a row of 20 gets two pixels above it and three below.
    const int top = menu.corner.y + kFirstRowTop + i * kRowHeight + 2;
    DrawIcon(entry, {menu.corner.x + 11, top}, keyed);
    DrawIcon(entry, {menu.corner.x + rightX, top}, keyed);
  }
}

}  // namespace

void OpenLocationMenu(int location, Point click) {
  if (!IsCampaignLocationRevealed(location)) return;
  // An empty status text goes with a menu or message that appears, and nullopt is passed once it
  // goes away.
  SetCampaignMapStatusText("");
  // Starts from fresh defaults, so no cancel row, width or entries of the last menu carry over.
  menu = LocationMenu{.location = location};
  menu.entryCount = CountCampaignLocationMenuEntries(location);
  if (menu.entryCount == 0) return;
  for (int n = 0; n < menu.entryCount; ++n) {
    CampaignAction entry;
    if (GetCampaignLocationMenuEntry(location, n, entry)) menu.entries.push_back(std::move(entry));
  }
  const int rows = std::min(menu.entryCount + 1, kMaxRows);
  // Centres the narrow menu on the click, 117 being half of 235, and puts its top 40 pixels above
  // it. A click at x 50 gives 0 and one at x 750 gives 564.
  Point corner{std::clamp(click.x - 117, 0, kMaxNarrowX), std::max(click.y - 40, 0)};
  int widest = 0;
  for (const CampaignAction& entry : menu.entries) {
    widest = std::max(widest, TheDisplay().MeasureTextWidth(kCaptionFont, Caption(entry)));
  }
  // English keeps the narrow menu however long its captions are.
  menu.wide = widest > kWideCaption && GetLanguageId() != LanguageId::kEnglish;
  if (menu.wide) corner.x = std::max(click.x - 200, 0);
  // Moves a tall menu up so that it ends at y 566 or higher. Ten rows give a top of at most 322,
  // and the drawn frame is 34 + 200 + 10 = 244 high.
  corner.y = std::min(corner.y, 570 - (kRowHeight * (rows - 1) + 68));
  menu.corner = corner;

  InterfaceSystem& interface = TheInterface();
  interface.OpenInterfaceScreen(MenuScreen(), corner, kMenuDepth, HandleLocationMenuEvent);
  interface.SetTopScreenModal();
  // The catcher covers clicks beside the menu: its area closes the menu without running anything.
  interface.OpenInterfaceScreen(kCatcher, {}, kCatcherDepth, HandleLocationMenuEvent);
  interface.SetButtonState({kCatcher, kCatcherArea}, ControlState::kNormal);
  menu.open = true;
  SetUpRows();
}

void CloseLocationMenu() {
  if (menu.open) CloseMenuScreens();
}

// Serves the row screen and the catcher alike. A click on a row closes the menu first and then
// runs the entry, Escape or the catcher only closes it, and hovering shows the row's help in the
// status text.
void HandleLocationMenuEvent(const InterfaceEvent& event) {
  using enum InterfaceEventKind;
  const int row = RowOf(event);
  if (event.kind == kEventClick) {
    if (event.control == kCatcherArea) {
      CloseMenuScreens();
      SetCampaignMapStatusText(std::nullopt);
    } else if (row >= 0) {
      PlayClickSound();
      SetCampaignMapStatusText(std::nullopt);
      CampaignAction entry;
      if (row == menu.cancelRow) {
        CloseMenuScreens();
      } else if (GetCampaignLocationMenuEntry(menu.location, row, entry)) {
        CloseMenuScreens();
        RunLocationMenuEntry(row);
      }
    }
  } else if (event.kind == kEventKey && event.Key() == InterfaceKeyCode::kEscape) {
    CloseMenuScreens();
    SetCampaignMapStatusText(std::nullopt);
  } else if (event.kind == kEventHover) {
    if (row < 0) {
      SetCampaignMapStatusText("");
    } else if (row == menu.cancelRow) {
      SetCampaignMapStatusText(String(kMenuHelp, kCloseHelp));
    } else {
      CampaignAction entry;
      const bool found = GetCampaignLocationMenuEntry(menu.location, row, entry);
      SetCampaignMapStatusText(found ? entry.help : "");
    }
  }
}

// Takes only a row number and fetches the entry anew from the location kept in the menu state, so
// it works after the screens have closed. The battle screen is given the action's code, while the
// screens that need the entry get its row.
void RunLocationMenuEntry(int row) {
  const int location = menu.location;
  CampaignAction entry;
  if (!GetCampaignLocationMenuEntry(location, row, entry)) return;
  switch (entry.type) {
    case CampaignActionType::kMessage: RunMessageAction(location, row); break;
    case CampaignActionType::kMerchant: OpenMerchantScreen(location, row); break;
    case CampaignActionType::kMercenary: OpenTavernScreen(location, row); break;
    case CampaignActionType::kBattle: OpenCampaignBattleScreen(location, entry.code); break;
    case CampaignActionType::kLocationInformation: OpenLocationScreen(location); break;
    case CampaignActionType::kTravel: RunTravelAction(location, row); break;
    case CampaignActionType::kExperience:
      static_cast<void>(OpenExperienceActionScreen(location, row));
      break;
    case CampaignActionType::kRetinue:
      static_cast<void>(OpenRetinueActionScreen(location, row));
      break;
    case CampaignActionType::kChoice: RunChoiceAction(location, row); break;
    case CampaignActionType::kCloseMenu: break;
  }
}

// Shows the text with a single OK button; the answer changes nothing but the status text.
void RunMessageAction(int location, int row) {
  CampaignAction entry;
  if (!GetCampaignLocationMenuEntry(location, row, entry)) return;
  SetCampaignMapStatusText("");
  ShowMessage(
      entry, "", [](bool) { SetCampaignMapStatusText(std::nullopt); },
      String(kAnswers, kOkCaption));
}

void RunChoiceAction(int location, int row) {
  CampaignAction entry;
  if (!GetCampaignLocationMenuEntry(location, row, entry)) return;
  // The answer function copies the entry, so the location must be set before that copy is made.
  entry.location = location;
  SetCampaignMapStatusText("");
  // A choice without a second text shows one button, which counts as the second option.
  const bool single = entry.optionTexts[1].empty();
  std::string first = entry.optionTexts[0];
  // Captures by value, because the player answers after this function has returned. With two
  // buttons the first passes false to ApplyCampaignActionResult and the second passes true; a lone
  // button passes true whatever it reports.
  auto answer = [entry, location, single](bool firstChosen) {
    SetCampaignMapStatusText(std::nullopt);
    // The pending action and its location are set before the result is applied, and the saves come
    // after it, so that they hold the outcome of the choice.
    SetPendingCampaignAction(FindCampaignAction(entry.code));
    SetPendingActionLocation(location);
    static_cast<void>(ApplyCampaignActionResult(entry, single || !firstChosen));
    // A choice is a step of the campaign like any other, and the player may leave at once.
    static_cast<void>(SaveCampaignState());
    static_cast<void>(SaveCurrentHero());
    UpdateCampaignMapCaptions(false);
  };
  ShowMessage(entry, entry.optionTexts[1], std::move(answer), std::move(first));
}

// Keeps index and code in step. An index outside the list, such as -1, is stored as it is with an
// empty code. The pending step also stops counting as an ambush.
void SetPendingCampaignAction(int action) {
  CampaignState& state = TheCampaign();
  state.pending.isAmbush = false;
  state.pending.action.index = action;
  state.pending.action.code = action >= 0 && action < static_cast<int>(state.actions.size())
                                  ? state.actions[action].code
                                  : std::string();
}

// Stores the place as index and code by the same rule as the action, but leaves the ambush flag
// alone.
void SetPendingActionLocation(int location) {
  CampaignState& state = TheCampaign();
  state.pending.actionLocation.index = location;
  state.pending.actionLocation.code =
      location >= 0 && location < static_cast<int>(state.locations.size())
          ? state.locations[location].code
          : std::string();
}

// Builds the frame from strips of one background: a keyed top edge 4 high, plain body strips
// repeated for the title and each row, and a keyed bottom edge 10 high. Four entries make five
// rows, so the bottom edge starts at 34 + 100 = 134 below the corner.
void DrawLocationMenu() {
  if (!menu.open) return;
  const SurfaceId background = menu.wide ? kWideBackground : kNarrowBackground;
  const int width = menu.wide ? kWideWidth : kNarrowWidth;
  const Point at = menu.corner;
  DisplaySystem& display = TheDisplay();
  display.BlitSurfaceKeyed(background, {0, 0, width, 4}, kScreen, at);
  display.BlitSurface(background, {0, 5, width, 20}, kScreen, at + Point{0, 4});
  display.BlitSurface(background, {0, 5, width, 10}, kScreen, at + Point{0, 24});
  const int rows = std::min(menu.entryCount + 1, kMaxRows);
  for (int i = 0; i < rows; ++i) {
    display.BlitSurface(background, {0, 5, width, kRowHeight}, kScreen,
                        at + Point{0, kFirstRowTop + i * kRowHeight});
  }
  display.BlitSurfaceKeyed(background, {0, 28, width, 10}, kScreen,
                           at + Point{0, kFirstRowTop + rows * kRowHeight});
  DrawRowIcons(false, 200);
  // The title is centred on half the width, 200 of 400 or 117 of 235.
  display.DrawTextCentred(kTitleFont, at + Point{menu.wide ? 200 : 117, 10},
                          GetCampaignLocationName(menu.location));
}

// Draws the icons keyed, in a pass of their own. The right icon ends 13 pixels before the edge at
// either width: 365 + 22 = 387 of 400, and 200 + 22 = 222 of 235.
void DrawLocationMenuIcons() {
  if (menu.open) DrawRowIcons(true, menu.wide ? 365 : 200);
}

}  // namespace kv
