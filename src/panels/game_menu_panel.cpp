// The menu of a battle: load, save, pause, options, the goal, resign and quit.

#include <array>
#include <optional>

#include "battle/pause.h"
#include "battleview/game_view_overlays.h"
#include "battleview/map_view.h"
#include "core/game_clock.h"
#include "core/game_mode.h"
#include "core/settings/options.h"
#include "core/text/game_text.h"
#include "display/display_system.h"
#include "display/interface/interface_event.h"
#include "frontend/help.h"
#include "panels/framed_panel.h"
#include "panels/menu_panels.h"
#include "panels/panel_parts.h"
#include "scenario/saved_games/saved_game.h"
#include "scenario/saved_games/saved_game_path.h"
#include "scenario/victory.h"

namespace kv {
namespace {

constexpr Size kPanelSize{400, 431};
constexpr PanelPlaces kPlaces{{1024, 350}, {824, 195}, {624, 95}, {380, 12}};
constexpr FourCc kBackgroundSprite = "EMDG"_cc;
constexpr Point kCloseButton{179, 369};
constexpr int kLabelCentre = 193;
constexpr Point kTitle{kLabelCentre, 32};
constexpr TextId kTitleText{316};
constexpr int kItemLeft = 62;
constexpr int kItemRight = 325;

constexpr TextId kSavedText{304};
constexpr TextId kSaveFailedText{305};
constexpr TextId kSavedOverText{753};
constexpr int kSaveNoticeLength = 3;

// kRows gives each item its place and text, IsAvailable says when it can be used, and Act carries
// it out; a new item needs all three.
enum class GameMenuItem { kLoad, kSave, kPause, kOptions, kBattleGoal, kResign, kQuit };

struct ItemRow {
  GameMenuItem item;
  int top;  // The row lies strictly between top and top + 31.
  TextId label;
  int labelY;
};

// Tops are 37 apart and rows 31 high with both edges excluded, so the first row takes y from 85 to
// 114, and 115 to 121 belongs to no row. Each label sits 9 below its top.
constexpr std::array kRows{
    ItemRow{GameMenuItem::kLoad, 84, TextId{306}, 93},
    ItemRow{GameMenuItem::kSave, 121, TextId{307}, 130},
    ItemRow{GameMenuItem::kPause, 158, TextId{317}, 167},
    ItemRow{GameMenuItem::kOptions, 195, TextId{319}, 204},
    ItemRow{GameMenuItem::kBattleGoal, 232, TextId{320}, 241},
    ItemRow{GameMenuItem::kResign, 269, TextId{312}, 278},
    ItemRow{GameMenuItem::kQuit, 306, TextId{321}, 315},
};
constexpr int kRowHeight = 31;
constexpr TextId kResumeText{318};

// Without the overlays the notice is dropped; the outcome of the save is the same.
void ShowSaveNotice(TextId text) {
  if (!HasGameViewOverlays()) return;
  GameViewOverlays& overlays = TheGameViewOverlays();
  overlays.SetOverlayMessageText(GetGameString(text));
  overlays.ShowOverlayMessage(BannerKind::kCentredShort, kSaveNoticeLength, -1);
}

void SaveFromMenu() {
  // The picture in the saved game shows the battle, not the menu.
  if (HasMapView()) TheMapView().DrawMapViewFrame();
  // Asked before saving, since afterwards the file exists in either case and the notice could not
  // tell a first save from an overwrite.
  const bool existed = SavedGameExists();
  if (!SaveGameToFile()) {
    ShowSaveNotice(kSaveFailedText);
  } else {
    ShowSaveNotice(existed ? kSavedOverText : kSavedText);
  }
}

// Takes ownership of the panel. With no map view nothing is opened and the panel is destroyed on
// return; a null panel is ignored.
void OpenOverMap(GamePanelPtr panel) {
  if (panel && HasMapView()) TheMapView().OpenMapViewPanel(std::move(panel));
}

class GameMenuPanel final : public FramedPanel {
 public:
  GameMenuPanel()
      : FramedPanel(GamePanelKind::kGameMenu, kPanelSize, kBackgroundSprite, kCloseButton) {
    // The base class has already put the panel at the usual place; the menu has places of its own.
    MoveTo(PlaceForScreen(kPlaces));
    // Read once for the life of the panel, so drawing and hit tests do not look for the file each
    // time. Saving from the menu closes it, and the next menu reads afresh.
    savedGameExists_ = SavedGameExists();
  }

 private:
  bool IsActiveAt(Point pointer) const override { return HitTestGameMenuItem(pointer).has_value(); }

  void FollowPointer(Point pointer) override {
    const std::optional<GameMenuItem> item = HitTestGameMenuItem(pointer);
    // Two empty values compare equal, so moving over parts without an item causes no redraw.
    if (item == hovered_) return;
    hovered_ = item;
    Invalidate();
  }

  // A release over an item acts, wherever the press began.
  bool ReleaseAt(const InterfaceEvent& event) override {
    if (const std::optional<GameMenuItem> item = HitTestGameMenuItem(event.position)) {
      // Act refuses some items once the battle is decided. The release then counts as unused here,
      // though FramedPanel still uses it up when it lies inside the panel.
      if (Act(*item)) return true;
    }
    Invalidate();
    return false;
  }

  void DrawContents(DisplaySystem& display, Point corner) override {
    display.DrawTextCentred(panel_font::kHeading, corner + kTitle, GetGameString(kTitleText));
    for (const ItemRow& row : kRows) {
      const FontId font = IsAvailable(row.item) ? panel_font::kLabel : panel_font::kDimLabel;
      display.DrawTextCentred(font, corner + Point{kLabelCentre, row.labelY}, Label(row));
      // The lit text goes over the ordinary one. Only an available item can become hovered_,
      // because the hit test passes over the others.
      if (hovered_ == row.item) {
        display.DrawTextCentred(panel_font::kLitLabel, corner + Point{kLabelCentre, row.labelY},
                                Label(row));
      }
    }
  }

  static std::string Label(const ItemRow& row) {
    if (row.item == GameMenuItem::kPause && IsPaused()) return GetGameString(kResumeText);
    return GetGameString(row.label);
  }

  // Decides both the dimming and the hit test, so a dim row cannot be clicked. A multiplayer game
  // keeps options, goal, resign and quit; the tutorial keeps pause, options, resign and quit.
  // Tournament mode takes away only load and save.
  bool IsAvailable(GameMenuItem item) const {
    const GameMode mode = GetGameMode();
    const bool fileItems = mode != GameMode::kMultiplayer && mode != GameMode::kTutorial &&
                           !TheAdvancedOptions().tournamentMode;
    switch (item) {
      case GameMenuItem::kLoad: return fileItems && savedGameExists_;
      case GameMenuItem::kSave: return fileItems;
      case GameMenuItem::kPause: return mode != GameMode::kMultiplayer;
      case GameMenuItem::kBattleGoal: return mode != GameMode::kTutorial;
      default: return true;
    }
  }

  // Takes a screen position and makes it relative to the panel. The side edges are excluded too,
  // so x runs from 63 to 324. An unavailable row gives no item, just like a gap between rows.
  std::optional<GameMenuItem> HitTestGameMenuItem(Point pointer) const {
    const Point p = Relative(pointer);
    if (p.x <= kItemLeft || p.x >= kItemRight) return std::nullopt;
    for (const ItemRow& row : kRows) {
      if (p.y > row.top && p.y < row.top + kRowHeight && IsAvailable(row.item)) return row.item;
    }
    return std::nullopt;
  }

  // True when the item did something.
  static bool Act(GameMenuItem item) {
    // A decided battle leaves only options and the goal working; the other items return false
    // before anything is closed.
    const bool decided = IsBattleDecided();
    switch (item) {
      case GameMenuItem::kLoad:
        if (decided) return false;
        // The menu is closed before its successor opens, because the map view holds one panel at
        // most. The closed menu lives on until the safe point, so returning through its handlers
        // is still valid.
        CloseGamePanel();
        OpenOverMap(CreateLoadGamePanel());
        return true;
      case GameMenuItem::kSave:
        if (decided) return false;
        // Closed first, so that the frame drawn for the saved picture no longer has the menu in
        // it.
        CloseGamePanel();
        SaveFromMenu();
        return true;
      case GameMenuItem::kPause:
        if (decided) return false;
        CloseGamePanel();
        TogglePauseWithNotice();
        return true;
      case GameMenuItem::kOptions:
        CloseGamePanel();
        OpenOverMap(CreateGameOptionsPanel());
        return true;
      // No CloseGamePanel call here, unlike every other item.
      case GameMenuItem::kBattleGoal: ShowBattleGoalPopup(); return true;
      case GameMenuItem::kResign:
        if (decided) return false;
        CloseGamePanel();
        OpenOverMap(CreateMessageBoxPanel(MessageBoxMode::kResign));
        return true;
      case GameMenuItem::kQuit:
        if (decided) return false;
        CloseGamePanel();
        OpenOverMap(CreateMessageBoxPanel(MessageBoxMode::kQuit));
        return true;
    }
    return false;
  }

  std::optional<GameMenuItem> hovered_;
  bool savedGameExists_ = false;
};

}  // namespace

GamePanelPtr CreateGameMenuPanel() { return std::make_unique<GameMenuPanel>(); }

}  // namespace kv
