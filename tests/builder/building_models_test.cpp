#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "content/art/building_sprites.h"
#include "content/art/model.h"
#include "content/art/parts.h"
#include "content/frame/workshop.h"
#include "support/game_driver.h"

namespace kv::content::art {
namespace {

constexpr float kCell = 2;
constexpr float kAboveGround = 1.5f;  // Paving, floors and patches of earth are not its bulk.

// How much of the screen a building stands over as the building camera sees it: the cells of
// that length that what rises above its ground covers.
int ScreenAreaOf(const Model& model) {
  const Camera camera{.groundScale = 0.75f, .heightScale = 0.85f};
  std::set<std::pair<int, int>> covered;
  for (const Part& part : model.parts) {
    const Bounds bounds = BoundsOf(part);
    const auto from = [&](float centre) {
      return static_cast<int>(std::floor((centre - bounds.radius) / kCell));
    };
    const auto to = [&](float centre) {
      return static_cast<int>(std::ceil((centre + bounds.radius) / kCell));
    };
    const int lowest = std::max(from(bounds.centre.z), static_cast<int>(kAboveGround / kCell) + 1);
    for (int i = from(bounds.centre.x); i <= to(bounds.centre.x); ++i) {
      for (int j = from(bounds.centre.y); j <= to(bounds.centre.y); ++j) {
        for (int k = lowest; k <= to(bounds.centre.z); ++k) {
          const vec3 point(i * kCell, j * kCell, k * kCell);
          if (CutDistanceTo(part, point) > kCell * 0.5f) continue;
          const float up = point.y * camera.groundScale + point.z * camera.heightScale;
          covered.emplace(i, static_cast<int>(std::lround(up / kCell)));
        }
      }
    }
  }
  return static_cast<int>(covered.size());
}

// Each race's keep, level by level, as its file describes it.
std::map<std::string, std::vector<std::pair<std::string, Model>>> KeepsOfEachRace(
    Mistakes& mistakes) {
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  for (Source& style : workshop.ReadSources("art/styles")) kitFiles.push_back(std::move(style));
  const Kit kit = ReadKit(kitFiles);
  std::map<std::string, std::vector<std::pair<std::string, Model>>> keeps;
  for (const Workshop::SourceFile& listed : workshop.ListFiles("art/buildings")) {
    const Source file = workshop.ReadSource(listed);
    for (const Source& source : file["building"].Items()) {
      BuildingModel building = ReadBuildingModel(source, kit);
      const std::string tag = building.model.tag.Text();
      if (tag.size() == 4 && tag.starts_with("BK") && tag[3] >= '0' && tag[3] <= '4')
        keeps[listed.nameInRoom].emplace_back(tag, std::move(building.model));
    }
  }
  for (auto& [race, levels] : keeps)
    std::ranges::sort(levels, {}, &std::pair<std::string, Model>::first);
  return keeps;
}

// A keep that grows a level must look it from the field: it stands over more of the screen than
// the level below, by more than a few stray pixels.
TEST(BuildingModels, EachKeepLevelStandsOverMoreGroundThanTheLast) {
  Mistakes mistakes;
  const auto keeps = KeepsOfEachRace(mistakes);
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  ASSERT_GE(keeps.size(), 16u);
  for (const auto& [race, levels] : keeps) {
    ASSERT_EQ(levels.size(), 5u) << race;
    int below = 0;
    for (const auto& [tag, model] : levels) {
      const int area = ScreenAreaOf(model);
      EXPECT_GT(area, below * 1.03f)
          << race << ' ' << tag << ": " << area << " cells, " << below << " below";
      below = area;
    }
  }
}

}  // namespace
}  // namespace kv::content::art
