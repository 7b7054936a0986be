// The boxes that show the local player's resources, and the size of the army against its limit.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "data/resources.h"

namespace kv {

class DirtyRegion;
class MapCamera;

// Where the four counters go. The battle centres them, and the editor has none.
enum class CounterLayout { kNone, kInCorner, kLeftColumn, kLeft, kCentred, kRight, kRightColumn };

class SideCounters {
 public:
  SideCounters(const MapCamera& camera, DirtyRegion& dirty) : camera_(camera), dirty_(dirty) {}

  void SetResourceCounterLayout(CounterLayout layout);
  void InvalidateResourceCounters(std::optional<Resource> only = {});
  void DrawResourceCounters(const Rect& clip) const;

  void InvalidateCountBox();
  // Units are born and die without telling the view, so each frame compares the army with the
  // figures last shown.
  void InvalidateCountBoxIfChanged();
  void DrawCountBox(const Rect& clip) const;

  // In view pixels.
  static constexpr Size kCounterSize{50, 20};
  static constexpr Rect kCountBox{5, 5, 60, 20};
  Rect GetResourceCounterRect(Resource resource) const;

 private:
  const MapCamera& camera_;
  DirtyRegion& dirty_;
  // At the right: at every screen width the centred row would lie under the help box, whose text
  // then runs across the figures.
  CounterLayout layout_ = CounterLayout::kRight;
  // The army's size and limit as the box last showed them; none before the first frame.
  int shownArmySize_ = -1;
  int shownArmyLimit_ = -1;
};

}  // namespace kv
