/*
 * Converts between BMP files and pixels in memory. DecodeBmp checks the header, takes palette and
 * rows from the bytes after it, and has DecodeRows turn the picture upright while a small function
 * for each depth converts the pixels to the screen's format. EncodeBmp goes the other way, from
 * 8-bit channels to a 24-bit file.
 */
#include "display/surfaces/bmp_image.h"

#include <cassert>

namespace kv {
namespace {

constexpr std::size_t kPaletteColours = 256;
constexpr std::size_t kPaletteEntrySize = 4;

// 0 for a depth that the game does not read.
constexpr std::size_t BytesPerPixel(int bitCount) {
  switch (bitCount) {
    case 8: return 1;
    case 15:
    case 16: return 2;
    case 24: return 3;
    default: return 0;
  }
}

// Rows are padded to whole 32-bit words.
constexpr std::size_t RowSize(const BmpHeader& header) {
  // A 24-bit row of 5 pixels has 15 bytes and takes 16.
  return (header.size.width * BytesPerPixel(header.bitCount) + 3) / 4 * 4;
}

bool IsReadable(const BmpHeader& header) {
  const bool hasFullPalette = header.coloursUsed == 0 || header.coloursUsed == kPaletteColours;
  // The file size must cover the header, or cutting the header off in DecodeBmp would go out of
  // range. A negative height, which marks rows stored from the top, is refused too.
  return header.magic == BmpHeader::kMagic && header.fileSize >= BmpHeader::kStoredSize &&
         header.size.width > 0 && header.size.height > 0 && header.compression == 0 &&
         BytesPerPixel(header.bitCount) != 0 && (header.bitCount != 8 || hasFullPalette);
}

// The file stores blue first. A palette entry has a fourth byte, which is ignored.
Rgb ColourAt(ByteSpan bytes, std::size_t offset) {
  return {.red = bytes[offset + 2], .green = bytes[offset + 1], .blue = bytes[offset]};
}

// `pixelAt(row, x)` gives a pixel of a stored row.
PixelBuffer DecodeRows(const BmpHeader& header, ByteSpan rows, auto pixelAt) {
  PixelBuffer picture(header.size);
  for (int y = 0; y < header.size.height; ++y) {
    // Row 0 of the picture is the last one stored. The span runs on to the end of the data, so x
    // must stay below the width.
    const ByteSpan stored = rows.subspan((header.size.height - 1 - y) * RowSize(header));
    const std::span<Pixel> row = picture.View().Row(y);
    for (std::size_t x = 0; x < row.size(); ++x) row[x] = pixelAt(stored, x);
  }
  return picture;
}

}  // namespace

std::optional<PixelBuffer> DecodeBmp(ByteSpan file, PixelFormat format) {
  BmpHeader header;
  // The size in the header may not exceed the real one, as first() below needs that many bytes.
  // Bytes after it are ignored.
  if (!ReadRecord(file, header) || !IsReadable(header) || header.fileSize > file.size()) {
    return std::nullopt;
  }

  // The palette and the rows are taken to follow the header, wherever it says they are.
  ByteReader reader(file.first(header.fileSize).subspan(BmpHeader::kStoredSize));
  // Always 256 entries, so that any index byte finds its colour: index 255 starts at 1020 of 1024
  // bytes.
  const auto palette = reader.Take(header.bitCount == 8 ? kPaletteColours * kPaletteEntrySize : 0);
  const auto rows = reader.Take(RowSize(header) * header.size.height);
  if (!palette || !rows) return std::nullopt;

  return WithPixelFormat(format, [&](auto codec) {
    switch (header.bitCount) {
      case 8:
        return DecodeRows(header, *rows, [&](ByteSpan row, std::size_t x) {
          return codec.Pack(ColourAt(*palette, row[x] * kPaletteEntrySize));
        });
      case 24:
        return DecodeRows(header, *rows, [&](ByteSpan row, std::size_t x) {
          return codec.Pack(ColourAt(row, 3 * x));
        });
      default:
        return DecodeRows(header, *rows, [&](ByteSpan row, std::size_t x) {
          // Depths 15 and 16 are both read as 555, low byte first: the bytes 1F 7C make 0x7C1F.
          return codec.From555(static_cast<Pixel>(row[2 * x] | row[2 * x + 1] << 8));
        });
    }
  });
}

Bytes EncodeBmp(Size size, std::span<const Rgb> colours) {
  const auto width = static_cast<std::size_t>(size.width);
  assert(colours.size() == width * size.height);

  BmpHeader header{.size = size};
  // RowSize relies on the header's default of 24 bits. A picture of 2 by 2 has rows of 8 bytes, 16
  // in all, and a file of 70.
  header.imageSize = static_cast<std::uint32_t>(RowSize(header) * size.height);
  header.fileSize = header.dataOffset + header.imageSize;

  Bytes file(header.fileSize);
  std::ranges::copy(WriteRecord(header), file.begin());
  for (int y = 0; y < size.height; ++y) {
    // Worked out anew for each row, which skips the padding. In that 2 by 2 picture the top row
    // starts at 62 and the bottom one at 54.
    std::size_t offset = header.dataOffset + (size.height - 1 - y) * RowSize(header);
    for (const Rgb colour : colours.subspan(y * width, width)) {
      file[offset++] = colour.blue;
      file[offset++] = colour.green;
      file[offset++] = colour.red;
    }
  }
  return file;
}

}  // namespace kv
