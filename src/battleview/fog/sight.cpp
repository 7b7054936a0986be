// What the local side sees. Only tiles near which something has changed are looked at again.
#include <algorithm>
#include <optional>

#include "battle/battle_state.h"
#include "battleview/fog/sight_shapes.h"
#include "battleview/fog_of_war.h"
#include "battleview/map_view.h"
#include "world/cell_geometry.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

constexpr int kEyeHeight = 2;
constexpr int kHighestEye = 7;
constexpr int kPendingMargin = 5;
constexpr int kRedrawMargin = 4;

// Visits tiles in the shape's order, column by column from the left. RevealSightAreaPending relies
// on this to find its first and last columns.
void ForEachTileAround(const Lookout& lookout, const CellRect& map, auto visit) {
  for (const Cell offset : GetSightShape(lookout.radius, lookout.facing, lookout.cone)) {
    if (const Cell tile = lookout.tile + offset; map.Contains(tile)) visit(tile);
  }
}

}  // namespace

int GetSightHeight(Cell tile) {
  const auto* scenery = ObjectAs<SceneryLogicObject>(ThePathGrid().GetPathCell(tile).occupant);
  return TheMapView().GetTileHeight(tile) + (scenery ? scenery->GetSightHeight() : 0);
}

// Takes no sight away by itself: the tiles keep their inSight bit until ClearFogAreaPending finds
// them still pending.
void FogOfWar::MarkFogAreaPending(Cell centre, int radius) {
  if (!IsAnyFogEnabled()) return;
  const int reach = radius + kPendingMargin;
  const CellRect area{centre.x - reach, centre.y - reach, 2 * reach, 2 * reach};
  ForEachCell(Overlap(area, mapTiles_), [&](Cell tile) { working_[tile].pending = true; });
}

// Has to come after the lookouts' calls to RevealSightAreaPending, which take the pending mark off
// what they see. Run earlier, it would grey tiles that are still in sight.
void FogOfWar::ClearFogAreaPending(const CellRect& tiles) {
  if (!IsAnyFogEnabled()) return;
  ForEachCell(Overlap(tiles, mapTiles_), [&](Cell tile) {
    FogTileState& state = working_[tile];
    if (state.pending) state.pending = state.inSight = false;
  });
  MarkShroudCellsDirty(tiles);
}

bool FogOfWar::RevealSightArea(const Lookout& lookout) {
  if (!IsAnyFogEnabled()) return false;
  bool explored = false;
  ForEachTileAround(lookout, mapTiles_, [&](Cell tile) {
    // The cheap test comes first, so no ray is walked for tiles already explored.
    if (!working_[tile].explored && HasLineOfSight(tile, lookout.tile, lookout.eyeBonus)) {
      explored |= Explore(tile);
    }
  });
  return explored;
}

bool FogOfWar::RevealSightAreaPending(const Lookout& lookout) {
  if (!IsAnyFogEnabled()) return true;
  bool explored = false;
  std::optional<int> firstColumn;
  int lastColumn = 0;
  ForEachTileAround(lookout, mapTiles_, [&](Cell tile) {
    FogTileState& state = working_[tile];
    // Tiles that are not pending keep the state they have, which spares them the ray.
    if (!state.pending) return;
    // Counted before the line of sight is tested, so columns with pending tiles that stay hidden
    // are redrawn too.
    if (!firstColumn) firstColumn = tile.x;
    lastColumn = tile.x;

    if (!HasLineOfSight(tile, lookout.tile, lookout.eyeBonus)) return;
    state.inSight = state.everSeen = true;
    state.pending = false;
    // The compound assignment does not short-circuit, so Explore runs for every tile seen, even
    // after one has answered true.
    explored |= Explore(tile);
  });

  if (firstColumn) {
    // The columns come from the pending tiles found, but the rows span the whole reach. A radius
    // of 5 at row 20 gives a reach of 9, so 19 rows from row 11.
    const int reach = std::min(lookout.radius, kMaxSightRadius) + kRedrawMargin;
    MarkShroudCellsDirty({*firstColumn - kRedrawMargin, std::max(lookout.tile.y - reach, 0),
                          lastColumn - *firstColumn + 2 * kRedrawMargin, 2 * reach + 1});
  }
  return explored;
}

// Nothing on the way may rise above the slope from the eye to the target.
bool FogOfWar::HasLineOfSight(Cell target, Cell origin, int eyeBonus) const {
  if (!IsAnyFogEnabled()) return false;
  // Below this mode, heights do not matter. A lookout's own tile has an empty ray, which the last
  // line would take for out of reach.
  if (GetBattleOptions().fogMode < FogMode::kLineOfSight || target == origin) return true;

  const std::span<const Cell> ray = GetSightRay(target - origin);
  const int length = static_cast<int>(ray.size());
  const int eye = std::min(GetSightHeight(origin) + kEyeHeight + eyeBonus, kHighestEye);
  const int rise = GetSightHeight(target) - eye;
  // The ray's last entry is never tested. With an eye at 2, a target at 6 and a ray of four tiles,
  // the first three may be no higher than 3, 4 and 5.
  for (int step = 1; step < length; ++step) {
    const Cell tile = origin + ray[step - 1];
    if (!mapTiles_.Contains(tile) || GetSightHeight(tile) > eye + rise * step / length)
      return false;
  }
  // An empty ray here means that the target lies further off than kMaxSightRadius.
  return !ray.empty();
}

// Whether the tile was unexplored until now.
bool FogOfWar::Explore(Cell tile) {
  // A tile dirties its fog cells only when it is first explored, so looking at it again costs no
  // redraw.
  if (working_[tile].explored) return false;
  working_[tile].explored = true;
  MarkFogCellsDirty(tile);
  return true;
}

}  // namespace kv
