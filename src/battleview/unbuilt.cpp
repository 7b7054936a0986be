// Neutral bodies for what other folders already call here and is still to be written.

#include "battleview/game_view_overlays.h"
#include "battleview/overlays/path_lines.h"
#include "battleview/overlays/range_circles.h"
#include "battleview/overlays/weather.h"

namespace kv {

void RangeCircles::SetRangeCircleUnits(std::span<const RangeCircleUnit>) {}
void RangeCircles::RestoreRangeCircles() {}
void RangeCircles::DrawRangeCircles() {}
bool RangeCircles::RangeCirclesNeedFullPresent() { return false; }
void PathLines::ErasePathLines() {}
void PathLines::DrawPathLines() {}

}  // namespace kv
