// What the local player has explored, and has in sight. The shroud greys ground that is out of
// sight, and the fog layer blacks out ground that has never been seen. With both off, every tile is
// revealed and nothing else does anything.
#pragma once

#include "battleview/fog/fog_cells.h"
#include "battleview/fog/fog_pictures.h"
#include "battleview/fog/fog_plane.h"
#include "core/component.h"
#include "core/four_cc.h"
#include "core/geometry.h"
#include "world/direction.h"

namespace kv {

class BinaryFile;

// Someone looking around. Cones 0 to 3 are ever wider, and 4 is the whole circle.
struct Lookout {
  static constexpr int kAllRound = 4;
  static constexpr int kHighEye = 6;  // Of a building or a flyer.

  Cell tile;
  int radius = 0;
  Direction facing = Direction::kNorth;
  int cone = kAllRound;
  int eyeBonus = 0;
};

enum class ShroudState { kInSight, kOutOfSight, kMixed };

class FogOfWar {
 public:
  static constexpr FourCc kChunkTag = "SFWC"_cc;

  // For the map view's map.
  FogOfWar(bool sightMode, bool exploreMode);
  FogOfWar(const FogOfWar&) = delete;

  bool IsShroudEnabled() const { return sightMode_; }
  bool IsFogLayerEnabled() const { return exploreMode_; }
  bool IsAnyFogEnabled() const { return sightMode_ || exploreMode_; }
  void SetShroudEnabled(bool on) { sightMode_ = on; }
  // Switches the fog layer, the black one over ground never explored.
  void SetFogLayerEnabled(bool on) { exploreMode_ = on; }

  // Within the view these agree with what is drawn. Any tile may be asked for.
  bool IsFogTileRevealed(Cell tile) const;  // Whether what stands on it may be seen.
  bool IsFogTileExplored(Cell tile) const;
  bool IsFogTileClearShown(Cell tile) const;  // Neither layer was drawn over it.

  // Sight. The two that reveal answer whether any tile was newly explored.
  void MarkFogAreaPending(Cell centre, int radius);
  void ClearFogAreaPending(const CellRect& tiles);  // What is still pending falls out of sight.
  bool RevealSightArea(const Lookout& lookout);     // Only explores.
  bool RevealSightAreaPending(const Lookout& lookout);
  bool HasLineOfSight(Cell target, Cell origin, int eyeBonus) const;

  // The pieces of which the soft edges are made. Updating redraws the cells that change.
  void MarkShroudCellsDirty(const CellRect& tiles);
  void MarkFogCellsDirty(Cell tile);
  void UpdateShroudPieces(const CellRect& tiles);
  void UpdateFogPieces(const CellRect& tiles);

  // Clip rectangles are in view pixels.
  void DrawShroudLayer(const Rect& clip);
  void DrawFogLayer(const Rect& clip);
  // For the terrain, which is drawn grey where the shroud covers a whole cell.
  ShroudState GetShroudRectState(const Rect& worldPixels) const;
  bool IsShroudCellCovered(Cell tile) const;

  [[nodiscard]] bool SaveFogOfWar(BinaryFile& file) const;
  [[nodiscard]] bool LoadFogOfWar(BinaryFile& file);  // The payload, after the chunk's header.
  void RebuildFogPieces();                            // Once a whole saved game has been read.

 private:
  using SmoothCell = void (FogOfWar::*)(Cell cell);
  using ComputeCellPieces = FogCellPieces (FogOfWar::*)(Cell cell) const;

  void ResetShroudLayer();
  void ResetFogLayer();
  FogTileState StateForQuery(Cell tile) const;
  bool Explore(Cell tile);
  CellRect CellsToUpdate(const CellRect& tiles) const;
  void UpdatePieces(FogCells& layer, const CellRect& cells, SmoothCell smooth,
                    ComputeCellPieces compute);
  // A cell's shown tiles, from which its pieces are chosen.
  void SmoothShroudCell(Cell cell);
  void SmoothFogCell(Cell cell);
  FogCellPieces ComputeShroudCellPieces(Cell cell) const;
  FogCellPieces ComputeFogCellPieces(Cell cell) const;
  bool NeedsShroudPieces(Cell cell) const;

  bool sightMode_;
  bool exploreMode_;
  CellRect mapTiles_;
  FogPlane working_;  // What has been seen.
  FogPlane shown_;    // The same with smooth edges, and up to date only near the view.
  FogCells shroudCells_;
  FogCells fogCells_;
  FogPictures pictures_;
};

inline bool HasFogOfWar() { return Component<FogOfWar>::Exists(); }
inline FogOfWar& TheFogOfWar() { return Component<FogOfWar>::Get(); }

// The terrain's height and that of the scenery on it.
int GetSightHeight(Cell tile);

}  // namespace kv
