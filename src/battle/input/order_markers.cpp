#include "battle/input/mouse_schemes.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "sprites/objects/map_object.h"
#include "sprites/particles/particle_burst_map_object.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

// The sparks are drawn from their corner, and sort two rows below the clicked tile so that they
// show in front of what stands there.
constexpr Point kSparkOffset{16, 12};
constexpr Cell kRowsBelow{0, 2};

BurstSettings MarkerBurst(MarkerStyle style) {
  return {.count = 5,
          .colours = static_cast<BurstColour>(style),
          .motion = BurstMotion::kFalling,
          .spread = BurstSpread::kBounce,
          .row = 1,
          .speedClass = 1,
          .frames = BurstFrames::kShrink,
          .tint = BurstTint::kFadeOut};
}

}  // namespace

void PlaceOrderMarker(Point viewPoint, MarkerStyle style) {
  if (!TheOptions().mouseEffects || !HasMapView()) return;
  const MapView& view = TheMapView();
  const Point world =
      view.ViewPixelToWorldPixel({viewPoint.x - kSparkOffset.x, viewPoint.y - kSparkOffset.y});
  const Cell tile = view.ViewPixelToTile(viewPoint);
  if (ParticleBurstMapObject* burst = AllocParticleBurstObject(world, MarkerBurst(style))) {
    burst->SetDisplayTile(tile + kRowsBelow);
  }
}

}  // namespace kv
