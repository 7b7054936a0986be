// Pictures of just over 256 colours, stored with a palette: what a screen shows of them.

#include "content/interface/palette_fitting.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "display/pixel_format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content {
namespace {

constexpr Size kSize{137, 30};  // An odd width pads the rows of every depth.
constexpr Pixel kKeyWord = PackRgb555(31, 0, 31);

std::size_t Padded(std::size_t bytes) { return (bytes + 3) / 4 * 4; }

// A file in 5-5-5 words of `word(x, y)`, as the painter writes one.
Bytes WordsBmp(const std::function<Pixel(int, int)>& word) {
  const std::size_t rowSize = Padded(2 * kSize.width);
  BmpHeader header{.size = kSize, .bitCount = 16};
  header.imageSize = static_cast<std::uint32_t>(rowSize * kSize.height);
  header.fileSize = header.dataOffset + header.imageSize;
  Bytes file(header.fileSize);
  std::ranges::copy(WriteRecord(header), file.begin());
  for (int y = 0; y < kSize.height; ++y) {
    for (int x = 0; x < kSize.width; ++x) {
      const std::size_t at = header.dataOffset + (kSize.height - 1 - y) * rowSize + 2 * x;
      file[at] = static_cast<std::uint8_t>(word(x, y));
      file[at + 1] = static_cast<std::uint8_t>(word(x, y) >> 8);
    }
  }
  return file;
}

std::uint16_t BitCountOf(const Bytes& file) {
  BmpHeader header;
  EXPECT_TRUE(ReadRecord(file, header));
  return header.bitCount;
}

// What each screen shows, without the 5-5-5 word's top bit, which holds no colour.
std::vector<Pixel> Shown(const Bytes& file, PixelFormat format) {
  const std::optional<PixelBuffer> decoded = DecodeBmp(file, format);
  EXPECT_TRUE(decoded.has_value());
  std::vector<Pixel> pixels;
  if (!decoded) return pixels;
  for (int y = 0; y < kSize.height; ++y) {
    for (const Pixel pixel : decoded->View().Row(y)) {
      pixels.push_back(format == PixelFormat::k555 ? pixel & 0x7FFF : pixel);
    }
  }
  return pixels;
}

int StepsApart(Pixel a, Pixel b) {
  const Channels x = UnpackRgb555(a), y = UnpackRgb555(b);
  return std::max(
      {std::abs(x.red - y.red), std::abs(x.green - y.green), std::abs(x.blue - y.blue)});
}

// 250 colours three steps apart, laid out in a pattern, and magenta in a column.
Pixel Common(int x, int y) {
  if (x == 3) return kKeyWord;
  const int n = (x * 7 + y * 13) % 250;
  return PackRgb555(n % 10 * 3, n / 10 % 10 * 3, 20 + n / 100 * 3);
}

TEST(PaletteFitting, ASixteenBitPictureOfFewShadesShowsTheSameOnBothScreens) {
  const Bytes words = WordsBmp(Common);
  const Bytes fitted = WithPaletteWhereUnseen(words);
  EXPECT_EQ(BitCountOf(fitted), 8);
  EXPECT_LT(fitted.size(), words.size() * 2 / 3);
  for (const PixelFormat format : {PixelFormat::k565, PixelFormat::k555}) {
    EXPECT_EQ(Shown(fitted, format), Shown(words, format));
  }
}

TEST(PaletteFitting, RareShadesMoveAStepOrTwoAndTheKeyStaysItsOwn) {
  // Sixty rare shades, each on one pixel, one step from a common one: a few are kept, the others
  // move; one is two steps from anything, and one lies next to the key.
  int rare = 0;
  const Bytes words = WordsBmp([&](int x, int y) -> Pixel {
    if (x != 20 || y >= 30) return Common(x, y);
    ++rare;
    if (y == 0) return PackRgb555(30, 1, 31);  // A step from magenta.
    if (y == 1) return PackRgb555(31, 31, 0);  // Far from the common colours: kept.
    const Pixel near = Common(x + 1, y);
    return static_cast<Pixel>(near + 1);  // The blue a step on.
  });
  const Bytes fitted = WithPaletteWhereUnseen(words);
  ASSERT_EQ(BitCountOf(fitted), 8);
  const std::vector<Pixel> before = Shown(words, PixelFormat::k555);
  const std::vector<Pixel> after = Shown(fitted, PixelFormat::k555);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    const bool isKey = before[i] == kKeyWord;
    EXPECT_EQ(after[i] == kKeyWord, isKey) << i;
    if (i % kSize.width != 20) {
      EXPECT_EQ(after[i], before[i]) << i;
    }
    EXPECT_LE(StepsApart(after[i], before[i]), kMostUnseenSteps) << i;
  }
}

// Shades strewn over the whole cube of colours.
Pixel Scattered(int x, int y) {
  const unsigned n = (static_cast<unsigned>(x) * 2654435761U) ^ (static_cast<unsigned>(y) * 40503U);
  const unsigned h = n * 2246822519U >> 7;
  return PackRgb555(h & 31, h >> 5 & 31, h >> 10 & 31);
}

// A smooth ramp across and down, as a backdrop's sky or a map's sea: hundreds of shades, each a
// step from the next, and a column of the key.
Pixel Ramp(int x, int y) {
  if (x == 3) return kKeyWord;
  return PackRgb555(x * 31 / (kSize.width - 1), y * 31 / (kSize.height - 1), 12);
}

TEST(PaletteFitting, AManyShadedPictureKeepsTheToneOfEveryPatchAndItsKey) {
  const Bytes words = WordsBmp(Ramp);
  const Bytes fitted = WithPaletteWhereUnseen(words);
  ASSERT_EQ(BitCountOf(fitted), 8);
  const std::vector<Pixel> before = Shown(words, PixelFormat::k555);
  const std::vector<Pixel> after = Shown(fitted, PixelFormat::k555);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i] == kKeyWord, before[i] == kKeyWord) << i;
    EXPECT_LE(StepsApart(after[i], before[i]), kMostUnseenSteps) << i;
  }
  // What the eye takes in is a patch: over four by four pixels each channel keeps its mean
  // within half a step.
  constexpr int kPatch = 4;
  for (int top = 0; top + kPatch <= kSize.height; top += kPatch) {
    for (int left = 4; left + kPatch <= kSize.width; left += kPatch) {
      std::array<int, 3> sumBefore{}, sumAfter{};
      for (int y = top; y < top + kPatch; ++y) {
        for (int x = left; x < left + kPatch; ++x) {
          const std::size_t at = static_cast<std::size_t>(y) * kSize.width + x;
          for (const auto& [sum, pixel] :
               {std::pair{&sumBefore, before[at]}, {&sumAfter, after[at]}}) {
            const Channels c = UnpackRgb555(pixel);
            (*sum)[0] += c.red, (*sum)[1] += c.green, (*sum)[2] += c.blue;
          }
        }
      }
      for (int channel = 0; channel < 3; ++channel) {
        EXPECT_LE(std::abs(sumAfter[channel] - sumBefore[channel]), kPatch * kPatch / 2)
            << "patch at " << left << ", " << top << ", channel " << channel;
      }
    }
  }
}

TEST(PaletteFitting, PicturesThatAPaletteWouldChangeVisiblyStayInWords) {
  struct Case {
    const char* what;
    std::function<Pixel(int, int)> word;
  };
  const std::vector<Case> cases{
      {"forty rare colours far from the rest, which crowd common ones out",
       [](int x, int y) -> Pixel {
         if (y > 0 || x >= 40) return Common(x, y);
         return PackRgb555(31, 31, x % 32);
       }},
      {"shades scattered too widely for 256 to come within a step of each", Scattered},
  };
  for (const Case& test : cases) {
    const Bytes words = WordsBmp(test.word);
    EXPECT_EQ(WithPaletteWhereUnseen(words), words) << test.what;
  }
}

TEST(PaletteFitting, AFullColourPictureOfFewShadesKeepsItsColoursOnBothScreens) {
  std::vector<Rgb> colours;
  for (int y = 0; y < kSize.height; ++y) {
    for (int x = 0; x < kSize.width; ++x) {
      // Several colours of the file fall into one shade of the screen.
      const int n = (x * 5 + y * 3) % 200;
      colours.push_back({static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(255 - n),
                         static_cast<std::uint8_t>(x % 2 * 4 + 100)});
    }
  }
  const Bytes full = EncodeBmp(kSize, colours);
  const Bytes fitted = WithPaletteWhereUnseen(full);
  EXPECT_EQ(BitCountOf(fitted), 8);
  for (const PixelFormat format : {PixelFormat::k565, PixelFormat::k555}) {
    EXPECT_EQ(Shown(fitted, format), Shown(full, format));
  }
}

TEST(PaletteFitting, AFullColourPictureOfManyShadesTakesWordsAndLosesOnlyHalfAStepOfGreen) {
  std::vector<Rgb> colours;
  for (int y = 0; y < kSize.height; ++y) {
    for (int x = 0; x < kSize.width; ++x) {
      const Channels strewn = UnpackRgb555(Scattered(x, y));
      colours.push_back({static_cast<std::uint8_t>(strewn.red * 8 + x % 5),
                         static_cast<std::uint8_t>(strewn.green * 8 + y % 7),
                         static_cast<std::uint8_t>(strewn.blue * 8 + 3)});
    }
  }
  const Bytes full = EncodeBmp(kSize, colours);
  const Bytes fitted = WithPaletteWhereUnseen(full);
  EXPECT_EQ(BitCountOf(fitted), 16);
  EXPECT_LT(fitted.size(), full.size() * 3 / 4);
  EXPECT_EQ(Shown(fitted, PixelFormat::k555), Shown(full, PixelFormat::k555));
  const std::vector<Pixel> before = Shown(full, PixelFormat::k565);
  const std::vector<Pixel> after = Shown(fitted, PixelFormat::k565);
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i] & ~0x20, before[i] & ~0x20) << i;  // All but the lowest green bit.
  }
}

TEST(PaletteFitting, LeavesOtherFilesAsTheyAre) {
  const Bytes words = WordsBmp(Common);
  const Bytes cut(words.begin(), words.end() - 40);
  EXPECT_EQ(WithPaletteWhereUnseen(cut), cut);
  const Bytes indexed = WithPaletteWhereUnseen(words);
  EXPECT_EQ(WithPaletteWhereUnseen(indexed), indexed);
  EXPECT_EQ(WithPaletteWhereUnseen(Bytes{'B', 'M'}), (Bytes{'B', 'M'}));
}

}  // namespace
}  // namespace kv::content
