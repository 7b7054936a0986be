// The turning arcs that show how far the local player's heroes command.
#pragma once

#include <span>
#include <vector>

#include "core/colour_packing.h"
#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

struct RangeCircleUnit {
  PlayerId player = kNoPlayer;
  ObjectId id = kNoObject;
};

class RangeCircles {
 public:
  static constexpr int kMaxRangeCircles = 25;

  void SetRangeCircleUnits(std::span<const RangeCircleUnit> units);  // Also shows them.
  void HideRangeCircles();
  bool AreRangeCirclesOn() const { return on_; }
  void RefreshRangeCircleUnits();

  void RestoreRangeCircles();
  void DrawRangeCircles();
  bool RangeCirclesNeedFullPresent();  // Counts down after they have been hidden.

 private:
  struct Circle {
    RangeCircleUnit unit;
    bool valid = false;
    int ramp = 0;
    int radius = 0;  // In tiles.
  };

  struct CoveredPixel {
    Point at;
    Pixel colour = 0;
  };

  std::vector<Circle> circles_;
  std::vector<CoveredPixel> covered_;  // In the order of drawing.
  bool on_ = false;
  int presentsOwed_ = 0;
  int framesSinceRefresh_ = 0;
  int phase_ = 0;
};

}  // namespace kv
