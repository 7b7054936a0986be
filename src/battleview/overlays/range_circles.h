// The turning arcs that show how far the local player's heroes command.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "core/colour_packing.h"
#include "core/geometry.h"
#include "data/players.h"
#include "display/pixel_view.h"
#include "world/object_id.h"

namespace kv {

class UnitLogicObject;

struct RangeCircleUnit {
  PlayerId player = kNoPlayer;
  ObjectId id = kNoObject;
};

class RangeCircles {
 public:
  static constexpr int kMaxRangeCircles = 25;
  static constexpr int kRampCount = 5;
  static constexpr int kMaxRadius = 19;  // In tiles.
  static constexpr int kArcPoints = 1080;
  static constexpr int kDrawnPoints = 600;

  RangeCircles();

  // Also shows them. Units past the first 25 are left out.
  void SetRangeCircleUnits(std::span<const RangeCircleUnit> units);
  void HideRangeCircles();
  bool AreRangeCirclesOn() const { return on_; }
  void RefreshRangeCircleUnits();

  void RestoreRangeCircles();
  void DrawRangeCircles();
  bool RangeCirclesNeedFullPresent();  // Counts down after they have been hidden.

 private:
  struct Rgb5 {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;
  };
  using Ramp = std::array<Rgb5, kDrawnPoints>;

  struct Circle {
    RangeCircleUnit unit;
    bool valid = false;
    int ramp = 0;
    int radius = 0;
    // What the last draw left, for the restore.
    bool drawn = false;
    int radiusDrawn = 0;
    Point centreDrawn;
    std::vector<Pixel> saved;  // 2 x 2 for each drawn point.
  };

  void BuildRangeCircleTables();
  void BuildRangeCircleRamps();
  const UnitLogicObject* FindCircleUnit(const Circle& circle) const;
  void DrawCircle(Circle& circle, PixelView view, Point origin, bool is555);

  std::vector<std::array<Point, kArcPoints>> tables_;
  std::array<Ramp, kRampCount> ramps_{};
  std::vector<Circle> circles_;
  bool on_ = false;
  bool anyDrawn_ = false;
  int presentsOwed_ = 0;
  int framesSinceRefresh_ = 0;
  int phase_ = 0;
};

}  // namespace kv
