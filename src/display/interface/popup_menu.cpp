/*
 * Shows lines of text as a list on an interface screen and reports the picked row to a callback.
 * ShowPopupMenu cuts the text into rows, sizes the list control to fit them, and keeps the area
 * and the callback in `popup`, the state that the event handler and the highlight drawing share. A
 * click or a list selection ends in Pick, which closes the screen and passes the row on, while
 * pointer movement updates the row that DrawPopupMenuHighlight paints. ShowDropList chooses a
 * place beside a control and then takes the same path.
 */
#include "display/interface/popup_menu.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "core/system/display_modes.h"
#include "display/display_system.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace {

constexpr ControlId kRowList{9021};
constexpr ControlId kSurround{274};  // A button over the whole screen, which catches every click.
constexpr FontId kRowFont{5};

constexpr int kDepth = 60000;
constexpr int kRowHeight = 20;
constexpr int kWidthMargin = 20;
constexpr std::size_t kMaxRows = 30;
constexpr Rgb kOutlineColour{199, 145, 100};
constexpr Rgb kHighlightColour{200, 50, 0};
constexpr int kHighlightLevel = 10;

struct PopupMenuState {
  Rect area;
  int highlightedRow = kNoRow;
  std::function<void(int)> onPick;

  int RowAt(Point point) const {
    // With rows 20 high, a point 45 below the top edge lies in row 2.
    return area.Contains(point) ? (point.y - area.y) / kRowHeight : kNoRow;
  }
};

PopupMenuState popup;

// A row that has been cut counts even without its newline.
std::vector<std::string_view> SplitRows(std::string_view text) {
  std::vector<std::string_view> rows;
  while (rows.size() < kMaxRows) {
    const std::string_view line = text.substr(0, text.find('\n'));
    // Text left without a newline is dropped unless it is too long: "A\nB" gives just "A". Empty
    // text ends the loop here too.
    if (line.size() == text.size() && line.size() <= InterfaceControls::kMaxRowLength) break;
    rows.push_back(line.substr(0, InterfaceControls::kMaxRowLength));
    // An overlong row is skipped up to its newline, so its tail does not become a row. The minimum
    // covers a cut last row, which has no newline to remove.
    text.remove_prefix(std::min(line.size() + 1, text.size()));
  }
  return rows;
}

// The popup closes first, so that the answer may open another one.
void Pick(int row) {
  TheInterface().CloseInterfaceScreen(screen::kPopupMenu);
  // The callback is moved out before it runs, because it may call ShowPopupMenu, which assigns a
  // new one to `popup`.
  const std::function<void(int)> onPick = std::exchange(popup.onPick, nullptr);
  if (row != kNoRow && onPick) onPick(row);
}

void HandlePopupMenuEvent(const InterfaceEvent& event) {
  if (event.IsClickOn(kSurround)) {
    Pick(popup.RowAt(event.relative));
  } else if (event.kind == InterfaceEventKind::kEventRowSelected && event.control == kRowList) {
    Pick(TheInterface().GetListSelection({screen::kPopupMenu, kRowList}));
  } else if (event.kind == InterfaceEventKind::kEventPointerMove) {
    const int row = popup.RowAt(event.relative);
    // The redraw covers the whole display, so it is asked for just when the pointer enters another
    // row or leaves the rows.
    if (std::exchange(popup.highlightedRow, row) != row) TheDisplay().InvalidateWholeDisplay();
  }
}

Size MeasurePopup(const std::vector<std::string_view>& rows) {
  int widest = 0;
  for (const std::string_view text : rows) {
    widest = std::max(widest, TheDisplay().MeasureTextWidth(kRowFont, text));
  }
  return {widest + kWidthMargin, static_cast<int>(rows.size()) * kRowHeight};
}

}  // namespace

Point FitPopup(Point wanted, Size size) {
  constexpr int kEdgeGap = 5;
  const auto fit = [](int start, int length, int room) {
    // In a room of 800, a popup 100 long at 700 would touch the edge and moves to 695; at 699 -
    // 100 = 599 it stays.
    return start + length >= room ? room - kEdgeGap - length : start;
  };
  return {fit(wanted.x, size.width, kMenuSize.width), fit(wanted.y, size.height, kMenuSize.height)};
}

void ShowPopupMenu(std::string_view rows, Point position, std::function<void(int)> onPick) {
  InterfaceSystem& interface = TheInterface();
  XciControlDefinition* const definition = interface.FindControlDefinition(kRowList);
  // Without the list's definition nothing opens, `onPick` is not called, and `popup` keeps its
  // contents.
  if (definition == nullptr) return;

  const std::vector<std::string_view> texts = SplitRows(rows);
  definition->size = MeasurePopup(texts);
  definition->list.rowHeight = kRowHeight;
  definition->list.outline = kOutlineColour;
  // This overwrites the callback of a popup that is still open, so that one ends without an
  // answer.
  popup = {Rect::At(FitPopup(position, definition->size), definition->size), kNoRow,
           std::move(onPick)};

  interface.CloseInterfaceScreen(screen::kPopupMenu);
  interface.OpenInterfaceScreen(screen::kPopupMenu, position, kDepth, HandlePopupMenuEvent);
  for (const std::string_view text : texts) {
    interface.AddInterfaceListItem({screen::kPopupMenu, kRowList}, text);
  }
  interface.SetButtonState({screen::kPopupMenu, kSurround}, ControlState::kNormal);
}

namespace {

// A drop list hangs from its control's lower edge, and stands on its upper edge where the menu
// has no room below. Either way the control itself stays in sight.
Point PlaceDropList(const Rect& control, Size list) {
  const Point below{control.x, control.Bottom()};
  const Point above{control.x, control.y - list.height};
  // FitPopup serves as the test for room: if it would move the list up, there is none below. With
  // no room above either, the lower point is returned, and ShowPopupMenu pulls the area in.
  return FitPopup(below, list).y == below.y || above.y < 0 ? below : above;
}

}  // namespace

void ShowDropList(std::string_view rows, const Rect& control, std::function<void(int)> onPick) {
  const Point at = PlaceDropList(control, MeasurePopup(SplitRows(rows)));
  ShowPopupMenu(rows, at, std::move(onPick));
}

void DrawPopupMenuHighlight() {
  if (popup.highlightedRow == kNoRow) return;
  const Rect row{popup.area.x, popup.area.y + popup.highlightedRow * kRowHeight, popup.area.width,
                 kRowHeight};
  TheDisplay().FillTranslucentRect(kScreen, row, kHighlightColour, kHighlightLevel);
  TheDisplay().DrawRectOutlineRgb(kScreen, row, kHighlightColour);
}

}  // namespace kv
