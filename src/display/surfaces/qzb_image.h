// The game's own 8-bit image file (.QZB).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/fixed_text.h"
#include "core/stored_record.h"
#include "display/pixel_format.h"
#include "display/pixel_view.h"

namespace kv {

using Palette = std::array<Pixel, 256>;

struct QzbHeader {
  static constexpr std::size_t kStoredSize = 16404;
  static constexpr std::string_view kMagic = "QZR8BMP";

  FixedText<8> magic = kMagic;
  Size size;
  std::array<std::array<Palette, 8>, 4> paletteGroups{};  // 565 colours in the file.

  constexpr void Fields(auto& io) {
    io(magic, As<std::uint16_t>(size.width), As<std::uint16_t>(size.height), Padding<8>(), At<20>(),
       paletteGroups);
  }
};
static_assert(HasStoredSize<QzbHeader>());

struct QzbImage {
  static constexpr std::uint8_t kTransparentIndex = 0;
  static constexpr int kDisplayPalette = 4;  // Of the first group: the one that blits use.

  QzbHeader header;
  Bytes indices;  // Row by row from the top.

  const Palette& DisplayPalette() const { return header.paletteGroups[0][kDisplayPalette]; }
  BasicPixelView<const std::uint8_t> View() const {
    return {indices.data(), header.size, header.size.width};
  }
};

// The image with its palettes in the given format; nothing for a damaged file.
std::optional<QzbImage> DecodeQzb(ByteSpan file, PixelFormat format);
Bytes EncodeQzb(const QzbImage& image);

}  // namespace kv
