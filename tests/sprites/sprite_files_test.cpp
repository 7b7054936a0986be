/*
 * Checks how sprite sheets and bitmaps are encoded and decoded. Pictures are encoded, decoded
 * again and compared by pixel codes, some files are compared byte by byte, and damaged ones must
 * either be refused or stay within their rows when read. CodesOf links these tests: it rebuilds a
 * row from the decoded runs and throws if a run leaves the requested range.
 */
#include <gtest/gtest.h>

#include <random>

#include "sprites/graphics/sprite_image.h"
#include "support/test_sprites.h"

namespace kv {
namespace {

constexpr std::uint8_t kClear = sprite_code::kTransparent;

// Runs of every length and kind, over three strips.
IndexedPicture Patchwork() {
  IndexedPicture picture{{301, 12}, {}};
  const std::size_t area = picture.size.width * picture.size.height;
  // The clear code is listed twice to make gaps more common.
  constexpr std::array<std::uint8_t, 8> kCodes{kClear, kClear, 250, 0, 17, 230, 240, 254};
  // The fixed seed gives the same picture on each run. One run in eight may reach 399 pixels,
  // longer than a row, and the others stay below 5.
  for (std::mt19937 dice(5); picture.codes.size() < area;) {
    const std::size_t length = dice() % 8 == 0 ? dice() % 400 : dice() % 5;
    picture.codes.insert(picture.codes.end(), length, kCodes[dice() % kCodes.size()]);
  }
  // The last run may overshoot the picture, so the surplus is cut off.
  picture.codes.resize(area);
  return picture;
}

Bytes CodesOf(const SpriteImage& image, int y, int left, int right) {
  // Clear pixels need no run of their own, so the row starts out clear.
  Bytes row(right - left, kClear);
  image.ForEachRun(y, left, right, [&](RunKind, int x, ByteSpan codes) {
    // The checked access matters: a pixel left of the range wraps to a huge index and throws just
    // like one to the right.
    for (const std::uint8_t code : codes) row.at(x++ - left) = code;
  });
  return row;
}

// A sheet of one row and one strip.
Bytes RawSheet(int width, const Bytes& stream, std::uint32_t offset = 4) {
  ByteWriter writer;
  // The data size counts the 4-byte table entry as well as the stream. The default offset of 4
  // therefore points just past the table.
  writer.Write(RleSpriteSheet{RleKind::kWithShadowRuns, static_cast<int>(4 + stream.size()),
                              Size{width, 1}});
  writer.Write(offset);
  writer.Append(stream);
  return writer.Written();
}

Bytes With(Bytes file, std::size_t place, std::uint8_t value) {
  file.at(place) = value;
  return file;
}

Bytes CutShort(Bytes file) {
  file.pop_back();
  return file;
}

TEST(SpriteFiles, EveryKindOfSheetGivesBackAnyPartOfItsPicture) {
  const IndexedPicture picture = Patchwork();
  for (const Bytes& file : {MakeSheet(picture), MakeSheet(picture, RleKind::kWithShadowRuns),
                            EncodeIndexedBitmap({picture})}) {
    const auto image = SpriteImage::Decode(file, PixelFormat::k565);
    ASSERT_TRUE(image);
    // Strips are 128 wide. The ranges take the whole row, a cut across the first border, exactly
    // the second strip, and a part that crosses into the third.
    for (const auto& [left, right] : {std::pair{0, 301}, {127, 129}, {128, 256}, {200, 300}}) {
      for (int y = 0; y < picture.size.height; ++y) {
        const ByteSpan wanted = picture.Row(y).subspan(left, right - left);
        ASSERT_EQ(CodesOf(*image, y, left, right), Bytes(wanted.begin(), wanted.end())) << y;
      }
    }
  }
}

TEST(SpriteFiles, RunsAreCutAtStripsAndTheTableGoesStripByStrip) {
  IndexedPicture picture{{130, 2}, Bytes(260, kClear)};
  // This is x = 129 in row 0, the second pixel of the second strip.
  picture.codes[129] = 7;
  const Bytes file = MakeSheet(picture);
  EXPECT_EQ(Bytes(file.begin(), file.begin() + 10), (Bytes{'R', 'L', 25, 0, 0, 0, 130, 0, 2, 0}));
  // Entries are strip 0 rows 0 and 1, then strip 1 rows 0 and 1. Row 0 starts at 16 and strip 1
  // enters it at 18; both strips share the empty row 1 at 23.
  const Bytes table{16, 0, 0, 0, 23, 0, 0, 0, 18, 0, 0, 0, 23, 0, 0, 0};
  const auto data = file.begin() + RleSpriteSheet::kStoredSize;
  EXPECT_EQ(Bytes(data, data + 16), table);
  // The gap of 129 is split into 128 and 1 so that strip 1 can start between them. A pair of 255s
  // ends each row.
  EXPECT_EQ(Bytes(data + 16, file.end()), (Bytes{255, 128, 255, 1, 7, 255, 255, 255, 255}));
}

TEST(SpriteFiles, BitmapsAreStoredBottomUpInPaddedRows) {
  IndexedBitmap bitmap{{{3, 2}, {1, 2, 3, 4, 5, 6}}};
  bitmap.colours[0] = {255, 0, 8};
  const Bytes file = EncodeIndexedBitmap(bitmap);
  // Colours are stored blue first in four bytes each; 256 of them from byte 54 put the pixels at
  // 1078.
  EXPECT_EQ(Bytes(file.begin() + 54, file.begin() + 58), (Bytes{8, 0, 255, 0}));
  EXPECT_EQ(Bytes(file.begin() + 1078, file.end()), (Bytes{4, 5, 6, 0, 1, 2, 3, 0}));

  auto image = SpriteImage::Decode(file, PixelFormat::k565);
  ASSERT_TRUE(image);
  // Only the 3 * 2 pixels are charged, not the padding.
  EXPECT_EQ(image->ChargedBytes(), 6);
  EXPECT_EQ(image->GetPalette(LightingPalette::kNight)[0], 0xF801);
}

TEST(SpriteFiles, PalettesAreConvertedForA555Screen) {
  // Bytes 10 and 11 hold the first day colour, here white in 565.
  const Bytes white = With(With(RawSheet(1, {0, 255, 255}), 10, 0xFF), 11, 0xFF);
  auto image = SpriteImage::Decode(white, PixelFormat::k555);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->GetPalette(LightingPalette::kDay)[0], 0x7FFF);
}

TEST(SpriteFiles, DamagedSheetsAreRefused) {
  // One pixel, a shadow run of two and another pixel fill the width of 4, then comes the end mark.
  // Both files must decode undamaged, so that each refusal below is due to its one change.
  const Bytes sound = RawSheet(4, {1, 250, 2, 3, 255, 255});
  const Bytes bitmap = EncodeIndexedBitmap({{{4, 2}, Bytes(8)}});
  ASSERT_TRUE(SpriteImage::Decode(sound, PixelFormat::k565));
  ASSERT_TRUE(SpriteImage::Decode(bitmap, PixelFormat::k565));

  const std::vector<std::pair<const char*, Bytes>> cases{
      {"empty", {}},
      {"unknown kind", With(sound, 1, 'X')},
      {"short data", CutShort(sound)},
      {"negative data size", With(sound, 5, 0x80)},
      {"negative width", With(sound, 7, 0x80)},
      {"table larger than the data", With(sound, 8, 100)},
      {"offset into the table", RawSheet(4, {255, 255}, 0)},
      {"offset beyond the data", RawSheet(4, {255, 255}, 7)},
      {"no end mark", RawSheet(4, {1, 2, 3, 4})},
      {"run without a count", RawSheet(4, {1, 250})},
      {"too many pixels", RawSheet(2, {1, 2, 3, 255, 255})},
      {"run out of the sheet", RawSheet(4, {250, 5, 255, 255})},
      {"short bitmap", CutShort(bitmap)},
      {"bitmap higher than its file", With(bitmap, 22, 3)},
      {"bitmap of negative height", With(bitmap, 25, 0x80)},
      {"24-bit bitmap", With(bitmap, 28, 24)},
  };
  for (const auto& [fault, file] : cases) {
    EXPECT_FALSE(SpriteImage::Decode(file, PixelFormat::k565)) << fault;
  }
}

TEST(SpriteFiles, WhatSurvivesRandomDamageStaysWithinItsRows) {
  const Bytes sound = MakeSheet(Patchwork(), RleKind::kWithShadowRuns);
  std::mt19937 dice(1);
  for (int round = 0; round < 1000; ++round) {
    const std::size_t data = RleSpriteSheet::kStoredSize;
    // One round in eight hits the first ten header bytes, the rest the table or stream. The
    // palettes between them are left alone.
    const std::size_t place = round % 8 == 0 ? dice() % 10 : data + dice() % (sound.size() - data);
    const auto image = SpriteImage::Decode(With(sound, place, dice()), PixelFormat::k565);
    // A refused file passes. Height and width are taken from the decoded image, as the damage may
    // have changed them.
    for (int y = 0; image && y < image->Bounds().height; ++y) {
      ASSERT_NO_THROW(CodesOf(*image, y, 0, image->Bounds().width));
    }
  }
}

}  // namespace
}  // namespace kv
