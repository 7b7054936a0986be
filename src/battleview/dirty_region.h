// The parts of the view that the next frame has to draw again, in view pixels.
#pragma once

#include <span>
#include <vector>

#include "core/geometry.h"

namespace kv {

// Whether a rectangle may be joined with one nearby.
enum class Merge : bool { kNo, kYes };

class DirtyRegion {
 public:
  static constexpr int kMaxDirtyRects = 90;  // One more, and the whole view is drawn.

  explicit DirtyRegion(Rect view) : area_(view) {}

  void InvalidateMapRect(const Rect& rect, Merge merge = Merge::kYes);
  void InvalidateMapView() { fullRedraw_ = true; }

  bool NeedsFullRedraw() const { return fullRedraw_; }
  bool IsDirty() const { return dirty_; }
  std::span<const Rect> DirtyRects() const { return rects_; }  // A dropped one is empty.

  // For the frame.
  void MergeDirtyRects();
  void ShiftDirtyRects(Point by);
  void ClearDirtyRects();

 private:
  Rect area_;
  std::vector<Rect> rects_;
  bool fullRedraw_ = true;
  bool dirty_ = false;
};

}  // namespace kv
