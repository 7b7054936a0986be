#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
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
  [material.felt]
  colour = "#d0c4a8"
  [material.pole]
  colour = "#705030"
  [material.stone]
  colour = "#908880"
  [remains]
  cloth = ["felt"]
  timber = ["pole"]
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
  BuildingModel building{ModelOf(home, mistakes, R"(parts = [
    { box = [0, 0, 10], size = [20, 20, 10], material = "wood" },
    { roof = [0, 0, 20], size = [44, 44, 16], material = "wood" },
    { cone = [[12, 0, 20], [12, 0, 70]], radii = [4, 0.5], material = "wood" },
    { cone = [[-12, 0, 0], [-12, 0, 20]], radii = [4, 3.5], material = "wood" }])"),
                         {2, 2}};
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

// A ruin leaves what its building was made of: a tent camp burns to poles, scraps and embers, a
// timber hall to standing posts and fallen beams, and only stone falls in heaps of blocks.
TEST(KitPieces, ARuinLeavesWhatItsBuildingWasMadeOf) {
  struct Case {
    std::string_view model;
    bool embers;
    bool blocks;     // Rubble that the building itself did not have.
    bool scraps;     // Torn felt lying on the ground.
    float postLeft;  // How much of the post at x = 20 stands, at least; 0 for none.
  };
  const std::string_view kPost = R"(
    { capsule = [[20, 0, 0], [20, 0, 30]], radii = 0.8, material = "pole" })";
  for (const Case& c : {
           Case{R"({ cone = [[0, 0, 0], [0, 0, 12]], radii = [14, 14], material = "felt" },
                   { cone = [[0, 0, 12], [0, 0, 30]], radii = [15, 2], material = "felt" },)",
                true, false, true, 0.3f},
           Case{R"({ box = [0, 0, 12], size = [16, 12, 12], material = "pole" },
                   { roof = [0, 0, 24], size = [34, 26, 8], material = "pole" },)",
                true, false, false, 0.3f},
           Case{R"({ cone = [[0, 0, 0], [0, 0, 30]], radii = [12, 10], material = "stone" },)",
                false, true, false, 0},
       }) {
    ScratchHome home;
    Mistakes mistakes;
    BuildingModel building{
        ModelOf(home, mistakes, "parts = [" + std::string(c.model) + std::string(kPost) + "]"),
        {2, 2}};
    ASSERT_TRUE(mistakes.All().empty()) << mistakes.All().front();
    if (!c.postLeft) building.model.parts.pop_back();
    std::vector<Material> materials;
    const std::vector<Part> ruin = BuildingScenes(building, materials)[4];
    const auto any = [&](auto&& is) { return std::ranges::any_of(ruin, is); };
    EXPECT_EQ(any([&](const Part& p) { return materials[p.material].glow > 0; }), c.embers)
        << c.model;
    const auto boxes = std::ranges::count(ruin, PartKind::kBox, &Part::kind);
    const auto ownBoxes = std::ranges::count(building.model.parts, PartKind::kBox, &Part::kind);
    EXPECT_EQ(boxes > 2 * ownBoxes, c.blocks) << c.model;
    EXPECT_EQ(any([](const Part& p) { return p.kind == PartKind::kTriangle; }), c.scraps)
        << c.model;
    if (c.postLeft) {
      const auto post = std::ranges::find_if(ruin, [](const Part& p) {
        return p.kind == PartKind::kCapsule && std::abs(p.b.z - 30) < 0.01f;
      });
      ASSERT_NE(post, ruin.end()) << c.model;
      EXPECT_GE(post->top, c.postLeft * 30) << c.model;
      EXPECT_LT(post->top, 30) << c.model;
    }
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
  // The platform's stump comes first, as in the model. Everything else over it, stumps, floors
  // and heaps alike, lies on top of it.
  const Part& platform = ruin.front();
  const float platformTop = std::min(platform.top, 20.0f);
  int onThePlatform = 0;
  for (auto part = ruin.begin() + 1; part != ruin.end(); ++part) {
    const vec2 off = vec2(part->a - platform.a);
    if (std::abs(off.x) > 36 || std::abs(off.y) > 36) continue;
    EXPECT_GE(part->a.z, platformTop - 0.01f) << "a heap buried in the platform";
    ++onThePlatform;
  }
  EXPECT_GT(onThePlatform, 10);
}

}  // namespace
}  // namespace kv::content::art
