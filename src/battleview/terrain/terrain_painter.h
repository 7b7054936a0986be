// Draws and animates the terrain. Its pictures are loaded on demand within a budget, and each has
// a palette for every light, so that night and fog cost nothing for each pixel. A picture keeps
// itself in screen pixels for the few lights it was last drawn in, within the same budget, so that
// drawing it is a copy of rows.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "core/geometry.h"
#include "display/pixel_view.h"
#include "platform/platform.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/palettes.h"

namespace kv {

class DirtyRegion;
class MapCamera;
class TerrainMap;
struct TerrainCell;

// The whole picture under one light.
struct ShownTerrain {
  LightingPalette light = LightingPalette::kDay;
  PixelBuffer pixels;
  std::uint64_t lastDrawn = 0;
};

struct TerrainImage {
  IndexedPicture picture;
  std::shared_ptr<const LightingPalettes> palettes;  // Its own, or those of its group.
  int age = 0;                                       // Periods since it was last drawn.
  std::vector<ShownTerrain> shown;                   // At most kShownLights.
};

// The present light, its grey out of sight, and a flash of lightning.
inline constexpr std::size_t kShownLights = 3;

// The frames of a piece that shares the common water cycle, and the cycle's steps.
inline constexpr int kSharedCycleFrames = 4;
inline constexpr int kSharedCycleSteps = 13;
inline constexpr int kSharedCycleStepMs = 200;
inline constexpr int kTerrainAgeingMs = 10000;

// The eight lights of a colour table, in the given pixel format.
LightingPalettes MakeTerrainPalettes(const std::array<Rgb, kPaletteSize>& colours,
                                     PixelFormat format);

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
  const TerrainImage* GetTerrainPieceImage(int slot) const;  // Only if it is loaded.
  void LoadTerrainCellImages();           // Those of the whole map; also restarts their animation.
  void SetTerrainImageBudget(int bytes);  // Drops every picture.
  std::int64_t GetTerrainImageBytes() const { return usedBytes_; }
  int GetSharedCycleStep() const { return sharedStep_; }

 private:
  struct PieceArea {
    int slot = 0;
    Point source;  // In the picture.
    Rect target;   // In view pixels.
    int frameHeight = 0;
  };

  void DrawTerrainPieceRect(PixelView view, const PieceArea& area);
  void PaintPicture(TerrainImage& image, LightingPalette light, Point source, PixelView target);
  ConstPixelView ShownPixels(TerrainImage& image, LightingPalette light);
  TerrainImage* LoadImage(int slot);
  std::optional<IndexedBitmap> ReadTerrainBitmap(int slot) const;
  std::shared_ptr<const LightingPalettes> PalettesFor(int slot, const IndexedBitmap& bitmap);
  bool MakeRoomFor(std::int64_t bytes);
  bool MakeRoomForPixels(std::int64_t bytes);
  void AgeTerrainImages(std::uint32_t now);
  bool StepSharedCycle(std::uint32_t now);
  void AnimateCell(Cell cell, bool sharedStepped, std::uint32_t now);
  void InvalidatePieceAt(Cell cell, const TerrainCell& first);

  TerrainMap& terrain_;
  const MapCamera& camera_;
  DirtyRegion& dirty_;

  std::map<int, TerrainImage> images_;  // By slot.
  std::map<int, std::shared_ptr<const LightingPalettes>> groupPalettes_;
  std::map<int, std::shared_ptr<const LightingPalettes>> ownPalettes_;  // By slot.
  std::int64_t budgetBytes_ = 0;
  std::int64_t usedBytes_ = 0;
  std::optional<std::uint32_t> nextAgeing_;
  std::uint64_t drawCount_ = 0;

  bool animated_ = true;
  int sharedStep_ = 0;
  std::optional<std::uint32_t> nextSharedStep_;
  bool gridVisible_ = false;
};

}  // namespace kv
