/*
 * Moves the map's size between the camera and a scenario header, and holds scroll targets within
 * the map, with centring built on the same clamp.
 */
#include "battleview/map_camera.h"

#include <algorithm>

#include "scenario/scenario_header.h"

namespace kv {

int MapCamera::GetMapSizeClass() const {
  return IsMapSize(map_.width) ? map_.width / kMapSizes.front() - 1 : 0;
}

bool MapCamera::SetMapSizeFromHeader(const ScenarioHeader& header) {
  const auto fits = [](int tiles) { return tiles >= 1 && tiles <= kMaxMapSize; };
  if (!fits(header.mapWidth) || !fits(header.mapHeight)) return false;
  map_ = {header.mapWidth, header.mapHeight};
  return true;
}

void MapCamera::GetMapSizeToHeader(ScenarioHeader& header) const {
  header.mapWidth = map_.width;
  header.mapHeight = map_.height;
}

void MapCamera::SetMapViewScrollTarget(Cell origin) {
  const auto onMap = [](int first, int mapTiles, int viewTiles) {
    // The max comes last, so a map smaller than the view gives 0 and not a negative start. With 64
    // tiles and 20 in view the largest start is 43.
    return std::max(std::min(first, mapTiles - viewTiles - 1), 0);
  };
  scrollTarget_ = {onMap(origin.x, map_.width, GetViewWidthTiles()),
                   onMap(origin.y, map_.height, GetViewHeightTiles())};
}

void MapCamera::CentreMapViewOnTile(Cell cell) {
  SetMapViewScrollTarget(cell - Cell{GetViewWidthTiles() / 2, GetViewHeightTiles() / 2});
}

}  // namespace kv
