// The keeps that the content describes, read as the builder reads them.

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "content/art/building_sprites.h"
#include "content/art/model.h"
#include "content/art/renderer.h"
#include "content/frame/workshop.h"
#include "core/text/format.h"
#include "support/game_driver.h"

namespace kv::content::art {
namespace {

struct KeepLevel {
  std::string file;
  float height = 0;    // Of its highest part, in pixels of the ground.
  int screenArea = 0;  // Of the rectangle that its finished picture fills.
};

// Each race's keeps, by the letter of its line ("BKE0" to "BKE4" are the High Elves'), in order.
std::map<char, std::map<int, KeepLevel>> ReadKeeps(Mistakes& mistakes) {
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  for (Source& style : workshop.ReadSources("art/styles")) kitFiles.push_back(std::move(style));
  const Kit kit = ReadKit(kitFiles);
  const Camera camera{.groundScale = 0.75f, .heightScale = 0.85f};
  std::map<char, std::map<int, KeepLevel>> keeps;
  for (const Workshop::SourceFile& listed : workshop.ListFiles("art/buildings")) {
    const Source file = workshop.ReadSource(listed);
    for (const Source& source : file["building"].Items()) {
      const std::string tag = source["tag"].Text(4);
      if (tag.size() != 4 || !tag.starts_with("BK") || tag[3] < '0' || tag[3] > '4') continue;
      const BuildingModel building = ReadBuildingModel(source, kit);
      std::vector<Material> materials;
      const Rect extent = ScreenExtent(BuildingScenes(building, materials).front(), camera);
      keeps[tag[2]][tag[3] - '0'] = {listed.nameInRoom, building.model.height,
                                     extent.width * extent.height};
    }
  }
  return keeps;
}

// A player tells a keep's level from afar by its size: each level stands taller than the one
// below or fills more of the screen, and the last is the tallest and the largest of them all.
TEST(KeepLevels, EachLevelIsGranderThanTheOneBelow) {
  Mistakes mistakes;
  const auto keeps = ReadKeeps(mistakes);
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  EXPECT_EQ(keeps.size(), 16u);
  for (const auto& [line, levels] : keeps) {
    ASSERT_EQ(levels.size(), 5u) << line;
    const KeepLevel& last = levels.at(4);
    for (int level = 1; level < 5; ++level) {
      const KeepLevel& keep = levels.at(level);
      const std::string name = Format("BK%c%d in %s", line, level, keep.file);
      const KeepLevel& below = levels.at(level - 1);
      EXPECT_TRUE(keep.height > below.height || keep.screenArea > below.screenArea)
          << name << " is no grander than the level below";
      if (level < 4) {
        EXPECT_LT(keep.height, last.height) << name << " stands as tall as the last level";
        EXPECT_LT(keep.screenArea, last.screenArea) << name << " is as large as the last level";
      }
    }
  }
}

}  // namespace
}  // namespace kv::content::art
