// The behaviour button, its key and Ctrl + click open the pick list of profiles at the pointer.
#include "audio/sound_sets.h"
#include "battle/panel/slot_actions.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "panels/game_panel.h"
#include "panels/selection_panels.h"

namespace kv {

void OpenUnitAiProfilePanel() {
  if (!HasMapView()) return;
  MapView& view = TheMapView();
  // The list takes the place of a production list or a tutorial page, and of nothing else.
  if (IsGamePanelOpen(GamePanelKind::kProduction) || IsGamePanelOpen(GamePanelKind::kTutorialText))
    view.CloseMapViewPanel();
  const Point pointer =
      Component<DisplaySystem>::Exists() ? TheDisplay().GetCursorClientPos() : Point{-1, -1};
  view.OpenMapViewPanel(CreateAiProfileListPanel(pointer));
  PlayClickSound();
}

}  // namespace kv
