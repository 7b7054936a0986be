// Cutting rectangles and copies to size. Safe for any coordinates.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

#include "core/geometry.h"

namespace kv {

// A copy: the area that it covers, and the place in the source of that area's corner.
struct BlitArea {
  Rect target;
  Point source;

  constexpr bool IsEmpty() const { return target.IsEmpty(); }
  constexpr Rect SourceRect() const { return Rect::At(source, target.Extent()); }
  constexpr bool operator==(const BlitArea&) const = default;
};

// A coordinate worked out in 64 bits; one that does not fit is far outside every surface anyway.
constexpr int ToCoordinate(std::int64_t value) {
  using Limits = std::numeric_limits<int>;
  return static_cast<int>(std::clamp<std::int64_t>(value, Limits::min(), Limits::max()));
}

constexpr Rect ClipRectToBounds(const Rect& bounds, const Rect& rect) {
  return rect.Intersection(bounds);
}

// What is cut off at the left or the top moves the source by as much.
constexpr BlitArea ClipBlitToBounds(const Rect& bounds, const BlitArea& blit) {
  const Rect inside = ClipRectToBounds(bounds, blit.target);
  if (inside.IsEmpty()) return {};
  return {inside,
          {ToCoordinate(std::int64_t{blit.source.x} + inside.x - blit.target.x),
           ToCoordinate(std::int64_t{blit.source.y} + inside.y - blit.target.y)}};
}

// The same from the other side: what the source does not have is not drawn.
constexpr BlitArea ClipBlitToSource(const Rect& sourceBounds, const BlitArea& blit) {
  const BlitArea reverse =
      ClipBlitToBounds(sourceBounds, {blit.SourceRect(), blit.target.TopLeft()});
  return {reverse.SourceRect(), reverse.target.TopLeft()};
}

// False for an empty `inner`.
constexpr bool Encloses(const Rect& outer, const Rect& inner) {
  return !inner.IsEmpty() && outer.Intersection(inner) == inner;
}

}  // namespace kv
