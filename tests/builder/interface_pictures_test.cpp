// How the builder stores the interface's pictures: small, and shown as they were painted.

#include <gtest/gtest.h>

#include <cstdlib>

#include "content/painting/image.h"
#include "display/pixel_format.h"
#include "display/surfaces/bmp_image.h"

namespace kv::content {
namespace {

using Codec = PixelCodec<PixelFormat::k565>;

// A failed read is reported with EXPECT_TRUE because googletest's ASSERT macros return without a
// value and so cannot be used in a function that returns one.
std::uint16_t BitCountOf(const Bytes& file) {
  BmpHeader header;
  EXPECT_TRUE(ReadRecord(file, header));
  return header.bitCount;
}

TEST(InterfacePictures, AFewColoursKeepAPaletteAndComeBackExactly) {
  // The fourth ink is wholly transparent, and it is expected back as kMagenta in the fourth place
  // of the list of shown colours below.
  const std::array<vec4, 4> inks{vec4(1, 0, 0, 1), vec4(1, 1, 1, 1), vec4(0, 0, 1, 1),
                                 vec4(0, 0, 0, 0)};
  Image picture({13, 5});  // An odd width pads every row.
  ForEachPoint(picture.Bounds(),
               [&](Point at) { picture[at] = inks[static_cast<std::size_t>(at.x + at.y) % 4]; });
  const Bytes file = ToBmp(picture);
  EXPECT_EQ(BitCountOf(file), 8);
  const std::array<Rgb, 4> shown{Rgb{255, 0, 0}, Rgb{255, 255, 255}, Rgb{0, 0, 255}, kMagenta};
  const std::optional<PixelBuffer> decoded = DecodeBmp(file, PixelFormat::k565);
  ASSERT_TRUE(decoded.has_value());
  ForEachPoint(picture.Bounds(), [&](Point at) {
    EXPECT_EQ(decoded->View().Row(at.y)[static_cast<std::size_t>(at.x)],
              Codec::Pack(shown[static_cast<std::size_t>(at.x + at.y) % 4]))
        << at.x << "," << at.y;
  });
}

TEST(InterfacePictures, ManyColoursAreStoredInSixteenBitsWithinALevelOfThePainting) {
  Image picture({61, 40});
  ForEachPoint(picture.Bounds(), [&](Point at) {
    // Red rises from 0 to 1 across the 61 columns while blue falls, and green rises down the 40
    // rows, which gives far more colours than the 256 an 8-bit palette can hold. Column 7 alone is
    // transparent.
    picture[at] = vec4(at.x / 60.0f, at.y / 39.0f, 1 - at.x / 60.0f, at.x == 7 ? 0.0f : 1.0f);
  });
  const Bytes file = ToBmp(picture);
  EXPECT_EQ(BitCountOf(file), 16);
  // A row takes 61 * 2 = 122 bytes, padded to 124 because BMP rows end on a multiple of four.
  EXPECT_EQ(file.size(), BmpHeader::kStoredSize + 124U * 40);
  const std::optional<PixelBuffer> decoded = DecodeBmp(file, PixelFormat::k565);
  ASSERT_TRUE(decoded.has_value());
  ForEachPoint(picture.Bounds(), [&](Point at) {
    const Pixel pixel = decoded->View().Row(at.y)[static_cast<std::size_t>(at.x)];
    if (at.x == 7) {
      EXPECT_EQ(pixel, Codec::Pack(kMagenta));
      return;
    }
    const Channels got = Codec::Split(pixel);
    const vec4 painted = picture[at];
    // Painted values are scaled to 0 to 31. At x = 30 red is 0.5 * 31 = 15.5, so a stored 15 or 16
    // passes.
    EXPECT_LE(std::abs(got.red - painted.r * 31), 1.0f) << at.x << "," << at.y;
    EXPECT_LE(std::abs(got.green - painted.g * 31), 1.0f) << at.x << "," << at.y;
    EXPECT_LE(std::abs(got.blue - painted.b * 31), 1.0f) << at.x << "," << at.y;
    // An opaque pixel must not pack to the colour that marks transparent ones.
    EXPECT_NE(pixel, Codec::Pack(kMagenta));
  });
}

}  // namespace
}  // namespace kv::content
