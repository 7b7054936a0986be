/*
 * Encodes painted images as BMP files, and pastes or stacks images before that. Both encoders
 * first dither the picture to the few bits that will be kept, with magenta standing for
 * transparent pixels, and use an exact palette if the colours fit in one. Otherwise ToBmp falls
 * back to 16 bits a pixel, while ToIndexedBmp merges colours until they fit. Opaque colours are
 * moved off magenta wherever rounding or averaging could produce it, since they would turn into
 * holes.
 */
#include "content/painting/image.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>

#include "display/pixel_format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content {
namespace {

// Each number from 0 to 15 stands once in the square, so the thresholds are spread evenly between
// 0 and 1.
constexpr std::array<std::array<int, 4>, 4> kDitherOrder{
    {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}}};

// The game drops the low bits, so the rounding is done here, to the bits that the stored picture
// keeps.
Rgb Dither(vec3 colour, Point at, int greenBits) {
  const float threshold = (kDitherOrder[at.y % 4][at.x % 4] + 0.5f) / 16;
  const auto channel = [&](float value, int bits) {
    const int top = (1 << bits) - 1;
    // A value of 0.5 in five bits is 15.5 levels: thresholds under a half leave it at 15 and the
    // others lift it to 16, so half the pixels of each square take either level. A full value
    // stays at the top level, as the threshold is below 1.
    const int level = static_cast<int>(glm::clamp(value, 0.0f, 1.0f) * top + threshold);
    // Widened to eight bits in such a way that shifting right by three gives a five-bit level
    // back: 16 becomes 131, and 131 >> 3 is 16.
    return static_cast<std::uint8_t>(level * 255 / top);
  };
  Rgb dithered{channel(colour.r, 5), channel(colour.g, greenBits), channel(colour.b, 5)};
  // A green of 8 is the least that is still not zero after a shift by three.
  if (dithered == kMagenta) dithered.green = 8;
  return dithered;
}

std::vector<Rgb> Colours(const Image& image, int greenBits) {
  std::vector<Rgb> colours;
  ForEachPoint(image.Bounds(), [&](Point point) {
    // Transparency is all or nothing: alpha under a half becomes the key colour. The encoders look
    // pixels up as y * width + x, so the list must run row by row.
    colours.push_back(image[point].a < 0.5f ? kMagenta : Dither(image[point], point, greenBits));
  });
  return colours;
}

// Blue lies in the lowest byte, the order in which EncodeIndexedBmp takes the key apart.
std::uint32_t Key(Rgb colour) { return colour.red << 16 | colour.green << 8 | colour.blue; }

// Each colour's place in a palette, or nothing when there are more than a palette holds.
std::optional<std::map<std::uint32_t, std::uint8_t>> PaletteOf(const std::vector<Rgb>& colours) {
  constexpr std::size_t kPaletteSize = 256;
  std::map<std::uint32_t, std::uint8_t> places;
  for (const Rgb colour : colours) {
    if (places.contains(Key(colour))) continue;
    // Magenta takes a place like any other colour. Exactly 256 colours fit, and the 257th gives
    // up.
    if (places.size() == kPaletteSize) return std::nullopt;
    places.emplace(Key(colour), static_cast<std::uint8_t>(places.size()));
  }
  return places;
}

// `rowSize` must already be padded to a multiple of four bytes, as the format demands. `putRow`
// writes only the pixels.
template <class PutRow>
Bytes EncodeRows(BmpHeader header, std::size_t rowSize, const Bytes& palette, PutRow putRow) {
  header.dataOffset = static_cast<std::uint32_t>(BmpHeader::kStoredSize + palette.size());
  header.imageSize = static_cast<std::uint32_t>(rowSize * header.size.height);
  header.fileSize = header.dataOffset + header.imageSize;
  Bytes file(header.fileSize);
  std::ranges::copy(WriteRecord(header), file.begin());
  std::ranges::copy(palette, file.begin() + BmpHeader::kStoredSize);
  for (int y = 0; y < header.size.height; ++y) {
    // The file stores its rows from the bottom up, so in a picture three rows high, row 0 goes two
    // rows into the data and row 2 comes first.
    putRow(y, file.begin() + header.dataOffset + (header.size.height - 1 - y) * rowSize);
  }
  return file;
}

Bytes EncodeIndexedBmp(Size size, const std::vector<Rgb>& colours,
                       const std::map<std::uint32_t, std::uint8_t>& places) {
  constexpr std::size_t kEntrySize = 4;
  // The palette is written at its full 256 entries however few are used, to match `coloursUsed`.
  // An entry is blue, green, red and a spare byte.
  Bytes palette(256 * kEntrySize);
  for (const auto& [key, place] : places) {
    palette[place * kEntrySize] = static_cast<std::uint8_t>(key);
    palette[place * kEntrySize + 1] = static_cast<std::uint8_t>(key >> 8);
    palette[place * kEntrySize + 2] = static_cast<std::uint8_t>(key >> 16);
  }
  const auto width = static_cast<std::size_t>(size.width);
  // Rounds the row up to four bytes: a width of 5 takes 8.
  return EncodeRows({.size = size, .bitCount = 8, .coloursUsed = 256}, (width + 3) / 4 * 4, palette,
                    [&](int y, auto row) {
                      for (std::size_t x = 0; x < width; ++x) {
                        // `at` throws on a colour without a place, so `places` must be built from
                        // these same colours.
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
          // Expects colours dithered to five bits in every channel, as the shifts drop the rest.
          const Pixel word = PackRgb555(colour.red >> 3, colour.green >> 3, colour.blue >> 3);
          row[2 * x] = static_cast<std::uint8_t>(word);
          row[2 * x + 1] = static_cast<std::uint8_t>(word >> 8);
        }
      });
}

// Median cut: the box of colours with the widest spread is halved at its median, until there are
// as many boxes as the palette has places; each box gives its average.
std::vector<Rgb> CutPalette(const std::map<std::uint32_t, int>& counts, std::size_t places) {
  // The count weighs only the average at the end; the cuts go by the number of distinct colours.
  struct Entry {
    std::array<int, 3> channels;
    int count;
  };
  using Box = std::vector<Entry>;
  std::vector<Box> boxes(1);
  for (const auto& [key, count] : counts) {
    boxes[0].push_back({{int(key >> 16 & 0xFF), int(key >> 8 & 0xFF), int(key & 0xFF)}, count});
  }
  const auto spread = [](const Box& box, int channel) {
    const auto [low, high] =
        std::ranges::minmax(box, {}, [&](const Entry& e) { return e.channels[channel]; });
    return high.channels[channel] - low.channels[channel];
  };
  while (boxes.size() < places) {
    int widest = -1, channel = 0, best = 0;
    for (int i = 0; i < std::ssize(boxes); ++i) {
      // A box of one colour cannot be halved. Skipping it also keeps both halves of every cut
      // filled.
      if (boxes[i].size() < 2) continue;
      for (int c = 0; c < 3; ++c) {
        if (const int s = spread(boxes[i], c); s > best) best = s, widest = i, channel = c;
      }
    }
    // Nothing is left to split, so the palette ends up smaller than asked.
    if (widest < 0) break;
    Box& box = boxes[widest];
    std::ranges::sort(box, {}, [&](const Entry& e) { return e.channels[channel]; });
    // Five entries split into two and three. The lower half must be trimmed before the push, which
    // may move the boxes and leave `box` dangling.
    Box upper(box.begin() + std::ssize(box) / 2, box.end());
    box.resize(box.size() / 2);
    boxes.push_back(std::move(upper));
  }
  std::vector<Rgb> palette;
  for (const Box& box : boxes) {
    std::array<double, 3> sum{};
    double total = 0;
    for (const Entry& e : box) {
      for (int c = 0; c < 3; ++c) sum[c] += double(e.channels[c]) * e.count;
      total += e.count;
    }
    // A level of 100 on three pixels and 200 on one averages to 125. The half added rounds to the
    // nearest level.
    const auto channel = [&](int c) { return static_cast<std::uint8_t>(sum[c] / total + 0.5); };
    palette.push_back({channel(0), channel(1), channel(2)});
  }
  return palette;
}

Rgb Nearest(const std::vector<Rgb>& palette, Rgb colour) {
  const auto distance = [&](Rgb entry) {
    const int r = entry.red - colour.red, g = entry.green - colour.green,
              b = entry.blue - colour.blue;
    // Green weighs most and blue least: being 10 off in green costs 600, in red 300 and in blue
    // 100.
    return 3 * r * r + 6 * g * g + b * b;
  };
  return *std::ranges::min_element(palette, {}, distance);
}

}  // namespace

Bytes ToIndexedBmp(const Image& image) {
  std::vector<Rgb> colours = Colours(image, 6);
  if (const auto places = PaletteOf(colours)) {
    return EncodeIndexedBmp(image.Extent(), colours, *places);
  }
  std::map<std::uint32_t, int> counts;
  for (const Rgb colour : colours) {
    if (colour != kMagenta) ++counts[Key(colour)];
  }
  // One of the 256 places is held back for magenta, which was left out of the counts so that it
  // cannot tint an average.
  const std::vector<Rgb> palette = CutPalette(counts, 255);
  std::map<std::uint32_t, Rgb> chosen;
  for (Rgb& colour : colours) {
    if (colour == kMagenta) continue;
    // Each distinct colour searches the palette once, and its other pixels reuse the answer.
    const auto [found, added] = chosen.try_emplace(Key(colour));
    if (added) found->second = Nearest(palette, colour);
    colour = found->second;
    // The palette's average may not fall on magenta, which is the key.
    if (colour == kMagenta) colour.green = 8;
  }
  // There is always a palette here: at most 255 chosen colours and magenta.
  return EncodeIndexedBmp(image.Extent(), colours, PaletteOf(colours).value());
}

// Parts that fall outside the sheet are cut off. Pixels are replaced rather than blended, so
// transparent ones also overwrite what was there.
void Paste(const Image& picture, Image& sheet, Point corner) {
  ForEachPoint(picture.Bounds().Moved(corner).Intersection(sheet.Bounds()),
               [&](Point point) { sheet[point] = picture[point - corner]; });
}

// Needs at least one frame, and the first sets the size for all: with a height of 40, the third
// starts at row 80.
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
  // Dithered afresh from the image, since green has only five bits here and cutting down the
  // six-bit result would lose the rounding.
  return Encode555Bmp(image.Extent(), Colours(image, 5));
}

}  // namespace kv::content
