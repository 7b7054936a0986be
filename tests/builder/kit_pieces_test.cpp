#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "content/art/building_sprites.h"
#include "content/art/model.h"
#include "content/art/renderer.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content::art {
namespace {

// A pair of posts, one given and one mirrored, either side of the piece's own middle.
constexpr std::string_view kKit = R"(
  [material.wood]
  colour = "#806040"
  [piece.posts]
  parts = [{ capsule = [[2, 1, 0], [3, 1, 6]], radii = 0.5, material = "wood", mirror = true }])";

Model ModelOf(ScratchHome& home, Mistakes& mistakes, std::string_view model) {
  home.Write("kit.toml", kKit);
  home.Write("model.toml", model);
  const std::filesystem::path folder(GetInstallFolder());
  const Kit kit = ReadKit({Source::Read(folder / "kit.toml", mistakes)});
  return ReadModelParts(Source::Read(folder / "model.toml", mistakes), kit, false);
}

std::vector<Part> PartsOf(ScratchHome& home, Mistakes& mistakes, std::string_view model) {
  return ModelOf(home, mistakes, model).parts;
}

TEST(KitPieces, AMirroredPartStaysWithItsPieceWhereverThePieceIsPut) {
  struct Case {
    std::string_view model;
    float given, mirrored;  // Where the posts' feet stand across.
  };
  for (const Case& c :
       {Case{R"(pieces = ["posts"])", 2, -2},
        Case{R"(pieces = [{ name = "posts", at = [40, -8, 0] }])", 42, 38},
        Case{R"(pieces = [{ name = "posts", at = [-30, 0, 5], scale = 2 }])", -26, -34}}) {
    ScratchHome home;
    Mistakes mistakes;
    const std::vector<Part> parts = PartsOf(home, mistakes, c.model);
    ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
    ASSERT_EQ(parts.size(), 2u) << c.model;
    EXPECT_FLOAT_EQ(parts[0].a.x, c.given) << c.model;
    EXPECT_FLOAT_EQ(parts[1].a.x, c.mirrored) << c.model;
    // Only across is mirrored: the other side stands as far back and as high.
    EXPECT_FLOAT_EQ(parts[1].a.y, parts[0].a.y) << c.model;
    EXPECT_FLOAT_EQ(parts[1].b.z, parts[0].b.z) << c.model;
  }
}

// Walls rise stage by stage, and the roof and the spire go on only when the building is done: a
// roof cut part way would read as a finished one.
TEST(KitPieces, ASiteShowsNoRoofOrSpireUntilItIsFinished) {
  ScratchHome home;
  Mistakes mistakes;
  BuildingModel building{{}, {2, 2}};
  building.model.parts = PartsOf(home, mistakes, R"(parts = [
    { box = [0, 0, 10], size = [20, 20, 10], material = "wood" },
    { roof = [0, 0, 20], size = [44, 44, 16], material = "wood" },
    { cone = [[12, 0, 20], [12, 0, 70]], radii = [4, 0.5], material = "wood" },
    { cone = [[-12, 0, 0], [-12, 0, 20]], radii = [4, 3.5], material = "wood" }])");
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  std::vector<Material> materials;
  const std::vector<std::vector<Part>> scenes = BuildingScenes(building, materials);
  ASSERT_EQ(scenes.size(), 5u);
  // Of the building's own parts, not the scaffold or the floors laid inside its walls.
  const int own = scenes[0].front().material;
  const auto count = [&](const std::vector<Part>& parts, PartKind kind) {
    return std::ranges::count_if(
        parts, [&](const Part& part) { return part.kind == kind && part.material == own; });
  };
  EXPECT_EQ(count(scenes[0], PartKind::kRoof), 1);
  EXPECT_EQ(count(scenes[0], PartKind::kCone), 2);
  float wallTop = 0;
  for (int stage = 1; stage <= 3; ++stage) {
    EXPECT_EQ(count(scenes[stage], PartKind::kRoof), 0) << stage;
    // The straight cone is a tower's wall, which rises with the rest.
    EXPECT_EQ(count(scenes[stage], PartKind::kCone), 1) << stage;
    const auto wall = std::ranges::find(scenes[stage], PartKind::kBox, &Part::kind);
    ASSERT_NE(wall, scenes[stage].end()) << stage;
    EXPECT_GT(wall->top, wallTop) << stage;
    wallTop = wall->top;
  }
}

// A wall cut off part way, or standing whole without its roof, must not show its top as a pale
// lid, which reads as a finished flat roof: on a site the walls stand round a dark room.
TEST(KitPieces, ASitesWallsStandRoundTheRoomInsideThem) {
  ScratchHome home;
  Mistakes mistakes;
  BuildingModel building{ModelOf(home, mistakes, R"(parts = [
    { box = [0, 0, 10], size = [20, 20, 10], material = "wood", pattern = "planks" },
    { roof = [0, 0, 20], size = [44, 44, 16], material = "wood" }])"),
                         {2, 2}};
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  std::vector<Material> materials;
  const std::vector<std::vector<Part>> scenes = BuildingScenes(building, materials);
  const Camera camera{.groundScale = 0.75f, .heightScale = 0.85f};
  const Point hotspot{64, 100};
  // The middle of the block's top, which lies 16 right of the first tile and 16 in front of it.
  const auto middleOfTop = [&](const std::vector<Part>& parts, float top) {
    const Shot shot = Render({parts, materials, 40}, camera, {128, 128}, hotspot);
    const ShotPixel& pixel =
        shot.At(hotspot.x + 16, static_cast<int>(std::lround(hotspot.y + 12 - top * 0.85f)));
    return glm::dot(pixel.colour, vec3(1));
  };
  for (const int scene : {1, 2, 3}) {
    // The block comes first in each scene, as in the model; alone, its cut face shows whole.
    const Part& wall = scenes[scene].front();
    ASSERT_EQ(wall.kind, PartKind::kBox);
    const float top = std::min(wall.top, 20.0f);  // Cut off, or whole without its roof.
    // Without the scaffold, which comes last and whose planks would cross the top.
    std::vector<Part> site = scenes[scene];
    const int scaffold = site.back().material;
    std::erase_if(site, [&](const Part& part) { return part.material == scaffold; });
    EXPECT_LT(middleOfTop(site, top), 0.6f * middleOfTop({wall}, top)) << scene;
  }
}

// A plinth or a yard is laid before the walls and stays as it is while they go up on it: it is
// not dug out into a dark pit. Only the tower that stands on it shows the room inside its walls.
TEST(KitPieces, AFloorOfTheSiteKeepsItsOwnFaceWhileTheWallsGoUp) {
  ScratchHome home;
  Mistakes mistakes;
  BuildingModel building{ModelOf(home, mistakes, R"(parts = [
    { box = [0, 0, 1.5], size = [44, 44, 1.5], material = "wood", pattern = "planks" },
    { cone = [[0, 0, 0], [0, 0, 1]], radii = [40, 30], material = "wood" },
    { box = [-30, 30, 15], size = [8, 8, 12], material = "wood" },
    { roof = [-30, 30, 27], size = [10, 10, 10], material = "wood" }])"),
                         {3, 3}};
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  std::vector<Material> materials;
  const std::vector<std::vector<Part>> scenes = BuildingScenes(building, materials);
  const int ownMaterials = static_cast<int>(building.model.materials.size());
  const vec3 tower = scenes[0][2].a;
  for (const int scene : {1, 2, 3}) {
    const int scaffold = scenes[scene].back().material;
    int floors = 0;
    for (const Part& part : scenes[scene]) {
      if (part.material < ownMaterials || part.material == scaffold) continue;
      EXPECT_LT(glm::length(vec2(part.a - tower)), 1.0f) << scene << ": a floor laid over the yard";
      ++floors;
    }
    EXPECT_EQ(floors, 1) << scene;  // The tower's, cut off or waiting for its roof.
  }
}

// A ruin's roofs fell in, and what fell lies on the stumps and platforms that still stand,
// not buried inside them out of sight.
TEST(KitPieces, ARuinsRubbleLiesOnWhatStillStandsAndItsRoofsFellIn) {
  ScratchHome home;
  Mistakes mistakes;
  BuildingModel building{ModelOf(home, mistakes, R"(parts = [
    { box = [0, 0, 10], size = [40, 40, 10], material = "wood" },
    { roof = [-20, -20, 20], size = [12, 12, 8], material = "wood" },
    { box = [20, 20, 45], size = [6, 6, 25], material = "wood" }])"),
                         {3, 3}};
  ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
  std::vector<Material> materials;
  const std::vector<std::vector<Part>> scenes = BuildingScenes(building, materials);
  const std::vector<Part>& ruin = scenes.back();
  EXPECT_TRUE(
      std::ranges::none_of(ruin, [](const Part& part) { return part.kind == PartKind::kRoof; }));
  // The platform's stump, which comes first as in the model, and the heaps after all the stumps:
  // six blocks a tile, then a charred beam a tile.
  const Part& platform = ruin.front();
  const float platformTop = std::min(platform.top, 20.0f);
  constexpr int kTiles = 9;
  ASSERT_GT(std::ssize(ruin), 7 * kTiles);
  int onThePlatform = 0;
  for (auto block = ruin.end() - 7 * kTiles; block != ruin.end() - kTiles; ++block) {
    const vec2 off = vec2(block->a - platform.a);
    if (std::abs(off.x) > 36 || std::abs(off.y) > 36) continue;
    EXPECT_GT(block->a.z, platformTop) << "a block buried in the platform";
    ++onThePlatform;
  }
  EXPECT_GT(onThePlatform, 10);
}

}  // namespace
}  // namespace kv::content::art
