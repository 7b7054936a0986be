// The boxes that show the local player's resources, and the size of the army against its limit.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "data/resources.h"

namespace kv {

class DirtyRegion;
class MapCamera;

enum class CounterLayout { kNone, kInCorner, kLeftColumn, kLeft, kCentred, kRight, kRightColumn };

class SideCounters {
 public:
  SideCounters(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  void SetResourceCounterLayout(CounterLayout layout);
  void InvalidateResourceCounters(std::optional<Resource> only = {});
  void DrawResourceCounters(const Rect& clip) const;

  void InvalidateCountBox();
  void DrawCountBox(const Rect& clip) const;

 private:
  const MapCamera& camera_;
  DirtyRegion& dirty_;
  CounterLayout layout_ = CounterLayout::kCentred;
};

}  // namespace kv
