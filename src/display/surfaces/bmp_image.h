// BMP files: uncompressed, bottom row first, with 8, 15, 16 or 24 bits for a pixel.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "core/stored_record.h"
#include "display/pixel_format.h"
#include "display/pixel_view.h"

namespace kv {

struct BmpHeader {
  static constexpr std::size_t kStoredSize = 54;
  static constexpr std::uint16_t kMagic = 'B' | 'M' << 8;

  std::uint16_t magic = kMagic;
  std::uint32_t fileSize = 0;
  std::uint32_t dataOffset = kStoredSize;
  std::uint32_t infoSize = 40;
  Size size;
  std::uint16_t planes = 1;
  std::uint16_t bitCount = 24;
  std::uint32_t compression = 0;
  std::uint32_t imageSize = 0;
  Size pixelsPerMetre{4724, 4724};
  std::uint32_t coloursUsed = 0;

  constexpr void Fields(auto& io) {
    io(magic, fileSize, Padding<4>(), dataOffset, infoSize, At<18>(), size, planes, bitCount,
       compression, imageSize, pixelsPerMetre, coloursUsed, Padding<4>());
  }
};
static_assert(HasStoredSize<BmpHeader>());

// Nothing for a damaged file or one of another kind.
std::optional<PixelBuffer> DecodeBmp(ByteSpan file, PixelFormat format);

// A 24-bit file of these colours, which are given row by row from the top.
Bytes EncodeBmp(Size size, std::span<const Rgb> colours);

}  // namespace kv
