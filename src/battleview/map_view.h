// The window onto the map. It is put together from parts, and their operations are its own:
//
//   MapCamera        sizes, scrolling, coordinates
//   DirtyRegion      what the next frame has to draw again
//   TerrainMap       pieces, cells, and what each tile is like
//   TerrainPainter   the terrain's pictures
//   PlacementCursor, SideCounters, CountdownBox, ScoreBoxes, HelpBox
//
// The class itself adds the panel that is open over the map, and the frame.
#pragma once

#include <memory>
#include <optional>

#include "battleview/dirty_region.h"
#include "battleview/hud/countdown_box.h"
#include "battleview/hud/help_box.h"
#include "battleview/hud/placement_cursor.h"
#include "battleview/hud/score_boxes.h"
#include "battleview/hud/side_counters.h"
#include "battleview/map_camera.h"
#include "battleview/terrain/terrain_map.h"
#include "battleview/terrain/terrain_painter.h"
#include "core/component.h"
#include "core/content_ids.h"
#include "core/geometry.h"

namespace kv {

class GamePanel;

class MapView : public MapCamera,
                public DirtyRegion,
                public TerrainMap,
                public TerrainPainter,
                public PlacementCursor,
                public SideCounters,
                public CountdownBox,
                public ScoreBoxes,
                public HelpBox {
 public:
  // The map's size is in tiles, the others in pixels. The map starts as default terrain.
  MapView(Size screen, Rect view, Size map);
  MapView(const MapView&) = delete;
  ~MapView();

  // False when the terrain could not be loaded.
  bool IsMapViewReady() const { return ready_; }

  // Once the whole map has been read or generated. Until then the view is black.
  void MarkScenarioLoaded() { scenarioLoaded_ = true; }
  bool IsScenarioLoaded() const { return scenarioLoaded_; }
  void ClearTerrainToDefault();  // The editor's new map.

  void InvalidateWorldRect(const Rect& worldPixels) {
    InvalidateMapRect(worldPixels.Moved(-GetViewOriginPixels()));
  }

  // While one is open, another is dropped.
  void OpenMapViewPanel(std::unique_ptr<GamePanel> panel);
  // Tells the panel, which lives on until the safe point.
  void CloseMapViewPanel();
  GamePanel* GetOpenGameDialog() const { return panel_.get(); }

  // The picture that is laid over the view's lowest rows. Its transparent colour lets the map
  // show through. Drawn whole, or only where it meets a rectangle of the view.
  void SetMapViewBottomPanel(SurfaceId picture, Size size);
  void DrawMapViewBottomPanel() const;
  void DrawMapViewBottomPanel(const Rect& clip) const;

  void ApplyMapViewScroll();  // Before every frame.
  void DrawMapViewFrame();    // Also advances the objects and the weather, and presents.

 private:
  struct BottomPanel {
    SurfaceId picture{};
    Size size;
  };

  bool ScrollViewBySelfCopy();
  void CopyPictureWithin(Point by);
  void InvalidateFixedBoxes();
  void PrepareLayers();
  void DrawLayers(const Rect& clip);
  void DrawDragRectangle();
  void DrawBottomPanelForFrame(bool whole);
  void PresentView(bool whole);
  bool IsPresentedWhole();
  Rect BottomBand() const;

  bool ready_ = false;
  bool scenarioLoaded_ = false;
  std::unique_ptr<GamePanel> panel_;
  std::optional<BottomPanel> bottomPanel_;

  // As the last frame had them.
  std::optional<Cell> previousOrigin_;
  std::optional<Rect> previousDrag_;
  std::optional<Rect> drag_;
  bool scrollCopied_ = false;
};

inline bool HasMapView() { return Component<MapView>::Exists(); }
inline MapView& TheMapView() { return Component<MapView>::Get(); }

}  // namespace kv
