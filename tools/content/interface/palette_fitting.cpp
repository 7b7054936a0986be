#include "content/interface/palette_fitting.h"

#include <algorithm>
#include <cctype>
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

// Colours are told apart as a 5-6-5 screen shows them: two colours of one shade look the same
// on either screen, since a 5-5-5 screen only drops the lowest green bit.
using Shade = Pixel;
constexpr Shade kKey = PackColor565From8(kMagenta.red, kMagenta.green, kMagenta.blue);

// The largest difference in any channel, in steps of a 5-bit channel.
int Steps(Shade a, Shade b) {
  const auto channel = [&](int shift, int bits) {
    return std::abs((a >> shift & ((1 << bits) - 1)) - (b >> shift & ((1 << bits) - 1)));
  };
  return std::max({channel(11, 5), (channel(5, 6) + 1) / 2, channel(0, 5)});
}

int Distance(Shade a, Shade b) {
  const auto square = [](int value) { return value * value; };
  const auto channel = [&](int shift, int bits) {
    return square((a >> shift & ((1 << bits) - 1)) - (b >> shift & ((1 << bits) - 1)));
  };
  return 4 * channel(11, 5) + channel(5, 6) + 4 * channel(0, 5);
}

// The nearest kept shade, first by the largest step, then by the whole distance. The key stands
// only for itself.
Shade Nearest(Shade shade, const std::vector<Shade>& kept) {
  if (shade == kKey) return kKey;
  Shade best = shade;
  std::pair<int, int> bestScore{1 << 30, 0};
  for (const Shade candidate : kept) {
    if (candidate == kKey) continue;
    const std::pair<int, int> score{Steps(shade, candidate), Distance(shade, candidate)};
    if (score < bestScore) bestScore = score, best = candidate;
  }
  return best;
}

// The common shades first; then, while there is room, the rare shade that lies farthest from all
// kept so far, so that no pixel has far to go.
std::vector<Shade> ChoosePalette(const std::map<Shade, int>& counts) {
  std::vector<std::pair<int, Shade>> byCount;
  for (const auto& [shade, count] : counts) byCount.emplace_back(-count, shade);
  std::ranges::sort(byCount);
  std::vector<Shade> kept;
  if (counts.contains(kKey)) kept.push_back(kKey);
  constexpr int kCommon = kPaletteSize * 3 / 4;
  for (const auto& [count, shade] : byCount) {
    if (std::ssize(kept) >= kCommon) break;
    if (shade != kKey) kept.push_back(shade);
  }
  std::vector<Shade> rest;
  for (const auto& [count, shade] : byCount) {
    if (std::ranges::find(kept, shade) == kept.end()) rest.push_back(shade);
  }
  std::vector<int> gap(rest.size());
  for (std::size_t i = 0; i < rest.size(); ++i) gap[i] = Steps(rest[i], Nearest(rest[i], kept));
  while (std::ssize(kept) < kPaletteSize && !rest.empty()) {
    const auto far = std::ranges::max_element(gap) - gap.begin();
    const Shade added = rest[static_cast<std::size_t>(far)];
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

// The picture's pixels row by row from the top, as shades, and for each shade a colour of the
// file that shows as it.
struct Shades {
  std::vector<Shade> pixels;
  std::map<Shade, Rgb> colourOf;
};

std::optional<Shades> ReadShades(const Bytes& bmp, const BmpHeader& header) {
  const int bytesPerPixel = header.bitCount / 8;
  const Size size = header.size;
  const std::size_t rowSize = RowSize(size.width, bytesPerPixel);
  if (size.width <= 0 || size.height <= 0 ||
      header.dataOffset + rowSize * size.height > bmp.size()) {
    return std::nullopt;
  }
  Shades shades;
  shades.pixels.reserve(static_cast<std::size_t>(size.width) * size.height);
  for (int y = 0; y < size.height; ++y) {
    const std::size_t row = header.dataOffset + (size.height - 1 - y) * rowSize;
    for (int x = 0; x < size.width; ++x) {
      const std::size_t at = row + static_cast<std::size_t>(bytesPerPixel) * x;
      Rgb colour;
      if (bytesPerPixel == 2) {
        const Channels word = UnpackRgb555(static_cast<Pixel>(bmp[at] | bmp[at + 1] << 8));
        colour = {static_cast<std::uint8_t>(word.red << 3),
                  static_cast<std::uint8_t>(word.green << 3),
                  static_cast<std::uint8_t>(word.blue << 3)};
      } else {
        colour = {bmp[at + 2], bmp[at + 1], bmp[at]};
      }
      const Shade shade = PackColor565From8(colour.red, colour.green, colour.blue);
      shades.colourOf.try_emplace(shade, colour);
      shades.pixels.push_back(shade);
    }
  }
  return shades;
}

Bytes EncodeIndexed(Size size, const std::vector<std::uint8_t>& codes,
                    const std::vector<Rgb>& palette) {
  BmpHeader header{.size = size, .bitCount = 8, .coloursUsed = kPaletteSize};
  header.dataOffset = BmpHeader::kStoredSize + kPaletteSize * kEntrySize;
  header.imageSize = static_cast<std::uint32_t>(RowSize(size.width, 1) * size.height);
  header.fileSize = header.dataOffset + header.imageSize;
  Bytes file(header.fileSize);
  std::ranges::copy(WriteRecord(header), file.begin());
  for (std::size_t i = 0; i < palette.size(); ++i) {
    const std::size_t at = BmpHeader::kStoredSize + i * kEntrySize;
    file[at] = palette[i].blue;
    file[at + 1] = palette[i].green;
    file[at + 2] = palette[i].red;
  }
  const auto width = static_cast<std::size_t>(size.width);
  for (int y = 0; y < size.height; ++y) {
    std::ranges::copy(
        std::span(codes).subspan(static_cast<std::size_t>(y) * width, width),
        file.begin() + header.dataOffset +
            static_cast<std::ptrdiff_t>(RowSize(size.width, 1) * (size.height - 1 - y)));
  }
  return file;
}

// Without a palette, 5-5-5 words are as much as either screen shows of a full-colour picture,
// bar the lowest green bit of a 5-6-5 screen: half a step, which nobody sees.
Bytes Otherwise(Bytes bmp, const BmpHeader& header, const Shades& shades) {
  if (header.bitCount != 24) return bmp;
  const Size size = header.size;
  const std::size_t rowSize = RowSize(size.width, 2);
  BmpHeader words{.size = size, .bitCount = 16};
  words.imageSize = static_cast<std::uint32_t>(rowSize * size.height);
  words.fileSize = words.dataOffset + words.imageSize;
  Bytes file(words.fileSize);
  std::ranges::copy(WriteRecord(words), file.begin());
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) {
      const Rgb colour =
          shades.colourOf.at(shades.pixels[static_cast<std::size_t>(y) * size.width + x]);
      const Pixel word = PackRgb555(colour.red >> 3, colour.green >> 3, colour.blue >> 3);
      const std::size_t at =
          words.dataOffset + (size.height - 1 - y) * rowSize + 2 * static_cast<std::size_t>(x);
      file[at] = static_cast<std::uint8_t>(word);
      file[at + 1] = static_cast<std::uint8_t>(word >> 8);
    }
  }
  return file;
}

// Shades are kept one at a time, each the one that comes within `reach` steps of most pixels not
// yet so near a kept shade: first until every shade lies within two steps of one, then, while
// there is room, within one, and then the commonest shades themselves. The key is kept as itself.
// Nothing when 256 shades do not reach two.
std::optional<std::vector<Shade>> CoveringPalette(const std::map<Shade, int>& counts) {
  std::vector<Shade> all;
  std::vector<int> weight;
  for (const auto& [shade, count] : counts) {
    if (shade == kKey) continue;
    all.push_back(shade);
    weight.push_back(count);
  }
  std::vector<Shade> kept;
  if (counts.contains(kKey)) kept.push_back(kKey);
  for (const int reach : {kMostUnseenSteps, 1, 0}) {
    std::vector<std::vector<int>> near(all.size());
    std::vector<bool> covered(all.size(), false);
    std::size_t left = all.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
      for (std::size_t j = 0; j < all.size(); ++j) {
        if (Steps(all[i], all[j]) <= reach) near[i].push_back(static_cast<int>(j));
      }
      for (const Shade shade : kept) {
        if (shade != kKey && Steps(all[i], shade) <= reach && !covered[i])
          covered[i] = true, --left;
      }
    }
    while (left > 0 && std::ssize(kept) < kPaletteSize) {
      std::size_t best = 0;
      std::int64_t bestGain = -1;
      for (std::size_t i = 0; i < all.size(); ++i) {
        std::int64_t gain = 0;
        for (const int j : near[i]) gain += covered[j] ? 0 : weight[j];
        if (gain > bestGain) bestGain = gain, best = i;
      }
      kept.push_back(all[best]);
      for (const int j : near[best]) {
        if (!covered[j]) covered[j] = true, --left;
      }
    }
    if (left > 0 && reach == kMostUnseenSteps) return std::nullopt;
  }
  return kept;
}

struct Fitted {
  std::vector<Shade> palette;
  std::vector<std::uint8_t> codes;
};

// The palette of the common shades, where the rare pixels that move are few.
std::optional<Fitted> WithFewMoved(const std::map<Shade, int>& counts, const Shades& shades) {
  const std::vector<Shade> palette = ChoosePalette(counts);
  std::map<Shade, std::uint8_t> codeOf;
  for (std::size_t i = 0; i < palette.size(); ++i) {
    codeOf[palette[i]] = static_cast<std::uint8_t>(i);
  }
  std::size_t moved = 0;
  for (const auto& [shade, count] : counts) {
    if (codeOf.contains(shade)) continue;
    const Shade nearest = Nearest(shade, palette);
    if (Steps(shade, nearest) > kMostUnseenSteps) return std::nullopt;
    codeOf[shade] = codeOf.at(nearest);
    moved += static_cast<std::size_t>(count);
  }
  if (moved * 1000 > shades.pixels.size() * kMostMovedPerThousand) return std::nullopt;
  std::vector<std::uint8_t> codes;
  codes.reserve(shades.pixels.size());
  for (const Shade shade : shades.pixels) codes.push_back(codeOf.at(shade));
  return Fitted{palette, std::move(codes)};
}

// A shade as three channels: red and blue in steps of 5 bits, green of 6.
struct Tone {
  float red, green, blue;
};
Tone ToneOf(Shade shade) {
  return {static_cast<float>(shade >> 11 & 31), static_cast<float>(shade >> 5 & 63),
          static_cast<float>(shade & 31)};
}

// The pixels spread over the palette as the painter's dithering spreads them over the screen's
// shades: what a pixel misses of its tone is passed on to the next ones, so that every patch keeps
// its tone and no gradient turns into bands. A pixel takes only a kept shade within two steps of
// its own, and nothing passes into or out of the key.
std::optional<Fitted> SpreadOver(std::vector<Shade> palette, const Shades& shades, Size size) {
  std::map<Shade, std::vector<std::uint8_t>> choices;
  for (const auto& [shade, colour] : shades.colourOf) {
    std::vector<std::uint8_t>& codes = choices[shade];
    for (std::size_t i = 0; i < palette.size(); ++i) {
      const bool isKey = palette[i] == kKey;
      if (shade == kKey ? isKey : !isKey && Steps(shade, palette[i]) <= kMostUnseenSteps)
        codes.push_back(static_cast<std::uint8_t>(i));
    }
    if (codes.empty()) return std::nullopt;
  }
  const auto width = static_cast<std::size_t>(size.width);
  std::vector<Tone> error(width * 2 + 2, Tone{0, 0, 0});
  std::vector<std::uint8_t> codes(shades.pixels.size());
  constexpr float kMostCarried = 1.5f;  // Of a 5-bit step, so that no error runs away.
  // Passing on only part of it keeps the grain of the spread finer than the painter's own, while
  // a patch still keeps its tone within half a step.
  constexpr float kCarried = 0.6f;
  for (int y = 0; y < size.height; ++y) {
    Tone* here = &error[(y % 2) * (width + 1)];
    Tone* below = &error[((y + 1) % 2) * (width + 1)];
    std::fill_n(below, width + 1, Tone{0, 0, 0});
    for (std::size_t x = 0; x < width; ++x) {
      const std::size_t at = static_cast<std::size_t>(y) * width + x;
      const Shade shade = shades.pixels[at];
      const std::vector<std::uint8_t>& candidates = choices.at(shade);
      if (shade == kKey) {
        codes[at] = candidates.front();
        continue;
      }
      const Tone own = ToneOf(shade);
      const Tone want{own.red + std::clamp(here[x].red, -kMostCarried, kMostCarried),
                      own.green + std::clamp(here[x].green, -2 * kMostCarried, 2 * kMostCarried),
                      own.blue + std::clamp(here[x].blue, -kMostCarried, kMostCarried)};
      std::uint8_t best = candidates.front();
      float bestScore = 1e30f;
      for (const std::uint8_t code : candidates) {
        const Tone tone = ToneOf(palette[code]);
        const float r = tone.red - want.red, g = tone.green - want.green, b = tone.blue - want.blue;
        const float score = 4 * r * r + g * g + 4 * b * b;
        if (score < bestScore) bestScore = score, best = code;
      }
      codes[at] = best;
      const Tone got = ToneOf(palette[best]);
      const Tone missed{kCarried * (want.red - got.red), kCarried * (want.green - got.green),
                        kCarried * (want.blue - got.blue)};
      const auto pass = [&](Tone* row, int down, std::size_t column, float share) {
        const std::size_t next = at + down * width - x + column;
        if (column >= width || next >= shades.pixels.size() || shades.pixels[next] == kKey) return;
        row[column].red += missed.red * share;
        row[column].green += missed.green * share;
        row[column].blue += missed.blue * share;
      };
      pass(here, 0, x + 1, 7.0f / 16);
      if (x > 0) pass(below, 1, x - 1, 3.0f / 16);
      pass(below, 1, x, 5.0f / 16);
      pass(below, 1, x + 1, 1.0f / 16);
    }
  }
  return Fitted{std::move(palette), std::move(codes)};
}

}  // namespace

Bytes WithPaletteWhereUnseen(Bytes bmp) {
  BmpHeader header;
  if (!ReadRecord(bmp, header) || (header.bitCount != 16 && header.bitCount != 24) ||
      header.compression != 0) {
    return bmp;
  }
  const std::optional<Shades> shades = ReadShades(bmp, header);
  if (!shades) return bmp;
  std::map<Shade, int> counts;
  for (const Shade shade : shades->pixels) ++counts[shade];

  std::optional<Fitted> fitted = WithFewMoved(counts, *shades);
  if (!fitted) {
    if (std::optional<std::vector<Shade>> palette = CoveringPalette(counts)) {
      fitted = SpreadOver(std::move(*palette), *shades, header.size);
    }
  }
  if (!fitted) return Otherwise(std::move(bmp), header, *shades);
  std::vector<Rgb> colours;
  for (const Shade shade : fitted->palette) colours.push_back(shades->colourOf.at(shade));
  return EncodeIndexed(header.size, fitted->codes, colours);
}

void StorePicturesWithPaletteWhereUnseen(std::vector<Product>& products) {
  for (Product& product : products) {
    std::string name = product.inArchive ? product.entry : product.path;
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.ends_with(".bmp"))
      product.content = WithPaletteWhereUnseen(std::move(product.content));
  }
}

}  // namespace kv::content
