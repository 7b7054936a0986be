/*
 * Opens a modal screen of battle figures and paints a table over it, one row for each side
 * present. The interface holds the title and the close button, while DrawStatisticsPlayerFrame
 * draws the headings and rows directly on the display whenever it is called. The open flag joins
 * the two halves: it is set once the screen has opened and cleared on closing, so the table is not
 * painted without its screen. Closing, or failing to open, refreshes the victory and defeat
 * screen.
 */
#include "frontend/statistics_screen.h"

#include <array>
#include <string>

#include "audio/sound_sets.h"
#include "battle/battle_state.h"
#include "core/text/format.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "frontend/screen_drawing.h"
#include "heroes/battle_results.h"
#include "heroes/screens/hero_screens.h"
#include "scenario/statistics.h"

namespace kv {
namespace {

constexpr ControlId kTitle{12096};
constexpr ControlId kClose{374};
constexpr StringTableId kHeadings{362};
constexpr StringTableId kMoreHeadings{363};
constexpr FontId kHeadingFont{28};
constexpr FontId kFigureFont{23};
constexpr int kDepth = 3000;

// Where the frame stands on the screen, and its columns from its left edge.
constexpr Point kFrame{70, 145};
constexpr int kNameWidth = 170;
constexpr int kFigureColumnWidth = 56;
constexpr int kFigureColumns = 7;
// The seven figure columns end at 170 + 7 * 56 = 562, and this centre lies 48 further on, at 610.
constexpr int kExperienceCentre = kNameWidth + kFigureColumns * kFigureColumnWidth + 48;
constexpr int kFirstRowTop = 52;
constexpr int kRowHeight = 30;
// Seven rows of 30 starting at 52 end at 262, where the footnote begins.
constexpr int kFootTop = 262;

bool open = false;

std::string Heading(StringTableId table, int index) {
  return TheInterface().GetInterfaceString(table, index);
}

// Column 0 is centred at 170 + 28 = 198 and column 6 at 170 + 336 + 28 = 534, both measured from
// the frame's left edge.
int ColumnCentre(int column) {
  return kNameWidth + column * kFigureColumnWidth + kFigureColumnWidth / 2;
}

void DrawHeadings(DisplaySystem& display) {
  const Point at = kFrame;
  // The group headings stand over the middle column of their group: 1 for columns 0 to 2, 4 for
  // columns 3 to 5, and 6 for the single last column.
  display.DrawTextCentred(kHeadingFont, at + Point{ColumnCentre(1), 0}, Heading(kHeadings, 1));
  display.DrawTextCentred(kHeadingFont, at + Point{ColumnCentre(4), 0}, Heading(kHeadings, 2));
  display.DrawTextCentred(kHeadingFont, at + Point{ColumnCentre(6), 0}, Heading(kHeadings, 3));
  display.DrawTextCentred(kHeadingFont, at + Point{kExperienceCentre, 0}, Heading(kHeadings, 4));
  // A side gains buildings by winning them over as well as by raising them, and takes them from
  // others in the same two ways.
  const std::array words{Heading(kHeadings, 5), Heading(kHeadings, 6),
                         Heading(kHeadings, 7), Heading(kMoreHeadings, 3),
                         Heading(kHeadings, 6), Heading(kMoreHeadings, 0),
                         Heading(kHeadings, 7)};
  for (int column = 0; column < kFigureColumns; ++column) {
    display.DrawTextCentred(kFigureFont, at + Point{ColumnCentre(column), 22}, words[column]);
  }
}

void DrawSideRow(DisplaySystem& display, PlayerId side, int top) {
  const SideStatistics& figures = GetSideStatistics(side);
  // The order must match the words in DrawHeadings, and both arrays need kFigureColumns entries
  // because the loops index them without a check.
  const std::array values{figures.armies.gained,    figures.armies.lost,
                          figures.armies.destroyed, figures.buildings.gained,
                          figures.buildings.lost,   figures.buildings.destroyed,
                          figures.heroesKilled};
  const Point at = kFrame + Point{0, top};
  std::string name{GetPlayerName(side)};
  // A side without a name still needs a label in its row, so it gets a stock word.
  if (name.empty()) name = Heading(kMoreHeadings, 2);
  display.DrawTextLeft(kHeadingFont, at + Point{8, 0}, name);
  for (int column = 0; column < kFigureColumns; ++column) {
    display.DrawTextCentred(kFigureFont, at + Point{ColumnCentre(column), 0},
                            Format("%d", values[column]));
  }
  const BattleAwards& awards = GetBattleAwards();
  // The star marks a side whose hero gained a level; the footnote under the table goes with it.
  display.DrawTextCentred(kFigureFont, at + Point{kExperienceCentre, 0},
                          Format(awards.levelUp[side] ? "%d*" : "%d", awards.experience[side]));
}

void OnStatisticsEvent(const InterfaceEvent& event) {
  if (!event.IsClickOn(kClose)) return;
  PlayClickSound();
  open = false;
  TheInterface().CloseInterfaceScreen(screen::kBattleStatistics);
  RefreshVictoryDefeatScreen();
}

}  // namespace

void ShowStatisticsScreen(bool) {
  InterfaceSystem& interface = TheInterface();
  // On failure the flag stays false and the victory and defeat screen is refreshed, as it would be
  // after a close.
  if (!interface.OpenInterfaceScreen(screen::kBattleStatistics, {}, kDepth, OnStatisticsEvent)) {
    RefreshVictoryDefeatScreen();
    return;
  }
  open = true;
  // Acts on whichever screen is on top, so it has to follow the opening.
  interface.SetTopScreenModal();
  const ControlRef title{screen::kBattleStatistics, kTitle};
  interface.SetLabelText(title, Heading(kHeadings, 0));
  interface.SetLabelAlignment(title, TextAlignment::kCentre);
  interface.SetButtonState({screen::kBattleStatistics, kClose}, ControlState::kNormal);
}

void DrawStatisticsPlayerFrame() {
  if (!open) return;
  DisplaySystem& display = TheDisplay();
  DrawHeadings(display);
  int top = kFirstRowTop;
  bool anyLevelUp = false;
  for (const PlayerId side : GetPresentSides()) {
    DrawSideRow(display, side, top);
    // Moves down only for sides that are present, so absent ones leave no gap.
    top += kRowHeight;
    anyLevelUp = anyLevelUp || GetBattleAwards().levelUp[side];
  }
  if (anyLevelUp)
    display.DrawTextLeft(kFigureFont, kFrame + Point{8, kFootTop}, Heading(kMoreHeadings, 1));
}

}  // namespace kv
