// The fog's pictures as the builder paints them, read back as the game reads them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

#include "battleview/fog/fog_pictures.h"
#include "battleview/fog/fog_pieces.h"
#include "content/fog/fog_stage.h"
#include "content/frame/build.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv::content {
namespace {

const std::vector<Stage> kFogOnly{{PlanFogPictures}};

class FogPicturesTest : public testing::Test {
 protected:
  void SetUp() override {
    const std::filesystem::path root = GetInstallFolder();
    const BuildReport report = Build(
        {RepositoryFolder(), {RepositoryFolder() / "content"}, root, root / "cache"}, kFogOnly);
    ASSERT_THAT(report.mistakes, testing::IsEmpty());
    ASSERT_NE(TheArchives().OpenXcrArchive("Assets/Effects/" + std::string(kFogArchive),
                                           {.findableByBareName = true}),
              ArchiveId::kNone);
    for (int picture = 0; picture < kFogPictureCount; ++picture) {
      const auto entry = TheArchives().ReadWholeEntry(kFogArchive, GetFogPictureName(picture));
      ASSERT_TRUE(entry) << GetFogPictureName(picture);
      auto bitmap = ReadFogBitmap(*entry);
      ASSERT_TRUE(bitmap) << GetFogPictureName(picture);
      pictures.push_back(std::move(bitmap->picture));
    }
  }

  static int ShadeAt(const IndexedPicture& picture, int x, int y) {
    return picture.codes[static_cast<std::size_t>(y) * picture.size.width + x];
  }

  ScratchHome home;
  TestArchives archives;
  std::vector<IndexedPicture> pictures;
};

// Along each edge of a cell a picture holds the level of its outer tiles across half a tile, so
// that it meets its neighbour's picture, turned any way, without a step; and in the middle of
// every border tile it is wholly clear or wholly covered, as the run it stands for says.
TEST_F(FogPicturesTest, PicturesMeetAtTheEdgesAndKeepTheirTiles) {
  const Size cell = kFogCellPixels;
  const Size band{kTileSize.width / 2, kTileSize.height / 2};
  for (int picture = 0; picture < kFogPictureCount; ++picture) {
    SCOPED_TRACE(GetFogPictureName(picture));
    const IndexedPicture& shades = pictures[picture];
    for (int y = 0; y < cell.height; ++y) {
      for (int x = 0; x < band.width; ++x) {
        ASSERT_EQ(ShadeAt(shades, x, y), ShadeAt(shades, 0, y)) << x << "," << y;
        ASSERT_EQ(ShadeAt(shades, cell.width - 1 - x, y), ShadeAt(shades, cell.width - 1, y));
      }
    }
    for (int x = 0; x < cell.width; ++x) {
      for (int y = 0; y < band.height; ++y) {
        ASSERT_EQ(ShadeAt(shades, x, y), ShadeAt(shades, x, 0)) << x << "," << y;
        ASSERT_EQ(ShadeAt(shades, x, cell.height - 1 - y), ShadeAt(shades, x, cell.height - 1));
      }
    }
    for (int i = 0; i < kFogBorderTileCount; ++i) {
      const Cell tile = kFogBorderTiles[i];
      const int shade = ShadeAt(shades, tile.x * kTileSize.width + band.width,
                                tile.y * kTileSize.height + band.height);
      EXPECT_TRUE(shade <= 1 || shade >= kClearFogShade - 1) << "tile " << i << ": " << shade;
    }
  }
}

// The fog thins over every shade between clear and covered, and its edge is ruffled: a straight
// run of covered tiles does not give the same shade all along a line beside it.
TEST_F(FogPicturesTest, TheEdgeFadesThroughEveryShadeAndIsNotRuledStraight) {
  for (int picture = 0; picture < kFogPictureCount - 1; ++picture) {
    SCOPED_TRACE(GetFogPictureName(picture));
    const std::set<int> used(pictures[picture].codes.begin(), pictures[picture].codes.end());
    EXPECT_EQ(used.size(), static_cast<std::size_t>(kClearFogShade + 1));
  }
  // The ninth picture covers the top row of tiles, so its edge runs straight across the cell;
  // the shades of four by four blocks, which the dither does not change, vary along it.
  const IndexedPicture& straight = pictures[8];
  int ruffled = 0;
  for (int y = kTileSize.height / 2; y + 4 <= kFogCellPixels.height - kTileSize.height; y += 4) {
    std::set<int> blocks;
    for (int x = kTileSize.width / 2; x + 4 <= kFogCellPixels.width - kTileSize.width / 2; x += 4) {
      int sum = 0;
      for (int j = 0; j < 4; ++j) {
        for (int i = 0; i < 4; ++i) sum += ShadeAt(straight, x + i, y + j);
      }
      blocks.insert(sum);
    }
    ruffled += blocks.size() > 2 ? 1 : 0;
  }
  EXPECT_GT(ruffled, 1);
}

}  // namespace
}  // namespace kv::content
