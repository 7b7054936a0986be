// The minimap's own little screen in the panel: a press or a drag there moves the view, or, with
// the other button, gives an order at that place.
#include "battle/input/mouse_schemes.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "core/component.h"
#include "core/settings/options.h"
#include "display/interface/interface_event.h"
#include "display/interface/interface_system.h"

namespace kv {
namespace screen {
inline constexpr ScreenId kMinimap{126};
}
namespace control {
inline constexpr ControlId kMinimapPicture{103};
inline constexpr ControlId kMinimapGlow{21040};
}  // namespace control

namespace {

constexpr int kMinimapDepth = 1000;
// The lit piece of the glow's picture lies this far into it; the dark one is at its corner.
constexpr Point kLitGlowPiece{100, 100};

// With orders on the right button the left one moves the view, and the other way round.
bool IsViewButton(EventFlags flags) {
  const bool left = flags.Has(EventFlag::kLeftButton);
  return TheOptions().rightClickInterface ? left : !left;
}

void MoveViewTo(Point offset) {
  if (!HasMapView()) return;
  const float scale = static_cast<float>(TheMapView().GetMapWidthTiles()) / 128.0f;
  const Cell tile{static_cast<int>(scale * static_cast<float>(offset.x)),
                  static_cast<int>(scale * static_cast<float>(offset.y))};
  TheMapView().CentreMapViewOnTile(tile);
  (void)SetMinimapViewport(tile);
}

}  // namespace

void HandleMinimapEvent(const InterfaceEvent& event) {
  CommandPanel* panel = FindCommandPanel();
  if (!panel || event.control != control::kMinimapPicture) return;
  const Point offset{event.position.x - panel->Layout().minimap.x,
                     event.position.y - panel->Layout().minimap.y};
  if (event.kind == InterfaceEventKind::kEventPress) {
    panel->SetMinimapLeftButton(event.flags.Has(EventFlag::kLeftButton));
    if (IsViewButton(event.flags)) {
      MoveViewTo(offset);
    } else {
      HandleBattleMouse(event);  // The schemes take a press below the view as one on the minimap.
    }
  } else if (event.kind == InterfaceEventKind::kEventDrag) {
    // The drag keeps to the button that moved the view when it was pressed.
    if (panel->IsMinimapLeftButton() == TheOptions().rightClickInterface) MoveViewTo(offset);
  }
}

// The minimap's screen sits over the panel's own picture, where the layout puts the minimap.
void OpenPanelMinimapScreen(const PanelLayout& layout) {
  if (!Component<InterfaceSystem>::Exists()) return;
  InterfaceSystem& interface = TheInterface();
  (void)interface.OpenInterfaceScreen(screen::kMinimap, layout.minimap.TopLeft(), kMinimapDepth,
                                      HandleMinimapEvent);
  // Its hot area is dead until woken, and the panel's own would take the presses instead.
  (void)interface.SetButtonState({screen::kMinimap, control::kMinimapPicture},
                                 ControlState::kNormal);
}

void ShowMinimapGlow(bool lit) {
  if (!Component<InterfaceSystem>::Exists()) return;
  (void)TheInterface().SetControlImageOffset({screen::kMinimap, control::kMinimapGlow},
                                             lit ? kLitGlowPiece : Point{});
}

void CloseCommandPanel() {
  (void)DestroyMinimap();
  if (Component<InterfaceSystem>::Exists())
    (void)TheInterface().CloseInterfaceScreen(screen::kMinimap);
}

}  // namespace kv
