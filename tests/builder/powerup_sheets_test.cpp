// The research pictures of each race: one for every place of its list, and none left out.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/frame/build.h"
#include "content/painting/image.h"
#include "content/powerups/powerup_sheets.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "display/pixel_format.h"
#include "display/surfaces/bmp_image.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv::content {
namespace {

constexpr std::string_view kRoster = R"(
  [knight]
  research = ["BKK1", "PWE0", "PWE1"])";

constexpr std::string_view kLook = R"(
  [powerups.races.knight]
  sheet = "Test"
  material = "stone"
  hall = "#9a948a"
  colour = "#2c4aa0"
  metal = "#c8ccd4"
  field = "#26303e"
  hall_form = "castle"
  weapon = "sword"
)";

BuildReport BuildSheets(const ScratchHome& home, std::string_view motifs) {
  home.Write("content/rules/roster.toml", kRoster);
  home.Write("content/screens/powerups.toml", std::string(kLook) + std::string(motifs));
  const std::filesystem::path root = GetInstallFolder();
  const std::vector<Stage> stages{{PlanPowerupSheets}};
  return Build({root, {root / "content"}, root / "out", root / "cache", false, 2}, stages);
}

std::optional<BmpHeader> HeaderOf(const std::string& entry) {
  const std::optional<Bytes> file = TheArchives().ReadWholeEntry("Graphics.xcr", entry);
  BmpHeader header;
  if (!file || !ReadRecord(*file, header)) return std::nullopt;
  return header;
}

TEST(PowerupSheets, EveryPlaceOfTheListHasABigAndASmallPictureInAPalette) {
  ScratchHome home;
  TestArchives archives;
  const BuildReport report = BuildSheets(home, R"(
    [powerups.motifs]
    BKK1 = "hall"
    PWE0 = "weapon"
    [powerups.races.knight.motifs]
    PWE1 = "blades")");
  ASSERT_TRUE(report.mistakes.empty()) << report.mistakes.front();
  ASSERT_NE(TheArchives().OpenXcrArchive("out/Assets/Graphics.xcr", {.findableByBareName = true}),
            ArchiveId::kNone);
  const auto big = HeaderOf("PowerupsTest.bmp");
  const auto small = HeaderOf("PowerupsTest_Small.bmp");
  ASSERT_TRUE(big && small);
  EXPECT_EQ(big->size, (Size{3 * 90, 180}));
  EXPECT_EQ(small->size, (Size{3 * 32, 50}));
  EXPECT_EQ(big->bitCount, 8);
  EXPECT_EQ(small->bitCount, 8);
}

// The production page writes the costs up the left of a big picture, a line for each resource of
// the price from the bottom. Whatever the motif, nothing of it lies there, and it fills the strip
// beside them: two sheets that differ only in one motif are the same under that picture's costs,
// and differ across the strip, in its middle.
TEST(PowerupSheets, ABigPictureLeavesItsCostsTheirCornerAndFillsTheStripBeside) {
  const auto paint = [](std::string_view motif) {
    ScratchHome home;
    TestArchives archives;
    const BuildReport report = BuildSheets(
        home, std::string("[powerups.motifs]\nBKK1 = \"hall\"\nPWE1 = \"blades\"\nPWE0 = \"") +
                  std::string(motif) + "\"");
    EXPECT_TRUE(report.mistakes.empty()) << report.mistakes.front();
    EXPECT_NE(TheArchives().OpenXcrArchive("out/Assets/Graphics.xcr", {.findableByBareName = true}),
              ArchiveId::kNone);
    const std::optional<Bytes> file =
        TheArchives().ReadWholeEntry("Graphics.xcr", "PowerupsTest.bmp");
    return DecodeBmp(file.value_or(Bytes{}), PixelFormat::k565);
  };
  const std::optional<PixelBuffer> sword = paint("weapon"), shield = paint("shield");
  ASSERT_TRUE(sword && shield);
  // The second column is the first level of weapons, whose price is 200 gold and 200 metal: two
  // lines, the upper from 46 down, 42 wide. The strip beside them runs from 44 to 80 across and
  // from 10 down to the studs, 8 above 80.
  using Codec = PixelCodec<PixelFormat::k565>;
  constexpr int kColumn = 90, kCostsTop = 46, kCostsWidth = 42;
  int under = 0, left = 90, right = -1, top = 90, bottom = -1;
  for (int y = 0; y < 90; ++y) {
    for (int x = 0; x < 90; ++x) {
      // Each sheet has a palette of its own, which moves the shades of the rest a little.
      const Channels a = Codec::Split(sword->View().Row(y)[kColumn + x]);
      const Channels b = Codec::Split(shield->View().Row(y)[kColumn + x]);
      const bool differs =
          std::abs(a.red - b.red) + std::abs(a.green - b.green) / 2 + std::abs(a.blue - b.blue) > 6;
      if (!differs) continue;
      under += x < kCostsWidth && y >= kCostsTop;
      left = std::min(left, x), right = std::max(right, x + 1);
      top = std::min(top, y), bottom = std::max(bottom, y + 1);
    }
  }
  EXPECT_EQ(under, 0);
  SCOPED_TRACE(testing::Message() << "x " << left << ".." << right << ", y " << top << ".."
                                  << bottom);
  EXPECT_GE(left, 43);
  EXPECT_LE(right, 81);
  EXPECT_GE(top, 9);
  EXPECT_LE(bottom, 73);
  EXPECT_TRUE(right - left >= 33 || bottom - top >= 59);
  EXPECT_NEAR((left + right) / 2.0, 62, 2);
}

TEST(PowerupSheets, ACodeWithoutAKnownMotifIsRefused) {
  struct Case {
    std::string_view motifs, complaint;
  };
  for (const auto& [motifs, complaint] : {
           Case{"[powerups.motifs]\nBKK1 = \"hall\"\nPWE0 = \"weapon\"", "'PWE1' has no picture"},
           Case{"[powerups.motifs]\nBKK1 = \"hall\"\nPWE0 = \"weapon\"\nPWE1 = \"teapot\"",
                "no motif named 'teapot'"},
       }) {
    ScratchHome home;
    const BuildReport report = BuildSheets(home, motifs);
    ASSERT_EQ(report.mistakes.size(), 1U) << complaint;
    EXPECT_NE(report.mistakes.front().find(complaint), std::string::npos)
        << report.mistakes.front();
  }
}

// A large painting of many shades keeps a palette, and every pixel stays near what was painted.
TEST(PowerupSheets, AnIndexedPictureOfManyColoursStaysCloseToThePainting) {
  Image picture({120, 60});
  ForEachPoint(picture.Bounds(), [&](Point at) {
    picture[at] = vec4(at.x / 119.0f, at.y / 59.0f, 0.5f + 0.5f * std::sin(at.x * 0.2f),
                       at.x == 7 ? 0.0f : 1.0f);
  });
  const Bytes file = ToIndexedBmp(picture);
  BmpHeader header;
  ASSERT_TRUE(ReadRecord(file, header));
  EXPECT_EQ(header.bitCount, 8);
  const std::optional<PixelBuffer> decoded = DecodeBmp(file, PixelFormat::k565);
  ASSERT_TRUE(decoded.has_value());
  using Codec = PixelCodec<PixelFormat::k565>;
  int worst = 0;
  double total = 0;
  ForEachPoint(picture.Bounds(), [&](Point at) {
    const Pixel pixel = decoded->View().Row(at.y)[static_cast<std::size_t>(at.x)];
    if (at.x == 7) {
      EXPECT_EQ(pixel, Codec::Pack(kMagenta));
      return;
    }
    EXPECT_NE(pixel, Codec::Pack(kMagenta));
    const Channels got = Codec::Split(pixel);
    const vec4 painted = picture[at];
    total += std::abs(got.red - painted.r * 31) + std::abs(got.green - painted.g * 31) +
             std::abs(got.blue - painted.b * 31);
    worst = std::max({worst, static_cast<int>(std::abs(got.red - painted.r * 31)),
                      static_cast<int>(std::abs(got.green - painted.g * 31)),
                      static_cast<int>(std::abs(got.blue - painted.b * 31))});
  });
  // Within a level or so on the whole, and no pixel far off.
  EXPECT_LE(total / (3.0 * 119 * 60), 1.5);
  EXPECT_LE(worst, 8);
}

}  // namespace
}  // namespace kv::content
