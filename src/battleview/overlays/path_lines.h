// The dotted lines and markers that show where the selection has been ordered to go.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/geometry.h"

namespace kv {

class PathLines {
 public:
  void SetPathLinesMode(bool on);  // While a key that queues orders is held.
  void FlashPathLines();           // For half a second after an order.

  bool PathLinesNeedDrawing() const { return flashEnd_ || held_ || changed_; }
  void ErasePathLines();
  void DrawPathLines();

 private:
  bool held_ = false;
  bool changed_ = false;
  std::optional<std::uint32_t> flashEnd_;  // Real time, like the next.
  std::optional<std::uint32_t> nextPhaseTime_;
  int phase_ = 0;
  std::vector<Rect> drawnAreas_;  // In world pixels.
};

}  // namespace kv
