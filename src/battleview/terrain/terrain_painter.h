// Draws and animates the terrain. Its pictures are loaded on demand within a budget, and each has
// a palette for every light, so that night and fog cost nothing for each pixel.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

#include "core/geometry.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/palettes.h"

namespace kv {

class DirtyRegion;
class MapCamera;
class TerrainMap;

struct TerrainImage {
  IndexedPicture picture;
  std::shared_ptr<const LightingPalettes> palettes;  // Its own, or those of its group.
  int age = 0;
};

class TerrainPainter {
 public:
  TerrainPainter(TerrainMap& terrain, const MapCamera& camera, DirtyRegion& dirty)
      : terrain_(terrain), camera_(camera), dirty_(dirty) {}

  void DrawTerrain(const Rect& clip);
  void AnimateTerrainCells();  // On every tick. Also ages the pictures.
  void SetMapViewOption(bool waterAnimation) { animated_ = waterAnimation; }
  void SetTileGridVisible(bool visible);

  // Null when it cannot be loaded. The next load may evict it.
  const TerrainImage* LoadTerrainPieceImage(int slot);
  void LoadTerrainCellImages();           // Those of the whole map; also restarts their animation.
  void SetTerrainImageBudget(int bytes);  // Drops every picture.

 private:
  TerrainMap& terrain_;
  const MapCamera& camera_;
  DirtyRegion& dirty_;

  std::map<int, TerrainImage> images_;  // By slot.
  std::map<int, std::shared_ptr<const LightingPalettes>> groupPalettes_;
  std::int64_t budgetBytes_ = 0;
  std::int64_t usedBytes_ = 0;
  std::optional<std::uint32_t> lastAgeing_;

  bool animated_ = true;
  int sharedStep_ = 0;
  std::optional<std::uint32_t> lastSharedStep_;
  bool gridVisible_ = false;
};

}  // namespace kv
