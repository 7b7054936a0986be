// The minimap in its corner of the panel: which of its layers each tick repaints, how they are laid
// over one another, and the box that flashes where something has just happened.
#include "battle/battle_state.h"
#include "battle/input/control_groups.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "battleview/minimap/minimap.h"
#include "display/display_system.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

namespace surface_id {
inline constexpr SurfaceId kMarkerStrip{109};
inline constexpr SurfaceId kMinimapRim{110};
}  // namespace surface_id

constexpr int kMarkerSize = 64;
constexpr int kMarkerFrames = 16;  // Then it holds the last one.
// Counts 1 to 15 show a frame each, 16 to 99 hold frame 16, and at 100 the marker is dropped.
constexpr int kMarkerEnd = 100;

// What a step repaints. The first build paints the terrain and the sites as well.
enum class MinimapLayerSet : std::uint8_t {
  // Each layer is one bit, so a step can name several at once and DrawMinimap can test them one by
  // one.
  kUnits = 1,
  kStructures = 2,
  kShroud = 4,
  kSight = 8,
  kTerrainAndSites = 16,
};

// Turns the section's step into a set of layer bits. A step not listed, such as 9 or 11, repaints
// no layer, and the surfaces are then only laid over one another again.
constexpr int LayersOfStep(int step) {
  const int units = static_cast<int>(MinimapLayerSet::kUnits);
  const int structures = static_cast<int>(MinimapLayerSet::kStructures);
  const int shroud = static_cast<int>(MinimapLayerSet::kShroud);
  const int sight = static_cast<int>(MinimapLayerSet::kSight);
  const int first = static_cast<int>(MinimapLayerSet::kTerrainAndSites) | units | structures;
  switch (step) {
    case 5: return units;
    case 6: return units | structures;
    case 7: return units | shroud;
    case 8: return units | sight;
    case 10: return units | structures | shroud | sight;
    case 12: return first | sight;
    case 13: return first | shroud;
    case 14: return first | shroud | sight;
    case 15: return first;
    default: return 0;
  }
}

// Where a tile lies on the 128-pixel minimap, by the map's height.
Point MinimapPixelOfTile(Cell tile, int mapHeight) {
  switch (mapHeight) {
    case 64: return {2 * tile.x, 2 * tile.y};
    // Multiplying before dividing keeps more of the position: tile 101 gives 202 / 3 = 67, where
    // 101 / 3 * 2 would give 66.
    case 192: return {2 * tile.x / 3, 2 * tile.y / 3};
    case 256: return {tile.x / 2, tile.y / 2};
    default: return {tile.x, tile.y};
  }
}

}  // namespace

void CreatePanelMinimap() {
  CommandPanel* panel = FindCommandPanel();
  if (!panel || !HasMapView()) return;
  (void)CreateMinimap(TheMapView().GetMapSizeClass(), panel->Layout().minimap.TopLeft());
}

// Starts the flashing marker at the cell; the view itself does not move. With remember set, the
// place is recorded even when there is no panel to flash on.
void SetMinimapViewBox(Cell cell, bool remember) {
  if (remember) RecordEventLocation(cell);
  CommandPanel* panel = FindCommandPanel();
  if (!panel || !HasMapView()) return;
  panel->StartEventMarker(MinimapPixelOfTile(cell, TheMapView().GetMapHeightTiles()));
}

bool CommandPanel::IsEventMarkerRunning() const { return marker_.active; }

// Centres a 64-pixel square on the pixel and cuts it to the minimap, so that nothing is drawn
// outside its corner of the panel. While one marker runs, a request for another is dropped.
void CommandPanel::StartEventMarker(Point pixel) {
  if (marker_.active) return;
  const int half = kMarkerSize / 2;
  const int extent = kMinimapSize.width;
  MinimapEventMarker marker{.active = true};
  const int left = pixel.x - half;
  // The cut part is skipped in the source picture too. At x = 20 the square would begin at -12, so
  // drawing starts at 0, 12 pixels into the frame, and 52 wide.
  if (left < 0) {
    marker.offset.x = half - pixel.x;
    marker.to.x = 0;
    marker.size.width = pixel.x + half;
  } else if (pixel.x + half >= extent) {
    marker.to.x = left;
    // At x = 120 on a 128-pixel minimap the square begins at 88 and keeps 128 + 32 - 120 = 40
    // pixels.
    marker.size.width = extent + half - pixel.x;
  } else {
    marker.to.x = left;
    marker.size.width = kMarkerSize;
  }
  const int top = pixel.y - half;
  if (top >= 0) {
    marker.to.y = top;
    // The same cut downwards, reckoned from the top edge: y = 110 gives top 78 and a height of 50.
    marker.size.height = top + kMarkerSize >= extent ? extent - top : kMarkerSize;
  } else {
    marker.offset.y = -top;
    marker.to.y = 0;
    marker.size.height = top + kMarkerSize;
  }
  marker_ = marker;
}

void CommandPanel::AdvanceEventMarker() {
  if (!marker_.active) return;
  ++marker_.counter;
  // Clearing the whole marker also puts its counter back to 0 and lets StartEventMarker accept the
  // next one.
  if (marker_.counter >= kMarkerEnd) marker_ = {};
  // The layers are laid anew under it each time, so the section is drawn while it runs, and once
  // more when it has gone.
  InvalidateSection(PanelSection::kMinimap);
}

// Works in two stages: the layers named by the step are repainted on their own surfaces, then all
// the surfaces in use are laid on the screen. A layer left out of the step keeps its earlier
// picture.
void CommandPanel::DrawMinimap() {
  if (!HasPathGrid() || !HasMapView()) return;
  const int step = GetSectionValue(PanelSection::kMinimap);
  int layers = LayersOfStep(step);
  if (!minimapBuilt_) {
    const bool shroud = GetBattleOptions().fogMode != FogMode::kOff;
    const bool fog = GetBattleOptions().hiddenMap;
    // The first build ignores the section's step and picks a full set by the battle's options.
    // With fogMode on and hiddenMap off it takes 13: terrain, sites, units, structures and the
    // out-of-sight mask.
    layers = LayersOfStep(shroud && fog ? 14 : shroud ? 13 : fog ? 12 : 15);
    CreatePanelMinimap();
    minimapBuilt_ = true;
  }
  const auto has = [&](MinimapLayerSet layer) { return (layers & static_cast<int>(layer)) != 0; };
  if (has(MinimapLayerSet::kTerrainAndSites)) (void)UpdateMinimapTerrain();
  if (has(MinimapLayerSet::kUnits)) (void)DrawMinimapUnits();
  if (has(MinimapLayerSet::kStructures)) (void)DrawMinimapStructures();
  if (has(MinimapLayerSet::kTerrainAndSites)) (void)DrawMinimapSiteIcons();
  if (has(MinimapLayerSet::kShroud)) (void)DrawMinimapOutOfSightMask();
  if (has(MinimapLayerSet::kSight)) (void)DrawMinimapUnexploredMask();
  (void)SetMinimapViewport(TheMapView().GetViewCentreTile());

  DisplaySystem& display = TheDisplay();
  const Rect whole = Rect::At({}, kMinimapSize);
  const Point at = layout_.minimap.TopLeft();
  // The terrain is copied whole and so wipes the last picture, marker included. The layers after
  // it are keyed and let what lies below show through.
  display.BlitSurface(surface::kMinimapTerrain, whole, kScreen, at);
  for (SurfaceId layer :
       {surface::kMinimapStructures, surface::kMinimapSiteIcons, surface::kMinimapUnits}) {
    display.BlitSurfaceKeyed(layer, whole, kScreen, at);
  }
  const bool shroud = GetBattleOptions().fogMode != FogMode::kOff;
  // The masks go on after the units and structures, since they have to cover them.
  if (shroud) display.BlitSurfaceKeyed(surface::kMinimapOutOfSight, whole, kScreen, at);
  if (GetBattleOptions().hiddenMap) {
    display.BlitSurfaceKeyed(surface::kMinimapUnexplored, whole, kScreen, at);
  }
  display.BlitSurfaceKeyed(surface::kMinimapViewport, whole, kScreen, at);
  // A new marker stays unseen until AdvanceEventMarker has counted it once, so the strip's frame 0
  // is never drawn.
  if (marker_.active && marker_.counter > 0) {
    const int frame = std::min(marker_.counter, kMarkerFrames);
    // The frames lie side by side in the strip: frame 3 with 12 pixels cut from its left starts at
    // 64 * 3 + 12 = 204.
    const Rect from{kMarkerSize * frame + marker_.offset.x, marker_.offset.y, marker_.size.width,
                    marker_.size.height};
    display.BlitSurfaceKeyed(surface_id::kMarkerStrip, from, kScreen, at + marker_.to);
  }
  // The rim comes last, so that it lies over the marker and the view's outline as well.
  display.BlitSurfaceKeyed(surface_id::kMinimapRim, whole, kScreen, at);
}

}  // namespace kv
