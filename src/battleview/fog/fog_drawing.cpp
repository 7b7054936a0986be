// The shroud is drawn over the terrain and under the objects; the fog layer over both.
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "display/display_system.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

// Calls `draw(cell, from, pixels)` for the part of each cell that lies within the clip rectangle.
void ForEachCellOnScreen(const FogCells& layer, const Rect& clip, auto draw) {
  // The lock must outlive the loop, since the pixels handed to draw belong to the locked screen.
  // Without a lock nothing is drawn.
  const SurfaceLock screen{TheDisplay(), kScreen};
  if (!screen) return;
  const MapView& view = TheMapView();
  const Rect area = clip.Intersection(view.GetViewRect()).Intersection(screen.Pixels().Bounds());
  if (area.IsEmpty()) return;

  // The last pixel inside is one short of the right and bottom edges; the edges themselves would
  // bring in a further cell when the area ends on a border.
  const CellRect cells =
      FogCellsBetween(view.ViewPixelToTile(area.TopLeft()),
                      view.ViewPixelToTile({area.Right() - 1, area.Bottom() - 1}));
  ForEachCell(Overlap(cells, layer.Bounds()), [&](Cell cell) {
    const Point corner = view.TileToViewPixel(TilesOfFogCell(cell).TopLeft());
    // A cell that hangs over the area's edge is cut: with its corner at x -20 and the area
    // starting at 0, drawing begins 20 pixels into the piece.
    const Rect part = Rect::At(corner, kFogCellPixels).Intersection(area);
    draw(cell, part.TopLeft() - corner, screen.Pixels().Part(part));
  });
}

}  // namespace

void FogOfWar::DrawShroudLayer(const Rect& clip) {
  if (!IsAnyFogEnabled()) return;
  ForEachCellOnScreen(shroudCells_, clip, [&](Cell cell, Point from, PixelView pixels) {
    if (!NeedsShroudPieces(cell)) return;
    for (const FogPieceCode code : shroudCells_[cell].pieces.All()) {
      pictures_.BlitShroudPiece(code, from, pixels);
    }
  });
}

void FogOfWar::DrawFogLayer(const Rect& clip) {
  if (!IsAnyFogEnabled()) return;
  ForEachCellOnScreen(fogCells_, clip, [&](Cell cell, Point from, PixelView pixels) {
    const FogCellPieces& pieces = fogCells_[cell].pieces;
    if (pieces.IsOnly(kAllClear)) return;
    for (const FogPieceCode code : pieces.All()) pictures_.BlitFogPiece(code, from, pixels);
  });
}

// The terrain greys a covered cell by itself, and grey is wasted where black will follow.
bool FogOfWar::NeedsShroudPieces(Cell cell) const {
  const FogCellPieces& grey = shroudCells_[cell].pieces;
  const FogCellPieces& black = fogCells_[cell].pieces;
  if (grey.IsOnly(kAllCovered) || grey.IsOnly(kAllClear)) return false;
  if (!exploreMode_) return true;
  // Grey is also left out when both layers show the same single piece, as its edge would coincide
  // with the black one.
  return !black.IsOnly(kAllCovered) && !(grey.count == 1 && grey == black);
}

ShroudState FogOfWar::GetShroudRectState(const Rect& worldPixels) const {
  if (!sightMode_) return ShroudState::kInSight;
  const Cell first = WorldPixelToTile(worldPixels.TopLeft());
  const Cell last = WorldPixelToTile({worldPixels.Right(), worldPixels.Bottom()});
  // The first tile sets the answer, and the first that differs from it ends the scan as mixed.
  const bool inSight = shown_.StateAt(first).inSight;
  for (int x = first.x; x <= last.x; ++x) {
    for (int y = first.y; y <= last.y; ++y) {
      if (shown_.StateAt({x, y}).inSight != inSight) return ShroudState::kMixed;
    }
  }
  return inSight ? ShroudState::kInSight : ShroudState::kOutOfSight;
}

bool FogOfWar::IsShroudCellCovered(Cell tile) const {
  if (!sightMode_) return false;
  // Answers for the whole fog cell, from the pieces last worked out. Tiles off the map count as
  // covered, and are tested first because they may have no cell to look up.
  return !mapTiles_.Contains(tile) || shroudCells_[FogCellOf(tile)].pieces.IsOnly(kAllCovered);
}

}  // namespace kv
