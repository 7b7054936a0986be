// Pictures of colour codes, and the 8-bit BMP files that hold terrain, fog and some sprites.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "display/rgb.h"
#include "sprites/graphics/palettes.h"

namespace kv {

// Sheets store their sizes in signed 16 bits.
constexpr bool IsPictureSize(Size size) {
  constexpr int kLargest = 32767;
  return size.width > 0 && size.width <= kLargest && size.height > 0 && size.height <= kLargest;
}

struct IndexedPicture {
  Size size;
  Bytes codes;  // Row after row from the top, without gaps.

  ByteSpan Row(int y) const {
    return ByteSpan(codes).subspan(static_cast<std::size_t>(y) * size.width, size.width);
  }
  bool operator==(const IndexedPicture&) const = default;
};

struct IndexedBitmap {
  IndexedPicture picture;
  std::array<Rgb, kPaletteSize> colours{};
};

// Nothing for a damaged file or one of another depth.
std::optional<IndexedBitmap> DecodeIndexedBitmap(ByteSpan file);
Bytes EncodeIndexedBitmap(const IndexedBitmap& bitmap);

}  // namespace kv
