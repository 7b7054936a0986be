/*
 * Converts between 8-bit BMP files and pictures of codes. Both directions share one head record
 * and one row padding, and both turn the rows over, because the file stores the bottom row first.
 */
#include "sprites/graphics/indexed_picture.h"

#include <cstdint>

#include "display/surfaces/bmp_image.h"

namespace kv {
namespace {

constexpr int kBitsPerCode = 8;

// The pixels follow at once, wherever the header says that they begin.
struct IndexedBitmapHead {
  static constexpr std::size_t kStoredSize = 1078;

  BmpHeader header;
  std::array<Rgb, kPaletteSize> colours{};

  constexpr void Fields(auto& io) {
    io(header);
    for (Rgb& colour : colours) io(colour.blue, colour.green, colour.red, Padding<1>());
  }
};
static_assert(HasStoredSize<IndexedBitmapHead>());

// Rounds up to a multiple of four: a width of 5 gives 8, and 8 stays 8.
constexpr std::size_t PaddedRowBytes(int width) { return (width + 3) / 4 * 4; }

constexpr std::size_t FileBytes(Size size) {
  return IndexedBitmapHead::kStoredSize + PaddedRowBytes(size.width) * size.height;
}

}  // namespace

std::optional<IndexedBitmap> DecodeIndexedBitmap(ByteSpan file) {
  ByteReader reader(file);
  IndexedBitmapHead head;
  if (!reader.Read(head)) return std::nullopt;
  const BmpHeader& header = head.header;
  const Size size = header.size;
  // The size is checked before FileBytes uses it, since a negative one would turn into a huge
  // unsigned number. Bytes after the stated file size are allowed, but the padded rows must fit,
  // which keeps the subspans below in bounds.
  if (header.magic != BmpHeader::kMagic || header.bitCount != kBitsPerCode ||
      !IsPictureSize(size) || header.fileSize > file.size() || header.fileSize < FileBytes(size)) {
    return std::nullopt;
  }

  IndexedBitmap bitmap{{size, {}}, head.colours};
  Bytes& codes = bitmap.picture.codes;
  codes.reserve(static_cast<std::size_t>(size.width) * size.height);
  // Of three rows, file row 2 becomes picture row 0.
  for (int y = size.height - 1; y >= 0; --y) {
    const ByteSpan row = reader.Rest().subspan(y * PaddedRowBytes(size.width), size.width);
    codes.insert(codes.end(), row.begin(), row.end());
  }
  return bitmap;
}

// The size is not checked here: the picture must hold width times height codes, or Row reaches
// past them.
Bytes EncodeIndexedBitmap(const IndexedBitmap& bitmap) {
  const Size size = bitmap.picture.size;
  ByteWriter writer;
  writer.Write(IndexedBitmapHead{{.fileSize = static_cast<std::uint32_t>(FileBytes(size)),
                                  .dataOffset = IndexedBitmapHead::kStoredSize,
                                  .size = size,
                                  .bitCount = kBitsPerCode},
                                 bitmap.colours});
  // Zero to three bytes, the same for every row.
  const Bytes padding(PaddedRowBytes(size.width) - size.width);
  for (int y = size.height - 1; y >= 0; --y) {
    writer.Append(bitmap.picture.Row(y));
    writer.Append(padding);
  }
  return writer.Written();
}

}  // namespace kv
