/*
 * Collects dirty rectangles until the list would overflow, then keeps just a flag for the whole
 * screen, and ignores further rectangles until Clear resets both.
 */
#include "display/objects/dirty_list.h"

#include <algorithm>

#include "display/drawing/clipping.h"

namespace kv {

void DisplayDirtyList::AddDisplayDirtyRect(const Rect& area) {
  if (wholeScreen_ || area.IsEmpty()) return;
  if (std::ranges::any_of(areas_, [&](const Rect& old) { return Encloses(old, area); })) return;

  std::erase_if(areas_, [&](const Rect& old) { return Encloses(area, old); });
  // Swallowed rectangles are removed before this check, so a large area can still fit into a full
  // list.
  if (areas_.size() == kCapacity) return MarkWholeScreen();
  areas_.push_back(area);
}

void DisplayDirtyList::MarkWholeScreen() {
  areas_.clear();
  wholeScreen_ = true;
}

void DisplayDirtyList::Clear() {
  areas_.clear();
  wholeScreen_ = false;
}

}  // namespace kv
