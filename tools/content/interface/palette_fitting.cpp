#include "content/interface/palette_fitting.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "display/pixel_format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content {
namespace {

constexpr int kPaletteSize = 256;
constexpr std::size_t kEntrySize = 4;
constexpr Pixel kColourBits = 0x7FFF;
constexpr Pixel kKey = PackRgb555(31, 0, 31);  // The magenta of uncovered pixels.

// The largest difference in any 5-bit channel.
int Steps(Pixel a, Pixel b) {
  const Channels x = UnpackRgb555(a), y = UnpackRgb555(b);
  return std::max(
      {std::abs(x.red - y.red), std::abs(x.green - y.green), std::abs(x.blue - y.blue)});
}

int Distance(Pixel a, Pixel b) {
  const Channels x = UnpackRgb555(a), y = UnpackRgb555(b);
  const auto square = [](int value) { return value * value; };
  return square(x.red - y.red) + square(x.green - y.green) + square(x.blue - y.blue);
}

// The nearest kept colour, first by the largest step, then by the whole distance. The key stands
// only for itself.
Pixel Nearest(Pixel colour, const std::vector<Pixel>& kept) {
  if (colour == kKey) return kKey;
  Pixel best = colour;
  std::pair<int, int> bestScore{1 << 30, 0};
  for (const Pixel candidate : kept) {
    if (candidate == kKey) continue;
    const std::pair<int, int> score{Steps(colour, candidate), Distance(colour, candidate)};
    if (score < bestScore) bestScore = score, best = candidate;
  }
  return best;
}

// The common colours first; then, while there is room, the rare colour that lies farthest from
// all kept so far, so that no pixel has far to go.
std::vector<Pixel> ChoosePalette(const std::map<Pixel, int>& counts) {
  std::vector<std::pair<int, Pixel>> byCount;
  for (const auto& [colour, count] : counts) byCount.emplace_back(-count, colour);
  std::ranges::sort(byCount);
  std::vector<Pixel> kept;
  if (counts.contains(kKey)) kept.push_back(kKey);
  constexpr int kCommon = kPaletteSize * 3 / 4;
  for (const auto& [count, colour] : byCount) {
    if (std::ssize(kept) >= kCommon) break;
    if (colour != kKey) kept.push_back(colour);
  }
  std::vector<Pixel> rest;
  for (const auto& [count, colour] : byCount) {
    if (std::ranges::find(kept, colour) == kept.end()) rest.push_back(colour);
  }
  std::vector<int> gap(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) gap[i] = Steps(rest[i], Nearest(rest[i], kept));
  while (std::ssize(kept) < kPaletteSize && !rest.empty()) {
    const auto far = std::ranges::max_element(gap) - gap.begin();
    const Pixel added = rest[static_cast<std::size_t>(far)];
    kept.push_back(added);
    rest.erase(rest.begin() + far);
    gap.erase(gap.begin() + far);
    for (std::size_t i = 0; i < rest.size(); ++i) gap[i] = std::min(gap[i], Steps(rest[i], added));
  }
  return kept;
}

std::size_t RowSize(int width, int bytesPerPixel) {
  return (static_cast<std::size_t>(width) * bytesPerPixel + 3) / 4 * 4;
}

Bytes EncodeIndexed(Size size, const std::vector<std::uint8_t>& codes,
                    const std::vector<Pixel>& palette) {
  BmpHeader header{.size = size, .bitCount = 8, .coloursUsed = kPaletteSize};
  header.dataOffset = BmpHeader::kStoredSize + kPaletteSize * kEntrySize;
  header.imageSize = static_cast<std::uint32_t>(RowSize(size.width, 1) * size.height);
  header.fileSize = header.dataOffset + header.imageSize;
  Bytes file(header.fileSize);
  std::ranges::copy(WriteRecord(header), file.begin());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    // Channels widened so that both screens pack them to what the word gave.
    const Channels colour = UnpackRgb555(palette[i]);
    const std::size_t at = BmpHeader::kStoredSize + i * kEntrySize;
    file[at] = static_cast<std::uint8_t>(colour.blue << 3);
    file[at + 1] = static_cast<std::uint8_t>(colour.green << 3);
    file[at + 2] = static_cast<std::uint8_t>(colour.red << 3);
  }
  const auto width = static_cast<std::size_t>(size.width);
  for (int y = 0; y < size.height; ++y) {
    std::ranges::copy(
        std::span(codes).subspan(static_cast<std::size_t>(y) * width, width),
        file.begin() + header.dataOffset + static_cast<std::ptrdiff_t>(RowSize(size.width, 1) * y));
  }
  return file;
}

}  // namespace

Bytes WithPaletteWhereUnseen(Bytes bmp) {
  BmpHeader header;
  if (!ReadRecord(bmp, header) || header.bitCount != 16 || header.compression != 0) return bmp;
  const Size size = header.size;
  const std::size_t rowSize = RowSize(size.width, 2);
  if (size.width <= 0 || size.height <= 0 ||
      header.dataOffset + rowSize * size.height > bmp.size()) {
    return bmp;
  }

  // Row by row from the top, as the palette's codes are kept.
  std::vector<Pixel> words;
  words.reserve(static_cast<std::size_t>(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    const std::size_t row = header.dataOffset + (size.height - 1 - y) * rowSize;
    for (int x = 0; x < size.width; ++x) {
      const std::size_t at = row + 2 * static_cast<std::size_t>(x);
      words.push_back(static_cast<Pixel>((bmp[at] | bmp[at + 1] << 8) & kColourBits));
    }
  }
  std::map<Pixel, int> counts;
  for (const Pixel word : words) ++counts[word];

  const std::vector<Pixel> palette = ChoosePalette(counts);
  std::map<Pixel, std::uint8_t> codeOf;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    codeOf[palette[i]] = static_cast<std::uint8_t>(i);
  }
  std::size_t moved = 0;
  for (auto& [colour, count] : counts) {
    if (codeOf.contains(colour)) continue;
    const Pixel nearest = Nearest(colour, palette);
    if (Steps(colour, nearest) > kMostUnseenSteps) return bmp;
    codeOf[colour] = codeOf.at(nearest);
    moved += static_cast<std::size_t>(count);
  }
  if (moved * 1000 > words.size() * kMostMovedPerThousand) return bmp;

  std::vector<std::uint8_t> codes;
  codes.reserve(words.size());
  for (const Pixel word : words) codes.push_back(codeOf.at(word));
  return EncodeIndexed(size, codes, palette);
}

}  // namespace kv::content
