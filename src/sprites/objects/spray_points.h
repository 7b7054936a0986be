// The specks of foam behind a unit that moves through water.
#pragma once

#include <array>

#include "core/geometry.h"

namespace kv {

class SprayPoints {
 public:
  static constexpr int kMaxPoints = 24;

  bool HasLivePoints() const { return liveCount_ > 0; }

  void AddSprayPoint(Point nearWorldPixel);
  void AgeSprayPoints();
  void ClearSprayPoints() { *this = {}; }
  void DrawSprayPoints(const Rect& clip) const;

 private:
  struct Speck {
    Point position;
    int life = 0;
  };

  std::array<Speck, kMaxPoints> specks_{};
  int liveCount_ = 0;
};

}  // namespace kv
