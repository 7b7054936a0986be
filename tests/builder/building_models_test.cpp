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
#include "content/art/renderer.h"
#include "content/frame/workshop.h"
#include "support/game_driver.h"

namespace kv::content::art {
namespace {

constexpr float kCell = 2;
constexpr float kAboveGround = 1.5f;  // Paving, floors and patches of earth are not its bulk.

// How much of the screen a building stands over as the building camera sees it: the cells of
// that length that what rises above its ground covers; and the height of its tallest cell.
struct Stature {
  int area = 0;
  float height = 0;
};

Stature StatureOf(const Model& model) {
  float height = 0;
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
          if (CutDistanceTo(part, point) > kCell * 0.5f || point.z > part.top) continue;
          height = std::max(height, point.z);
          const float up = point.y * camera.groundScale + point.z * camera.heightScale;
          covered.emplace(i, static_cast<int>(std::lround(up / kCell)));
        }
      }
    }
  }
  return {static_cast<int>(covered.size()), height};
}

// Every building of each file, as it is drawn: as large as its ground allows.
std::map<std::string, std::vector<BuildingModel>> BuildingsOfEachFile(Mistakes& mistakes) {
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  for (Source& style : workshop.ReadSources("art/styles")) kitFiles.push_back(std::move(style));
  const Kit kit = ReadKit(kitFiles);
  std::map<std::string, std::vector<BuildingModel>> buildings;
  for (const Workshop::SourceFile& listed : workshop.ListFiles("art/buildings")) {
    const Source file = workshop.ReadSource(listed);
    std::vector<BuildingModel>& ofFile = buildings[listed.nameInRoom];
    for (const Source& source : file["building"].Items())
      ofFile.push_back(ReadBuildingModel(source, kit));
    FillFootprints(ofFile);
  }
  return buildings;
}

// Each race's keep, level by level.
std::map<std::string, std::vector<std::pair<std::string, Model>>> KeepsOfEachRace(
    Mistakes& mistakes) {
  std::map<std::string, std::vector<std::pair<std::string, Model>>> keeps;
  for (auto& [file, buildings] : BuildingsOfEachFile(mistakes)) {
    for (BuildingModel& building : buildings) {
      const std::string tag = building.model.tag.Text();
      if (tag.size() == 4 && tag.starts_with("BK") && tag[3] >= '0' && tag[3] <= '4')
        keeps[file].emplace_back(tag, std::move(building.model));
    }
  }
  for (auto& [race, levels] : keeps)
    std::ranges::sort(levels, {}, &std::pair<std::string, Model>::first);
  return keeps;
}

// A player tells a keep's level from afar by its size: each level stands over more of the screen
// than the level below, by more than a few stray pixels, and its top stands no lower; the last is
// the tallest of them all and fills the largest picture.
TEST(BuildingModels, EachKeepLevelIsGranderThanTheOneBelow) {
  Mistakes mistakes;
  const auto keeps = KeepsOfEachRace(mistakes);
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  EXPECT_EQ(keeps.size(), 16u);
  const Camera camera{.groundScale = 0.75f, .heightScale = 0.85f};
  const auto pictureArea = [&](const Model& model) {
    const Rect extent = ScreenExtent(model.parts, camera);
    return extent.width * extent.height;
  };
  for (const auto& [race, levels] : keeps) {
    ASSERT_EQ(levels.size(), 5u) << race;
    const Stature last = StatureOf(levels.back().second);
    const int lastPicture = pictureArea(levels.back().second);
    Stature below;
    for (const auto& [tag, model] : levels) {
      const Stature stature = StatureOf(model);
      const std::string name = race + ' ' + tag;
      EXPECT_GT(stature.area, below.area * 1.03f)
          << name << ": " << stature.area << " cells, " << below.area << " below";
      EXPECT_GE(stature.height, below.height)
          << name << ": " << stature.height << " high, " << below.height << " below";
      if (&model != &levels.back().second) {
        EXPECT_LT(stature.height, last.height) << name << " stands as tall as the last level";
        EXPECT_LT(pictureArea(model), lastPicture) << name << " is as large as the last level";
      }
      below = stature;
    }
  }
}

// How far from the middle of its footprint what rises off the ground reaches, across and down.
vec2 ReachOf(const std::vector<Part>& parts) {
  vec2 reach(0);
  for (const Part& part : parts) {
    const Bounds bounds = BoundsOf(part);
    const auto cells = [&](float centre) {
      return std::pair{static_cast<int>(std::floor((centre - bounds.radius) / kCell)),
                       static_cast<int>(std::ceil((centre + bounds.radius) / kCell))};
    };
    const auto [x0, x1] = cells(bounds.centre.x);
    const auto [y0, y1] = cells(bounds.centre.y);
    const auto [z0, z1] = cells(bounds.centre.z);
    for (int i = x0; i <= x1; ++i) {
      for (int j = y0; j <= y1; ++j) {
        for (int k = std::max(z0, static_cast<int>(kAboveGround / kCell) + 1); k <= z1; ++k) {
          const vec3 point(i * kCell, j * kCell, k * kCell);
          if (point.z > part.top || CutDistanceTo(part, point) > kCell / 2) continue;
          reach = glm::max(reach, glm::abs(vec2(point)));
          break;
        }
      }
    }
  }
  return reach;
}

// A building takes the ground it stands on: drawn larger where it left its tiles bare, to near
// their edge in the way that it is fullest, but never past an edge that it kept clear of, and
// never so much larger that its doors would be a giant's. A first hall, which a player looks at
// all battle long, fills its ground as well as any, however small its later levels began.
TEST(BuildingModels, EachBuildingFillsItsGroundWithoutSpillingOverIt) {
  Mistakes mistakes;
  const Workshop workshop({RepositoryFolder() / "content"}, mistakes);
  std::vector<Source> kitFiles = workshop.ReadSources("art/kit");
  for (Source& style : workshop.ReadSources("art/styles")) kitFiles.push_back(std::move(style));
  const Kit kit = ReadKit(kitFiles);
  // Sampled on another grid than the builder's, so a few pixels beyond its measure; and what it
  // fills may be short of its measure by more, where a pole or a flag stands out alone.
  constexpr float kSampled = 1.1f;
  constexpr float kFilledAtLeast = 2.0f / 3;
  constexpr float kFirstHallFillsAtLeast = 0.8f;
  int enlarged = 0;
  for (const Source& file : workshop.ReadSources("art/buildings")) {
    std::vector<BuildingModel> described;
    for (const Source& source : file["building"].Items())
      described.push_back(ReadBuildingModel(source, kit));
    std::vector<BuildingModel> drawn = described;
    FillFootprints(drawn);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      const std::string name = drawn[i].model.tag.Text();
      const vec2 half = vec2(drawn[i].footprint.width, drawn[i].footprint.height) * 16.0f;
      const vec2 before = ReachOf(described[i].model.parts) / half;
      const vec2 after = ReachOf(drawn[i].model.parts) / half;
      const float grown = drawn[i].model.height / described[i].model.height;
      EXPECT_NEAR(grown, drawn[i].grown, 1e-4f) << name;
      EXPECT_GE(grown, 1.0f) << name;
      EXPECT_LE(grown, 1.5f + 1e-4f) << name;
      const bool keep = name.starts_with("BK") && name[3] >= '0' && name[3] <= '4';
      const float furthest = std::max(after.x, after.y);
      if (keep && name[3] == '0') {
        EXPECT_GE(furthest, kFirstHallFillsAtLeast)
            << name << " leaves its ground bare: " << after.x << ", " << after.y;
      }
      if (grown > 1.0f + 1e-4f) {
        ++enlarged;
        EXPECT_LE(furthest, (keep ? 1.12f : 1.0f) * kSampled) << name << " reaches past its ground";
        EXPECT_TRUE(furthest >= kFilledAtLeast || grown >= 1.5f - 1e-4f)
            << name << " leaves its ground bare: " << after.x << ", " << after.y;
      } else if (!keep) {
        EXPECT_GE(std::max(before.x, before.y), kFilledAtLeast) << name << " was left small";
      }
    }
  }
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  EXPECT_GT(enlarged, 100);
}

// A ruin must read as destroyed and as the building that stood there: much lower than the
// building, on its own footprint, and spread over it rather than heaped in one place.
TEST(BuildingModels, EachRuinLiesLowOverTheGroundItsBuildingStoodOn) {
  Mistakes mistakes;
  const auto buildings = BuildingsOfEachFile(mistakes);
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  constexpr float kMargin = 6;   // Rubble may spill a little over the edge of its tiles.
  constexpr float kLowest = 18;  // A small building's rubble may stand as high as a man.
  for (const auto& [file, models] : buildings) {
    for (const BuildingModel& building : models) {
      std::vector<Material> materials;
      const std::vector<std::vector<Part>> scenes = BuildingScenes(building, materials);
      const std::string name = file + ' ' + building.model.tag.Text();
      const auto spread = [](const std::vector<Part>& parts) {
        vec2 low(1e9f), high(-1e9f);
        for (const Part& part : parts) {
          const Bounds bounds = BoundsOf(part);
          if (bounds.centre.z + bounds.radius < 2) continue;  // Paving and earth.
          low = glm::min(low, vec2(bounds.centre));
          high = glm::max(high, vec2(bounds.centre));
        }
        return std::pair{low, high};
      };
      const auto top = [](const std::vector<Part>& parts) {
        float top = 0;
        for (const Part& part : parts) {
          const Bounds bounds = BoundsOf(part);
          top = std::max(top, std::min(bounds.centre.z + bounds.radius, part.top));
        }
        return top;
      };
      const std::vector<Part>& ruin = scenes.back();
      const float height = top(scenes.front());
      EXPECT_LE(top(ruin), std::max(0.5f * height, kLowest)) << name << " of height " << height;
      // Its first tile's ground point is the middle of the top row.
      const vec2 half = vec2(building.footprint.width, building.footprint.height) * 16.0f;
      const vec2 middle((building.footprint.width + 1) % 2 * 16.0f,
                        -(building.footprint.height - 1) * 16.0f);
      // Some buildings reach past their tiles, as walls reach for their neighbours.
      const auto [wasLow, wasHigh] = spread(scenes.front());
      const vec2 from = glm::min(middle - half, wasLow) - kMargin;
      const vec2 to = glm::max(middle + half, wasHigh) + kMargin;
      const auto [low, high] = spread(ruin);
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(low, from)) &&
                  glm::all(glm::lessThanEqual(high, to)))
          << name << " spills from " << low.x << ',' << low.y << " to " << high.x << ',' << high.y;
      const vec2 stood = glm::min(wasHigh - wasLow, 2.0f * half);
      EXPECT_TRUE(glm::all(glm::greaterThanEqual(high - low, 0.5f * stood)))
          << name << " spreads " << (high - low).x << " by " << (high - low).y << " of " << stood.x
          << " by " << stood.y;
    }
  }
}

}  // namespace
}  // namespace kv::content::art
