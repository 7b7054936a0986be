#include "display/pixel_view.h"

#include <algorithm>
#include <cstring>
#include <functional>

namespace kv {

PixelBuffer::PixelBuffer(Size size) {
  if (Rect::At({}, size).IsEmpty()) return;
  size_ = size;
  pixels_.resize(static_cast<std::size_t>(size.width) * size.height);
}

PixelBuffer::PixelBuffer(ConstPixelView original) : PixelBuffer(original.Extent()) {
  CopyPixels(original, View());
}

void FillPixels(PixelView target, Pixel colour) {
  for (int y = 0; y < target.Height(); ++y) std::ranges::fill(target.Row(y), colour);
}

void CopyPixels(ConstPixelView source, PixelView target) {
  const Rect common = source.Bounds().Intersection(target.Bounds());
  if (common.IsEmpty()) return;

  // Within one surface, a copy downwards must start at the bottom.
  const bool fromBottom = std::less<const Pixel*>()(source.Row(0).data(), target.Row(0).data());
  for (int i = 0; i < common.height; ++i) {
    const int y = fromBottom ? common.height - 1 - i : i;
    std::memmove(target.Row(y).data(), source.Row(y).data(), common.width * sizeof(Pixel));
  }
}

}  // namespace kv
