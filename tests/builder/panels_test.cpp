/*
 * Builds a small panel description into a sprite archive, then loads that archive through the
 * game's own sprite bank and counts solid pixels to prove which picture landed in which cell. The
 * description is written to a scratch home, the build turns it into an archive and a list of
 * effects under the output folder, and the bank reads the archive back. The order matters: the
 * archive must be built, then opened, before the bank can load a tag from it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "content/stages.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "sprites/sprite_bank.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"
#include "support/test_display.h"

namespace kv::content {
namespace {

// Three looks of a button, each a square of its own size, laid out by row and by frame with an
// empty row between; and a plate with a rim laid over it.
constexpr std::string_view kPanels = R"(
  archive = "Assets/Effects/TestPanels.xcr"
  [[sprite]]
  tag = "EBTN"
  looks = [
    { size = [10, 10], layers = [{ box = [0, 0, 2, 2], of = "gold" }] },
    { size = [10, 10], layers = [{ box = [0, 0, 4, 4], of = "gold" }] },
    { size = [10, 10], layers = [{ box = [0, 0, 10, 10], of = "gold" }] },
  ]
  layout = [[0, 1, 2], [-1], [2, 2, 2]]
  [[sprite]]
  tag = "EPLT"
  picture = { size = [20, 12], layers = [{ kit = "slab" }] }
  foreground = { size = [20, 12], layers = [{ box = [0, 0, 20, 12], rim = 2, of = "gold" }] })";

// Adds one for each pixel the bank's hit test reports as solid, so an empty cell gives 0.
int SolidPixels(SpriteBank& bank, const SpriteCell& cell, Size size) {
  int solid = 0;
  for (int y = 0; y < size.height; ++y) {
    for (int x = 0; x < size.width; ++x) solid += bank.HitTestSpritePixel(cell, {x, y}, false);
  }
  return solid;
}

TEST(PanelSprites, EachCellShowsTheLookThatItsLayoutNames) {
  ScratchHome home;
  TestArchives archives;
  TestDisplay display{home};
  home.Write("content/panels/test.toml", kPanels);
  const std::filesystem::path root = GetInstallFolder();
  const BuildReport report =
      Build({root, {root / "content"}, root / "out", root / "cache", false, 2}, AllStages());
  ASSERT_TRUE(report.mistakes.empty()) << report.mistakes.front();

  std::ifstream file(root / "out/Assets/Effects/TestPanels.en");
  const std::string list{std::istreambuf_iterator<char>(file), {}};
  EXPECT_NE(list.find(R"(<Effect id="EBTN"/>)"), std::string::npos);
  // The bank below asks for the archive by its bare name, without the folder, so it has to be
  // opened as findable that way first.
  ASSERT_NE(TheArchives().OpenXcrArchive("out/Assets/Effects/TestPanels.xcr",
                                         {.findableByBareName = true}),
            ArchiveId::kNone);

  SpriteBank bank(1 << 22);
  bank.AddSpriteCategoryCount(SpriteCategory::kEffect, 2);
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 0, "EBTN"_cc, "TestPanels.xcr");
  bank.LoadSpriteAniHeader(SpriteCategory::kEffect, 1, "EPLT"_cc, "TestPanels.xcr");
  const SpriteIndex button = bank.FindSpriteByTag("EBTN"_cc);
  const AniActionEntry& header = bank.GetSpriteActionHeader(button, SpriteAction::kStand);
  EXPECT_EQ(header.frameSize, (Size{10, 10}));
  // The longest row of the layout sets the count, though the middle row names one cell.
  EXPECT_EQ(header.frameCount, 3);

  struct Cell {
    int row, frame, solid;
  };
  // The boxes give 2 x 2 = 4, 4 x 4 = 16 and 10 x 10 = 100 pixels, so a count identifies its look.
  // Row 1 is empty both at its -1 and at frame 2, past the end of its list.
  for (const auto [row, frame, solid] : {Cell{0, 0, 4}, Cell{0, 1, 16}, Cell{0, 2, 100},
                                         Cell{1, 0, 0}, Cell{1, 2, 0}, Cell{2, 1, 100}}) {
    EXPECT_EQ(SolidPixels(bank, {button, SpriteAction::kStand, row, frame}, {10, 10}), solid)
        << row << ", " << frame;
  }

  // The rim lies over what the panel draws, and leaves its middle open.
  const SpriteIndex plate = bank.FindSpriteByTag("EPLT"_cc);
  // The foreground is stored as an action of its own, beside the picture under kStand.
  ASSERT_TRUE(bank.IsSpriteActionPresent(plate, SpriteAction::kAlternate));
  const int slab = SolidPixels(bank, {plate, SpriteAction::kStand, 0, 0}, {20, 12});
  const int rim = SolidPixels(bank, {plate, SpriteAction::kAlternate, 0, 0}, {20, 12});
  EXPECT_GT(slab, 200);
  EXPECT_GT(rim, 40);
  // A filled foreground would cover all 20 x 12 = 240 pixels and fail here; a rim 2 wide covers
  // 240 - 16 x 8 = 112.
  EXPECT_LT(rim, slab - 40);
}

}  // namespace
}  // namespace kv::content
