#include "display/pixel_view.h"

#include <algorithm>
#include <cstdint>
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

// Black, the fog's commonest fill, and white are one byte twice over, and so a byte fill.
void FillPixels(PixelView target, Pixel colour) {
  const auto low = static_cast<std::uint8_t>(colour);
  const bool oneByte = low == colour >> 8;
  for (int y = 0; y < target.Height(); ++y) {
    const std::span<Pixel> row = target.Row(y);
    if (oneByte) {
      std::memset(row.data(), low, row.size_bytes());
    } else {
      std::ranges::fill(row, colour);
    }
  }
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
