// The areas of the screen that the next frame must draw and present again.
#pragma once

#include <span>
#include <vector>

#include "core/geometry.h"

namespace kv {

class DisplayDirtyList {
 public:
  static constexpr std::size_t kCapacity = 64;  // One more, and the whole screen is dirty.

  // A rectangle swallows those that lie inside it.
  void AddDisplayDirtyRect(const Rect& area);
  void MarkWholeScreen();
  void Clear();

  bool IsWholeScreen() const { return wholeScreen_; }
  // None while the whole screen is dirty. They may overlap, and reach beyond the screen.
  std::span<const Rect> Areas() const { return areas_; }

 private:
  std::vector<Rect> areas_;
  bool wholeScreen_ = false;
};

}  // namespace kv
