#include "content/painting/image.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "display/pixel_format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content {
namespace {

constexpr std::array<std::array<int, 4>, 4> kDitherOrder{
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// The game drops the low bits, so the rounding is done here, to the bits that the stored picture
// keeps.
Rgb Dither(vec3 colour, Point at, int greenBits) {
  const float threshold = (kDitherOrder[at.y % 4][at.x % 4] + 0.5f) / 16;
  const auto channel = [&](float value, int bits) {
    const int top = (1 << bits) - 1;
    const int level = static_cast<int>(glm::clamp(value, 0.0f, 1.0f) * top + threshold);
    return static_cast<std::uint8_t>(level * 255 / top);
  };
  Rgb dithered{channel(colour.r, 5), channel(colour.g, greenBits), channel(colour.b, 5)};
  if (dithered == kMagenta) dithered.green = 8;
  return dithered;
}

std::vector<Rgb> Colours(const Image& image, int greenBits) {
  std::vector<Rgb> colours;
  ForEachPoint(image.Bounds(), [&](Point point) {
    colours.push_back(image[point].a < 0.5f ? kMagenta : Dither(image[point], point, greenBits));
  });
  return colours;
}

std::uint32_t Key(Rgb colour) { return colour.red << 16 | colour.green << 8 | colour.blue; }

// Each colour's place in a palette, or nothing when there are more than a palette holds.
std::optional<std::map<std::uint32_t, std::uint8_t>> PaletteOf(const std::vector<Rgb>& colours) {
  constexpr std::size_t kPaletteSize = 256;
  std::map<std::uint32_t, std::uint8_t> places;
  for (const Rgb colour : colours) {
    if (places.contains(Key(colour))) continue;
    if (places.size() == kPaletteSize) return std::nullopt;
    places.emplace(Key(colour), static_cast<std::uint8_t>(places.size()));
  }
  return places;
}

template <class PutRow>
Bytes EncodeRows(BmpHeader header, std::size_t rowSize, const Bytes& palette, PutRow putRow) {
  header.dataOffset = static_cast<std::uint32_t>(BmpHeader::kStoredSize + palette.size());
  header.imageSize = static_cast<std::uint32_t>(rowSize * header.size.height);
  header.fileSize = header.dataOffset + header.imageSize;
  Bytes file(header.fileSize);
  std::ranges::copy(WriteRecord(header), file.begin());
  std::ranges::copy(palette, file.begin() + BmpHeader::kStoredSize);
  for (int y = 0; y < header.size.height; ++y) {
    putRow(y, file.begin() + header.dataOffset + (header.size.height - 1 - y) * rowSize);
  }
  return file;
}

Bytes EncodeIndexedBmp(Size size, const std::vector<Rgb>& colours,
                       const std::map<std::uint32_t, std::uint8_t>& places) {
  constexpr std::size_t kEntrySize = 4;
  Bytes palette(256 * kEntrySize);
  for (const auto& [key, place] : places) {
    palette[place * kEntrySize] = static_cast<std::uint8_t>(key);
    palette[place * kEntrySize + 1] = static_cast<std::uint8_t>(key >> 8);
    palette[place * kEntrySize + 2] = static_cast<std::uint8_t>(key >> 16);
  }
  const auto width = static_cast<std::size_t>(size.width);
  return EncodeRows({.size = size, .bitCount = 8, .coloursUsed = 256}, (width + 3) / 4 * 4, palette,
                    [&](int y, auto row) {
                      for (std::size_t x = 0; x < width; ++x) {
                        row[x] = places.at(Key(colours[y * width + x]));
                      }
                    });
}

Bytes Encode555Bmp(Size size, const std::vector<Rgb>& colours) {
  const auto width = static_cast<std::size_t>(size.width);
  return EncodeRows(
      {.size = size, .bitCount = 16}, (2 * width + 3) / 4 * 4, {}, [&](int y, auto row) {
        for (std::size_t x = 0; x < width; ++x) {
          const Rgb colour = colours[y * width + x];
          const Pixel word = PackRgb555(colour.red >> 3, colour.green >> 3, colour.blue >> 3);
          row[2 * x] = static_cast<std::uint8_t>(word);
          row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
        }
      });
}

}  // namespace

void Paste(const Image& picture, Image& sheet, Point corner) {
  ForEachPoint(picture.Bounds().Moved(corner).Intersection(sheet.Bounds()),
               [&](Point point) { sheet[point] = picture[point - corner]; });
}

Image Stack(const std::vector<Image>& frames) {
  const Size size = frames.front().Extent();
  Image strip({size.width, size.height * static_cast<int>(frames.size())});
  for (int top = 0; const Image& frame : frames) {
    Paste(frame, strip, {0, top});
    top += size.height;
  }
  return strip;
}

Bytes ToBmp(const Image& image) {
  const std::vector<Rgb> colours = Colours(image, 6);
  if (const auto places = PaletteOf(colours)) {
    return EncodeIndexedBmp(image.Extent(), colours, *places);
  }
  return Encode555Bmp(image.Extent(), Colours(image, 5));
}

}  // namespace kv::content
