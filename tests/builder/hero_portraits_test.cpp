// The heroes' portraits and the busts of the races, built from the repository's descriptions and
// read back as the game reads them.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "content/art/art_stage.h"
#include "content/frame/build.h"
#include "core/files/folders.h"
#include "core/text/format.h"
#include "display/pixel_view.h"
#include "display/surfaces/bmp_image.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

using testing::Contains;
using testing::HasSubstr;
using testing::IsEmpty;

const std::vector<Stage> kPortraitsOnly{{PlanPortraits}};

struct Built {
  BuildReport report;
  std::map<std::string, PixelBuffer> pictures;  // By entry.
};

Built BuildPortraits(const std::filesystem::path& content) {
  const std::filesystem::path root = GetInstallFolder();
  Built built;
  BuildRequest request{RepositoryFolder(), {content}, root, root / "cache"};
  request.inspect = [&](const std::vector<Product>& products) {
    for (const Product& product : products) {
      if (auto picture = DecodeBmp(product.content, PixelFormat::k565)) {
        built.pictures.emplace(product.entry, std::move(*picture));
      }
    }
  };
  built.report = Build(request, kPortraitsOnly);
  return built;
}

// Every hero's portrait is there, the stranger's and the fallen hero's, and each race's bust in the
// strip of busts is a picture of its own: no two of the sixteen cells alike; and the trainers'
// strip.
TEST(HeroPortraits, EveryPortraitAndABustOfEachRace) {
  ScratchHome home;
  const Built built = BuildPortraits(RepositoryFolder() / "content");
  ASSERT_THAT(built.report.mistakes, IsEmpty());
  for (int number = 0; number < 90; ++number) {
    const auto found = built.pictures.find(Format("Portrait%02d.bmp", number));
    ASSERT_NE(found, built.pictures.end()) << number;
    EXPECT_EQ(found->second.Extent(), (Size{98, 98})) << number;
  }
  // The stranger who speaks for a character without a portrait, and the fallen hero, are painted
  // as the heroes are.
  for (const char* picture : {"Stranger.bmp", "FallenHero.bmp"}) {
    const auto found = built.pictures.find(picture);
    ASSERT_NE(found, built.pictures.end()) << picture;
    EXPECT_EQ(found->second.Extent(), (Size{98, 98})) << picture;
  }
  const auto busts = built.pictures.find("RaceBusts.bmp");
  ASSERT_NE(busts, built.pictures.end());
  constexpr Size kCell{90, 110};
  ASSERT_EQ(busts->second.Extent(), (Size{16 * kCell.width, kCell.height}));
  std::set<std::vector<Pixel>> cells;
  const auto pixels = busts->second.Pixels();
  for (int race = 0; race < 16; ++race) {
    std::vector<Pixel> cell;
    for (int y = 0; y < kCell.height; ++y) {
      for (int x = 0; x < kCell.width; ++x) {
        cell.push_back(pixels[y * 16 * kCell.width + race * kCell.width + x]);
      }
    }
    cells.insert(std::move(cell));
  }
  EXPECT_EQ(cells.size(), 16u);
  // The campaign's four trainers, in the cells of the experience screen's strip.
  const auto trainers = built.pictures.find("Trainers.bmp");
  ASSERT_NE(trainers, built.pictures.end());
  EXPECT_EQ(trainers->second.Extent(), (Size{4 * 70, 110}));
}

TEST(HeroPortraits, ABustOfAPortraitThatIsNotThereIsAMistake) {
  ScratchHome home;
  home.Write(
      "content/art/rigs/biped.toml",
      ReadTextFile((RepositoryFolder() / "content/art/rigs/biped.toml").string()).value_or(""));
  home.Write("content/art/portraits/few.toml",
             "archive = 'Assets/Heroes/Portraits.xcr'\n"
             "[busts]\npicture = 'Busts.bmp'\nportraits = [0, 7]\n"
             "[[portrait]]\nnumber = 0\n"
             "look = { rig = 'biped', parts = [{ ellipsoid = [0, 0, 28], size = [2, 2, 2], "
             "bone = 'head' }] }\n");
  const Built built = BuildPortraits(GetInstallFolder() + "/content");
  EXPECT_THAT(built.report.mistakes, Contains(HasSubstr("there is no such portrait")));
}

}  // namespace
}  // namespace kv::content
