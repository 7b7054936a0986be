/*
 * Reads an 8-bit image as a header with palettes followed by one index byte per pixel, and writes
 * it back in that order.
 */
#include "display/surfaces/qzb_image.h"

#include <algorithm>

namespace kv {

std::optional<QzbImage> DecodeQzb(ByteSpan file, PixelFormat format) {
  ByteReader reader(file);
  QzbImage image;
  if (!reader.Read(image.header) || image.header.magic.View() != QzbHeader::kMagic) {
    return std::nullopt;
  }
  const Size size = image.header.size;
  // Widened before multiplying, because two 16-bit sides can give a product beyond int. A file
  // with too few indices is refused.
  const auto indices = reader.Take(static_cast<std::size_t>(size.width) * size.height);
  if (!indices) return std::nullopt;
  image.indices.assign(indices->begin(), indices->end());

  if (format == PixelFormat::k555) {
    for (auto& group : image.header.paletteGroups) {
      for (Palette& palette : group)
        std::ranges::transform(palette, palette.begin(), Convert565To555);
    }
  }
  return image;
}

Bytes EncodeQzb(const QzbImage& image) {
  ByteWriter writer;
  writer.Write(image.header);
  writer.Append(image.indices);
  return writer.Written();
}

}  // namespace kv
