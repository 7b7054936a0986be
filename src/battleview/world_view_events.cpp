// How the view of a battle hears what the rules tell it.

#include "battleview/map_view.h"
#include "world/events/pictures.h"

namespace kv {

void RedrawResourceCounter(Resource resource) {
  if (HasMapView()) TheMapView().InvalidateResourceCounters(resource);
}

void RedrawViewArea(const Rect& viewPixels) {
  if (HasMapView()) TheMapView().InvalidateMapRect(viewPixels);
}

}  // namespace kv
