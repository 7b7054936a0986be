// The window onto the map: its terrain, its camera and the frame that is drawn of it.
#pragma once

#include <memory>

#include "core/component.h"
#include "core/content_ids.h"
#include "core/four_cc.h"
#include "core/geometry.h"

namespace kv {

class GamePanel;

class MapView {
 public:
  // The map's size is in tiles, the others in pixels.
  MapView(Size screen, Rect view, Size map);
  MapView(const MapView&) = delete;
  ~MapView();

  // False when the terrain could not be loaded.
  bool IsMapViewReady() const;

  // Once the whole map has been read or generated.
  void MarkScenarioLoaded();
  bool IsScenarioLoaded() const;
  void LoadTerrainCellImages();

  FourCc GetTerrainPieceTagAt(Cell cell) const;
  int GetTileTerrainKind(Cell cell) const;
  bool IsTilePassable(Cell cell) const;
  int GetTileHeight(Cell cell) const;

  // Makes this the first tile in view, without scrolling there.
  void PlaceMapViewAt(Cell origin);

  void SetMapViewWaterAnimation(bool animated);
  // The picture that is laid over the view's lowest rows.
  void SetMapViewBottomPanel(SurfaceId picture, Size size);
  void SetResourceCounterLayout(int layout);

  // Opening is ignored while another is open.
  void OpenMapViewPanel(std::unique_ptr<GamePanel> panel);
  void CloseMapViewPanel();

  // Makes the place that is being scrolled to the view's origin.
  void ApplyMapViewScroll();

  void InvalidateMapView();
  void DrawMapViewFrame();
};

inline bool HasMapView() { return Component<MapView>::Exists(); }
inline MapView& TheMapView() { return Component<MapView>::Get(); }

constexpr Point TileToWorldPixelCentre(Cell cell) {
  return {cell.x * kTileSize.width + kTileSize.width / 2,
          cell.y * kTileSize.height + kTileSize.height / 2};
}

}  // namespace kv
