#include "battleview/map_view.h"

#include <utility>

#include "core/safe_point.h"
#include "core/system/heap.h"
#include "panels/game_panel.h"

namespace kv {

MapView::MapView(Size screen, Rect view, Size map)
    : MapCamera(screen, view, map),
      DirtyRegion(view),
      TerrainMap(*this, *this),
      TerrainPainter(*this, *this, *this),
      PlacementCursor(*this, *this),
      SideCounters(*this, *this),
      CountdownBox(*this, *this),
      ScoreBoxes(*this, *this),
      HelpBox(*this, *this) {
  if (!ReloadTerrainPieces()) return;
  SetTerrainImageBudget(static_cast<int>(TheMemoryBudget().terrainCache));
  FillWithDefaultTerrain();
  ready_ = true;
}

MapView::~MapView() = default;

void MapView::ClearTerrainToDefault() {
  SetTerrainImageBudget(static_cast<int>(TheMemoryBudget().terrainCache));
  ready_ = ReloadTerrainPieces();
  FillWithDefaultTerrain();
  MarkScenarioLoaded();
  LoadTerrainCellImages();
}

void MapView::OpenMapViewPanel(std::unique_ptr<GamePanel> panel) {
  if (!panel) return;
  // One handed over while another is open is never shown: it goes at once, undoing what its
  // opening did.
  if (panel_) {
    panel->OnClosed();
    return;
  }
  panel_ = std::move(panel);
  InvalidateMapView();
}

void MapView::CloseMapViewPanel() {
  if (!panel_) return;
  // Taken out first, so that it may open the next panel as it closes.
  std::unique_ptr<GamePanel> closing = std::move(panel_);
  InvalidateMapView();
  closing->OnClosed();
  DestroyAtSafePoint(std::move(closing));
}

void MapView::ApplyMapViewScroll() {
  if (!ready_) return;
  FollowScrollTarget();
  if (IsPlacementCursorActive()) InvalidatePlacementCursor();
}

}  // namespace kv
