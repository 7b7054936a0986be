// A panel over the map. The map view holds at most one, offers it the battle screen's events first,
// and draws it last.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/geometry.h"

namespace kv {

struct InterfaceEvent;

enum class GamePanelKind : std::uint8_t {
  kProduction = 1,
  kSpellBook,
  kRepair,
  kHeroInventory,
  kQuest,
  kIconChoice,
  kGameMenu,
  kTributeOrOptions,
  kLoadGame,
  kMessageBox,
  kResourceExchange,
  kPicture,
  kTutorialText,
  kNetworkPlayers,
  kAiProfileList,
  kMission,
  kLevelUp,
  kConversation = 19,
  kItemExchange,
};

class GamePanel {
 public:
  GamePanel(const GamePanel&) = delete;
  virtual ~GamePanel();

  GamePanelKind GetGameDialogKind() const { return kind_; }
  Rect Area() const { return area_; }

  // Each returns true when it has used the event up. A click that it lets pass reaches the map.
  virtual bool OnMouseMove(const InterfaceEvent& event);
  virtual bool OnButtonDown(const InterfaceEvent& event);
  virtual bool OnButtonUp(const InterfaceEvent& event);
  virtual bool OnTimer(const InterfaceEvent& event);
  virtual bool OnKey(const InterfaceEvent& event);
  virtual bool UpdateCursor(const InterfaceEvent& event);

  // Draws only what lies inside this part of the screen.
  virtual void Draw(Rect clip);
  // May come twice for one change.
  virtual void OnObjectsChanged();
  virtual void Invalidate();

  // A closed panel lives on until the safe point, so what must happen as it closes belongs here and
  // not in a destructor: committing items, resuming the game. The end of a battle does not call it.
  virtual void OnClosed();

  // The tutorial's pointer at a part of the panel: At(x,y) Corner(n) To(x,y) "text".
  void ShowPanelHintCallout(std::string_view description);

 protected:
  // At the usual place for the screen's width.
  GamePanel(GamePanelKind kind, Size size);

  void MoveTo(Point corner) { area_ = Rect::At(corner, area_.Extent()); }
  void Resize(Size size) { area_ = Rect::At(area_.TopLeft(), size); }
  void DrawPanelHintCallout(Rect clip) const;

 private:
  void HidePanelHintCallout();
  // The box's size, from its text.
  void MeasurePanelHintCallout();

  // Relative to the panel's corner.
  struct HintCallout {
    std::string text;
    Rect box;
    Point anchor;
    Point target;
  };

  GamePanelKind kind_;
  Rect area_;
  std::optional<HintCallout> hint_;
};

// What each CreateXxxPanel returns, for the map view's OpenMapViewPanel.
using GamePanelPtr = std::unique_ptr<GamePanel>;

// False when none is open, or there is no map view.
bool IsGamePanelOpen(GamePanelKind kind);

// Closes the open panel and gives the command panel back to the selection.
void CloseGamePanel();

}  // namespace kv
