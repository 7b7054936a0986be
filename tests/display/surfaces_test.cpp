/*
 * Tests how pictures get into surfaces: the decoding of image and configuration files, and the
 * loading and dropping of surfaces on demand. The decoders are fed small files built in memory,
 * some of them damaged or cut short, which they must refuse. The surface tests run on a display
 * bench with a few tiny surfaces, so that memory use can be counted in exact bytes.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>

#include "core/archives/xcr_manager.h"
#include "display/surfaces/bmp_image.h"
#include "support/test_display.h"

namespace kv {
namespace {

using testing::ElementsAre;

Bytes MakeBmp(BmpHeader header, const Bytes& data) {
  // The size is set to match the data, so a refused file is refused for the header field that its
  // test changes.
  header.fileSize = BmpHeader::kStoredSize + data.size();
  ByteWriter writer;
  writer.Write(header);
  writer.Append(data);
  return writer.Written();
}

// One column: red above blue.
TEST(Bmp, EveryDepthGivesTheSamePicture) {
  Bytes indexed(1024);
  // A palette entry is four bytes, blue first, so this makes entry 1 blue and entry 255 red. Rows
  // are stored bottom up and padded to four bytes; the 9s are padding that must not reach the
  // picture.
  indexed[4 * 1] = indexed[4 * 255 + 2] = 255;
  indexed.insert(indexed.end(), {1, 9, 9, 9, 255, 9, 9, 9});
  const Bytes words{0x1F, 0, 9, 9, 0, 0x7C, 9, 9};
  const Bytes triples{255, 0, 0, 9, 0, 0, 255, 9};

  for (const auto& [bits, data] :
       {std::pair{8, indexed}, {15, words}, {16, words}, {24, triples}}) {
    const Bytes file = MakeBmp({.size = {1, 2}, .bitCount = std::uint16_t(bits)}, data);
    EXPECT_THAT(DecodeBmp(file, PixelFormat::k565).value().Pixels(), ElementsAre(0xF800, 0x001F));
    const PixelBuffer narrow = DecodeBmp(file, PixelFormat::k555).value();
    EXPECT_EQ(narrow.Pixels()[0] & 0x7FFF, 0x7C00) << bits;
  }
}

TEST(Bmp, RefusesWhatItCannotRead) {
  const Bytes plenty(2000);
  // Sizes are checked against the 2000 bytes given: 100 x 7 in 24 bits needs 7 * 300 = 2100, and
  // 40 x 40 in 8 bits needs 1600 after a palette of 1024. The INT_MAX size must not overflow into
  // a sum that seems to fit.
  for (const BmpHeader& header : std::vector<BmpHeader>{
           {.magic = 0, .size = {1, 1}},
           {.size = {1, -1}},
           {.size = {0, 1}},
           {.size = {100, 7}},
           {.size = {INT_MAX, INT_MAX}},
           {.size = {1, 1}, .bitCount = 32},
           {.size = {1, 1}, .compression = 1},
           {.size = {1, 1}, .bitCount = 8, .coloursUsed = 16},
           {.size = {40, 40}, .bitCount = 8},
       }) {
    EXPECT_FALSE(DecodeBmp(MakeBmp(header, plenty), PixelFormat::k565));
  }

  const Bytes whole = EncodeBmp({3, 2}, std::vector<Rgb>(6));
  ASSERT_TRUE(DecodeBmp(whole, PixelFormat::k565));
  for (std::size_t length = 0; length < whole.size(); ++length) {
    EXPECT_FALSE(DecodeBmp(ByteSpan(whole).first(length), PixelFormat::k565));
  }
}

TEST(Qzb, NeedsItsMagicAndEveryIndex) {
  Bytes file = EncodeQzb({.header = {.size = {100, 50}}, .indices = Bytes(5000)});
  // The palette word at 2068 becomes 0xF800, red in 5-6-5, which is 0x7C00 once converted to
  // 5-5-5. The indices start at 16404, so 4999 more bytes leave one short.
  file[2068 + 1] = 0xF8;
  EXPECT_EQ(DecodeQzb(file, PixelFormat::k555).value().DisplayPalette()[0], 0x7C00);
  EXPECT_FALSE(DecodeQzb(ByteSpan(file).first(16404 + 4999), PixelFormat::k565));
  file[0] = 'q';
  EXPECT_FALSE(DecodeQzb(file, PixelFormat::k565));
}

TEST(GraphicsConfig, NamesTheDamagedSection) {
  const Bytes whole = EncodeGraphicsConfig({{{}, {}}, {{}}, {{}}, {{}}});
  const auto patched = [&](std::size_t offset, std::uint8_t value) {
    Bytes file = whole;
    file.at(offset) = value;
    return file;
  };
  constexpr std::size_t kCursors = 84 + 2 * 132;
  constexpr std::size_t kAnimations = kCursors + 284 + 8276;

  DisplayBench bench;
  // The number is the section that failed, counted from 0, or -1 for an empty file or a wrong
  // first byte. Losing the final byte damages the last section, 3.
  for (const auto& [file, section] : std::vector<std::pair<Bytes, int>>{
           {{}, -1},
           {patched(0, 'y'), -1},
           {patched(31, 0x80), 0},
           {patched(31, 0x7F), 0},
           {patched(kCursors + 80, 17), 1},
           {patched(36, 2), 2},
           {patched(kAnimations + 79, 0xFF), 3},
           {{whole.begin(), whole.end() - 1}, 3},
       }) {
    ScratchHome::Write("Other.xcg", file);
    EXPECT_FALSE(TheDisplay().ReadGraphicsConfig("Other.xcg"));
    EXPECT_EQ(TheDisplay().GetDisplayLastError(), DisplayError::kConfigDamaged);
    EXPECT_EQ(TheDisplay().GetDisplayErrorDetail(), section);
  }

  ScratchHome::Write("Other.xcg", patched(0, 'X'));
  EXPECT_TRUE(TheDisplay().ReadGraphicsConfig("Other.xcg"));
  EXPECT_FALSE(TheDisplay().ReadGraphicsConfig("Missing.xcg"));
  EXPECT_EQ(TheDisplay().GetDisplayLastError(), DisplayError::kConfigMissing);
}

TEST(Surfaces, AnImageIsLoadedOnUseAndCanBeExchanged) {
  constexpr SurfaceId kPicture{2};
  DisplayBench bench(
      {.surfaces = {{.id = kPicture, .image = EncodeBmp({2, 1}, std::vector<Rgb>(2))}}});
  TestArchives::Mount("More.xcr",
                      {{"Tall.BMP", EncodeBmp({1, 3}, std::vector<Rgb>(3))}, {"Broken.bmp", "BM"}});
  DisplaySystem& display = TheDisplay();

  EXPECT_FALSE(display.LockDisplaySurface(kPicture));
  // Locking does not load the picture, but asking for its size does, which makes the lock below
  // possible.
  EXPECT_EQ(display.GetSurfaceSize(kPicture), (Size{2, 1}));
  {
    const SurfaceLock lock(display, kPicture);
    EXPECT_FALSE(SurfaceLock(display, kPicture));
    EXPECT_EQ(display.GetDisplayLastError(), DisplayError::kAlreadyLocked);
    EXPECT_FALSE(display.ReleaseDisplaySurface(kPicture));
  }

  display.SetSurfaceArchiveName(kPicture, "More.xcr");
  // The archive has no Tall.png, yet the error is that of an unreadable picture and not of a
  // missing one: the extension is judged first.
  for (const auto& [name, error] :
       {std::pair{"Tall.png", 5019}, {"Broken.bmp", 5019}, {"Missing.bmp", 3013}}) {
    display.SetSurfaceImageFile(kPicture, name);
    EXPECT_FALSE(display.EnsureSurfaceLoaded(kPicture));
    EXPECT_EQ(ToIndex(display.GetDisplayLastError()), error) << name;
  }
  display.SetSurfaceImageFile(kPicture, "Tall.BMP");
  EXPECT_EQ(display.GetSurfaceSize(kPicture), (Size{1, 3}));
  // 1 x 3 pixels of 2 bytes; the 4 bytes of the first picture no longer count.
  EXPECT_EQ(display.GetSurfaceMemoryUsed(), 6);
}

// Six surfaces of 200 bytes each.
class SurfaceCache : public testing::Test {
 protected:
  static TestSurface Cached(int number, SurfacePriority priority = SurfacePriority::kNormal) {
    return {.id = SurfaceId{number}, .size = {10, 10}, .evictable = true, .priority = priority};
  }
  void Use(std::initializer_list<int> numbers) {
    for (const int number : numbers) ASSERT_TRUE(display.UseSurface(SurfaceId{number}));
  }
  std::string Loaded() {
    std::string numbers;
    for (int number = 1; number <= 6; ++number) {
      if (display.IsSurfaceLoaded(SurfaceId{number})) numbers += std::to_string(number);
    }
    return numbers;
  }

  DisplayBench bench{{.surfaces = {Cached(1),
                                   Cached(2),
                                   Cached(3),
                                   Cached(4),
                                   Cached(5, SurfacePriority::kLowest),
                                   {SurfaceId{6}, {10, 10}}}}};
  DisplaySystem& display = TheDisplay();
};

TEST_F(SurfaceCache, GivesUpTheOldestAndLeastImportantFirst) {
  // Room for three surfaces. 1, 2 and 3 are equally old when 4 arrives, so 1 goes; then 4 is the
  // one left unused for 5100 ms; at the end 5 goes despite its fresh use.
  display.SetSurfaceMemoryBudget(600);
  Use({3, 2, 1, 4});
  EXPECT_EQ(Loaded(), "234") << "among equals, the lowest number";
  ThePlatform().Wait(5100);
  Use({2, 3, 5});
  EXPECT_EQ(Loaded(), "235") << "the one not used since it aged";
  ThePlatform().Wait(10000);
  Use({5, 1});
  EXPECT_EQ(Loaded(), "123") << "low priority outweighs a little age";
}

TEST_F(SurfaceCache, GoesOverBudgetRatherThanTakeWhatIsInUse) {
  display.SetSurfaceMemoryBudget(0);
  Use({6, 1});
  const SurfaceLock lock(display, SurfaceId{1});
  // The blit needs 2 and 3 at once, so neither may push out the other. They go when 4 arrives,
  // while 1 is locked and 6 is not marked evictable.
  EXPECT_TRUE(display.BlitSurface(SurfaceId{2}, {0, 0, 10, 10}, SurfaceId{3}, {}));
  EXPECT_EQ(Loaded(), "1236");
  Use({4});
  EXPECT_EQ(Loaded(), "146");
}

}  // namespace
}  // namespace kv
