// Which part of the map is in view. View pixels count from the corner of the view.
#pragma once

#include "core/geometry.h"
#include "core/tiles.h"

namespace kv {

struct ScenarioHeader;

class MapCamera {
 public:
  // The map's size is in tiles, the others in pixels.
  MapCamera(Size screen, Rect view, Size map) : screen_(screen), view_(view), map_(map) {}

  int GetMapViewScreenWidth() const { return screen_.width; }
  Rect GetViewRect() const { return view_; }
  int GetViewWidthPixels() const { return view_.width; }
  int GetViewHeightPixels() const { return view_.height; }
  int GetViewWidthTiles() const { return TilesIn(view_.width, kTileSize.width); }
  int GetViewHeightTiles() const { return TilesIn(view_.height, kTileSize.height); }

  int GetMapWidthTiles() const { return map_.width; }
  int GetMapHeightTiles() const { return map_.height; }
  CellRect GetMapTiles() const { return {0, 0, map_.width, map_.height}; }
  int GetMapSizeClass() const;  // 0 to 3, for 64 to 256 tiles.
  [[nodiscard]] bool SetMapSizeFromHeader(const ScenarioHeader& header);
  void GetMapSizeToHeader(ScenarioHeader& header) const;

  // The first tile in view, and its corner in world pixels.
  Cell GetViewOrigin() const { return origin_; }
  Point GetViewOriginPixels() const { return TileToWorldPixel(origin_); }
  Cell GetViewCentreTile() const {
    return origin_ + Cell{GetViewWidthTiles() / 2, GetViewHeightTiles() / 2};
  }
  CellRect GetViewTiles(int margin = 0) const {
    return {origin_.x - margin, origin_.y - margin, GetViewWidthTiles() + 2 * margin,
            GetViewHeightTiles() + 2 * margin};
  }
  bool IsInMapViewport(Cell cell, int margin = 0) const {
    return GetViewTiles(margin).Contains(cell);
  }

  // The origin follows at the next tick. The map's last column and row never come into view.
  void SetMapViewScrollTarget(Cell origin);
  void CentreMapViewOnTile(Cell cell);
  Cell GetMapViewScrollTarget() const { return scrollTarget_; }
  // Jumps there at once.
  void SetViewOrigin(Cell origin) { origin_ = scrollTarget_ = origin; }

  Cell ViewPixelToTile(Point pixel) const { return origin_ + WorldPixelToTile(pixel); }
  Point TileToViewPixel(Cell cell) const { return TileToWorldPixel(cell - origin_); }
  // Comes out half a tile further right and down than GetViewOriginPixels() alone would put it.
  Point ViewPixelToWorldPixel(Point pixel) const { return pixel + TileToWorldPixelCentre(origin_); }

 protected:
  void FollowScrollTarget() { origin_ = scrollTarget_; }

 private:
  static constexpr int TilesIn(int pixels, int tile) { return (pixels - (tile - 1)) / tile + 1; }

  Size screen_;
  Rect view_;
  Size map_;
  Cell origin_;
  Cell scrollTarget_;
};

}  // namespace kv
