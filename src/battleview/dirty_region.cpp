/*
 * Collects changed rectangles, clipped to the view and widened to whole columns, until
 * ClearDirtyRects empties the list. When the list is full, a flag for the whole view takes over
 * and later rectangles are ignored.
 */
#include "battleview/dirty_region.h"

#include <cstdlib>

namespace kv {
namespace {

constexpr int kColumnWidth = 8;  // The terrain is drawn fastest in whole columns.
constexpr int kMergeDistance = 64;

bool Holds(const Rect& outer, const Rect& inner) { return outer.Intersection(inner) == inner; }

bool AreNear(const Rect& a, const Rect& b) {
  const auto near = [](int one, int other) { return std::abs(one - other) < kMergeDistance; };
  return (near(a.x, b.x) || near(a.Right(), b.Right())) &&
         (near(a.y, b.y) || near(a.Bottom(), b.Bottom()));
}

Rect WidenToColumns(const Rect& rect) {
  // The left edge is rounded down and the right edge up: 13 to 30 becomes 8 to 32.
  const int columnsToRight = (rect.Right() + kColumnWidth - 1) / kColumnWidth;
  return Rect::FromEdges(rect.x - rect.x % kColumnWidth, rect.y, columnsToRight * kColumnWidth,
                         rect.Bottom());
}

}  // namespace

void DirtyRegion::InvalidateMapRect(const Rect& rect, Merge merge) {
  // The flag starts set, so nothing is recorded before the first ClearDirtyRects.
  if (fullRedraw_) return;
  dirty_ = true;
  const Rect visible = rect.Intersection(area_);
  if (visible.IsEmpty()) return;
  const Rect added = WidenToColumns(visible);

  const auto growFirst = [&](auto takesIt) {
    for (Rect& slot : rects_) {
      if (slot.IsEmpty() || !takesIt(slot)) continue;
      slot = slot.Union(added);
      return true;
    }
    return false;
  };
  // All slots are tried for containment before any for nearness.
  if (growFirst([&](const Rect& slot) { return Holds(slot, added) || Holds(added, slot); })) return;
  if (merge == Merge::kYes && growFirst([&](const Rect& slot) { return AreNear(slot, added); })) {
    return;
  }

  if (std::ssize(rects_) < kMaxDirtyRects) {
    rects_.push_back(added);
  } else {
    fullRedraw_ = true;
  }
}

// Joins later rectangles into earlier ones in a single pass. Dropped ones stay as empty slots,
// since erasing them would invalidate the iterators, so readers must skip them.
void DirtyRegion::MergeDirtyRects() {
  for (auto first = rects_.begin(); first != rects_.end(); ++first) {
    for (auto later = first + 1; later != rects_.end() && !first->IsEmpty(); ++later) {
      if (later->IsEmpty()) continue;
      if (Holds(*later, *first)) {
        *first = {};
      } else if (Holds(*first, *later) || AreNear(*first, *later)) {
        *first = first->Union(*later);
        *later = {};
      }
    }
  }
}

void DirtyRegion::ShiftDirtyRects(Point by) {
  for (Rect& slot : rects_) slot = slot.Moved(by).Intersection(area_);
}

void DirtyRegion::ClearDirtyRects() {
  rects_.clear();
  fullRedraw_ = dirty_ = false;
}

}  // namespace kv
