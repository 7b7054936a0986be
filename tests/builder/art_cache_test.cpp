#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/art/art_stage.h"
#include "content/frame/build.h"
#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

constexpr std::string_view kRig = R"(
  name = "post"
  [animation.stand]
  keys = [{ at = 0, hand_r = [0, -2, 2] }])";

// Two figures share the body; only the first carries the club, and only the club is of oak.
constexpr std::string_view kKit = R"(
  [material.cloth]
  colour = "#806040"
  [material.oak]
  colour = "#5a3a20"
  [piece.body]
  parts = [{ capsule = [[0, 0, 2], [0, 0, 26]], radii = [2.5, 2], bone = "chest", material = "cloth" }]
  [piece.club]
  parts = [{ capsule = [[-5, 0, 14], [-5, -8, 14]], radii = 0.8, bone = "hand_r", material = "oak" }])";

constexpr std::string_view kUnits = R"(
  archive = "Assets/Sides/Cache.xcr"
  [[unit]]
  tag = "CLUB"
  rig = "post"
  pieces = ["body", "club"]
  [[unit]]
  tag = "BARE"
  rig = "post"
  pieces = ["body"])";

// A hut of the style's wall, and a stone that uses nothing of the kit.
constexpr std::string_view kStyle = R"(
  [material.daub]
  colour = "#b09070"
  [piece.wall]
  parts = [{ box = [0, 0, 6], size = [10, 10, 6], material = "daub" }])";

constexpr std::string_view kBuildings = R"(
  archive = "Assets/Sides/Cache.xcr"
  [[building]]
  tag = "HUTX"
  pieces = ["wall"]
  [[building]]
  tag = "MENX"
  parts = [{ box = [0, 0, 4], size = [4, 4, 4], material = "cloth" }])";

class ArtCache : public testing::Test {
 protected:
  void SetUp() override {
    home.Write("content/art/rigs/post.toml", kRig);
    home.Write("content/art/kit/kit.toml", kKit);
    home.Write("content/art/units/cache.toml", kUnits);
    home.Write("content/art/styles/mud.toml", kStyle);
    home.Write("content/art/buildings/cache.toml", kBuildings);
    ASSERT_EQ(Made(), 4);
  }

  // How many models were rendered rather than taken from the cache.
  int Made() {
    static const std::vector<Stage> kStages{{PlanUnitSprites}, {PlanBuildingSprites}};
    const std::filesystem::path root = GetInstallFolder();
    const BuildReport report =
        Build({root, {root / "content"}, root / "out", root / "cache", false, 2}, kStages);
    EXPECT_TRUE(report.mistakes.empty()) << report.mistakes.front();
    return report.jobsRun;
  }

  // Changes are kept, so that each step changes only what it says.
  static void Replace(std::string_view path, std::string& text, std::string_view from,
                      std::string_view to) {
    text.replace(text.find(from), from.size(), to);
    ScratchHome::Write(path, text);
  }

  ScratchHome home;
};

TEST_F(ArtCache, AChangedKitPieceOrMaterialRemakesOnlyTheModelsThatUseIt) {
  std::string kit(kKit), style(kStyle);
  Replace("content/art/kit/kit.toml", kit, "radii = 0.8", "radii = 1.1");
  EXPECT_EQ(Made(), 1);  // The club's bearer.
  Replace("content/art/kit/kit.toml", kit, "#5a3a20", "#6a4a30");
  EXPECT_EQ(Made(), 1);  // The oak of the club.
  Replace("content/art/kit/kit.toml", kit, "#806040", "#706050");
  EXPECT_EQ(Made(), 3);  // The cloth, of both figures and of the stone.
  Replace("content/art/styles/mud.toml", style, "#b09070", "#a08060");
  EXPECT_EQ(Made(), 1);  // Only the hut.
}

TEST_F(ArtCache, NewKitFilesAndUnusedPiecesRemakeNothing) {
  ScratchHome::Write("content/art/kit/more.toml", R"(
    [material.iron]
    colour = "#404048"
    [piece.spear]
    parts = [{ capsule = [[-5, 0, 14], [-5, -12, 14]], radii = 0.5, bone = "hand_r", material = "iron" }])");
  ScratchHome::Write("content/art/styles/stone.toml", R"(
    [piece.tower]
    parts = [{ box = [0, 0, 10], size = [6, 6, 10], material = "cloth" }])");
  EXPECT_EQ(Made(), 0);
}

TEST_F(ArtCache, AChangedRigOrModelRemakesOnlyItsOwn) {
  std::string units(kUnits), rig(kRig);
  Replace("content/art/units/cache.toml", units, "tag = \"BARE\"", "tag = \"BARE\"\n  height = 28");
  EXPECT_EQ(Made(), 1);
  Replace("content/art/rigs/post.toml", rig, "-2, 2", "-3, 2");
  EXPECT_EQ(Made(), 2);  // Both figures stand on it; the buildings have no rig.
}

}  // namespace
}  // namespace kv::content
