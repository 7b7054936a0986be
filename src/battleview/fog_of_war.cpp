/*
 * Keeps two planes of tile states, one for what has been seen and one for what is drawn, and sets
 * them up, answers queries from them, and saves and loads them. Queries take the shown plane
 * within the view and the working plane elsewhere, so that the answers match the screen. Loading
 * fills only the planes, so RebuildFogPieces must follow to bring the cells' pieces into line.
 */
#include "battleview/fog_of_war.h"

#include "battleview/map_view.h"
#include "core/files/binary_file.h"
#include "frontend/loading_screen.h"
#include "scenario/chunk.h"
#include "world/cell_geometry.h"

namespace kv {
namespace {

constexpr int kLoadingPercent = 20;
constexpr std::size_t kStoredPlaneSize =
    FogTileState::kStoredSize * FogPlane::kExtent * FogPlane::kExtent;

// Whatever the file holds beyond the map is dropped.
bool ReadPlane(BinaryFile& file, const CellRect& map, FogPlane& plane) {
  // A plane is read at its full extent, 321 x 321 x 4 = 412,164 bytes, whatever the map's size, so
  // that the next one starts at the right place in the file.
  Bytes bytes(kStoredPlaneSize);
  if (file.ReadBinaryFile(bytes) != bytes.size()) return false;

  // Decoded aside first, so a record that cannot be read leaves the caller's plane as it was.
  FogPlane stored;
  ByteReader reader(bytes);
  for (FogTileState& state : stored.AllTiles()) {
    if (!reader.Read(state)) return false;
  }
  ForEachCell(map, [&](Cell tile) { plane[tile] = stored[tile]; });
  return true;
}

void MarkAllDirty(FogCells& layer) {
  ForEachCell(layer.Bounds(), [&](Cell cell) { layer[cell].dirty = true; });
}

}  // namespace

// The cell layers are built from mapTiles_, which must therefore stay declared before them in the
// class.
FogOfWar::FogOfWar(bool sightMode, bool exploreMode)
    : sightMode_(sightMode),
      exploreMode_(exploreMode),
      mapTiles_(TheMapView().GetMapTiles()),
      shroudCells_(mapTiles_),
      fogCells_(mapTiles_) {
  UpdateLoadingProgress(kLoadingPercent);
  if (!IsAnyFogEnabled()) return;

  pictures_.LoadFogBitmaps();
  // Done even when only the fog layer is on, because RevealSightAreaPending explores nothing but
  // pending tiles.
  ResetShroudLayer();
  if (exploreMode_) ResetFogLayer();
}

// With every tile pending, the first look around finds all that the local side can see.
void FogOfWar::ResetShroudLayer() {
  ForEachCell(shroudCells_.Bounds(), [&](Cell cell) { shroudCells_[cell] = {.dirty = true}; });
  ForEachCell(mapTiles_, [&](Cell tile) {
    // With the shroud off, every map tile starts in sight in both planes.
    working_[tile].inSight = shown_[tile].inSight = !sightMode_;
    working_[tile].pending = true;
  });
  UpdateShroudPieces(mapTiles_);
}

void FogOfWar::ResetFogLayer() {
  ForEachCell(fogCells_.Bounds(), [&](Cell cell) { fogCells_[cell] = {.dirty = true}; });
  ForEachCell(mapTiles_,
              [&](Cell tile) { working_[tile].explored = shown_[tile].explored = false; });
  UpdateFogPieces(mapTiles_);
}

bool FogOfWar::IsFogTileRevealed(Cell tile) const {
  if (!IsAnyFogEnabled()) return true;
  const FogTileState state = StateForQuery(tile);
  // While the shroud is on, sight alone decides: an explored tile that is out of sight is not
  // revealed.
  return sightMode_ ? state.inSight : state.explored;
}

bool FogOfWar::IsFogTileExplored(Cell tile) const {
  if (!IsAnyFogEnabled()) return true;
  // Without the fog layer, nothing keeps that bit of the shown plane up to date.
  return (exploreMode_ ? StateForQuery(tile) : working_.StateAt(tile)).explored;
}

bool FogOfWar::IsFogTileClearShown(Cell tile) const {
  // A tile outside the plane has a blank state, and so is not clear while either layer is on.
  const FogTileState state = shown_.StateAt(tile);
  return (!exploreMode_ || state.explored) && (!sightMode_ || state.inSight);
}

FogTileState FogOfWar::StateForQuery(Cell tile) const {
  if (!HasMapView()) return working_.StateAt(tile);  // The objects outlast the view.
  // The column and the row after the view's last count as in it.
  const CellRect view = TheMapView().GetViewTiles();
  const bool inView = CellRect{view.x, view.y, view.width + 1, view.height + 1}.Contains(tile);
  return (inView ? shown_ : working_).StateAt(tile);
}

bool FogOfWar::SaveFogOfWar(BinaryFile& file) const {
  ByteWriter payload;
  // LoadFogOfWar reads the planes in this same order, working before shown.
  for (const FogPlane* plane : {&working_, &shown_}) {
    for (const FogTileState& state : plane->AllTiles()) payload.Write(state);
  }
  return WriteChunkBytes(file, kChunkTag, payload.Written());
}

bool FogOfWar::LoadFogOfWar(BinaryFile& file) {
  // If the second plane fails, the working one has already been replaced.
  return ReadPlane(file, mapTiles_, working_) && ReadPlane(file, mapTiles_, shown_);
}

void FogOfWar::RebuildFogPieces() {
  // Loading changes the planes without marking any cell, so all of them are marked before the
  // update.
  MarkAllDirty(shroudCells_);
  UpdateShroudPieces(mapTiles_);
  if (!exploreMode_) return;
  MarkAllDirty(fogCells_);
  UpdateFogPieces(mapTiles_);
}

}  // namespace kv
