// Feeds any bytes to the readers of pictures and sprite sheets: BMP files in every depth, the
// game's own QZB images, indexed bitmaps for terrain and fog, and sprite sheets in both of their
// kinds. The first byte chooses the reader. A sheet that is taken is then walked over as drawing
// walks it, row by row and pixel by pixel, which must stay inside what was read.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "battleview/fog/fog_pictures.h"
#include "display/surfaces/bmp_image.h"
#include "display/surfaces/qzb_image.h"
#include "sprites/graphics/indexed_picture.h"
#include "sprites/graphics/sprite_image.h"

namespace {

// Every code that a sheet hands to drawing is read, as drawing reads it.
void DrawEverywhere(const kv::SpriteImage& image) {
  const kv::Rect bounds = image.Bounds();
  unsigned sum = 0;
  image.ForEachRunInRows(0, bounds.height, 0, bounds.width,
                         [&](int, kv::RunKind kind, int, kv::ByteSpan codes) {
                           sum += static_cast<unsigned>(kind);
                           for (const std::uint8_t code : codes) sum += code;
                         });
  // A sample of points, spread over the sheet however large it claims to be.
  constexpr int kSamples = 48;
  for (int row = 0; row < kSamples; ++row) {
    for (int column = 0; column < kSamples; ++column) {
      const kv::Point point{bounds.width * column / kSamples, bounds.height * row / kSamples};
      sum += image.IsOpaqueAt(point, row % 2 == 0);
    }
  }
  volatile unsigned keep = sum;
  (void)keep;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace kv;
  if (size == 0) return 0;
  const ByteSpan file(data + 1, size - 1);
  const PixelFormat format = data[0] & 1 ? PixelFormat::k555 : PixelFormat::k565;
  switch (data[0] >> 1 & 3) {
    case 0: DecodeBmp(file, format); break;
    case 1: DecodeQzb(file, format); break;
    case 2:
      DecodeIndexedBitmap(file);
      ReadFogBitmap(file);
      break;
    default:
      if (const std::optional<SpriteImage> image = SpriteImage::Decode(file, format)) {
        DrawEverywhere(*image);
      }
  }
  return 0;
}
