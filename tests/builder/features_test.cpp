// The scenery that content/features/ holds, built and then read back by the game's own loader.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "content/features/feature_stage.h"
#include "content/frame/build.h"
#include "core/archives/xcr_manager.h"
#include "core/files/folders.h"
#include "data/types/feature_table.h"
#include "data/types/type_tables.h"
#include "platform/files.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"
#include "support/test_archives.h"

namespace kv::content {
namespace {

using testing::HasSubstr;
using testing::IsEmpty;

// Runs the builder with the features stage alone, then loads what it wrote through the game's own
// archive and table code. The tests that read records back follow one order: set up a scratch
// home, build into its install folder, mount the archives, load the table, and free it at the end.
// The build's report of mistakes is checked before anything is mounted, since a failed build would
// make the later checks meaningless. The test of mistakes stops at that report and loads nothing.
const std::vector<Stage> kFeaturesOnly{{PlanFeatures}};

// The caller chooses only where the content is read from. The output and its cache go under the
// install folder, so a ScratchHome must exist before this is called.
BuildReport BuildFeatures(const std::filesystem::path& content) {
  const std::filesystem::path root = GetInstallFolder();
  return Build({RepositoryFolder(), {content}, root, root / "cache"}, kFeaturesOnly);
}

// The archives are found by listing the folder, so this has to run after the build has written
// them. The listed names are joined to the folder again before they are opened.
void MountFeatures() {
  for (const std::string& name : ListFolder("Assets\\Features\\*.xcr")) {
    TheArchives().OpenXcrArchive(JoinPath("Assets\\Features", name), {.findableByBareName = true});
  }
}

// Every family's list loads, each feature with its record, and what hides what behind it is
// spread over tall and low things.
TEST(Features, EveryFamilyLoadsWithItsRecords) {
  ScratchHome home;
  TestArchives archives;
  const BuildReport report = BuildFeatures(RepositoryFolder() / "content");
  ASSERT_THAT(report.mistakes, IsEmpty());
  MountFeatures();
  const int rows = LoadFeatureTable();
  ASSERT_GT(rows, 0);
  std::set<std::string> headings;
  for (int row = 0; row < rows; ++row) {
    // The table mixes features with other rows, and the text of those others is gathered as the
    // families' headings. Being a set, it ignores order and repeats, and a further family does not
    // fail the test.
    if (!GetFeatureTypeRecord(row).isFeature)
      headings.emplace(GetFeatureTypeRecord(row).text.View());
  }
  for (const char* family :
       {"-- TEMPERATE --", "-- SNOW --", "-- DESERT --", "-- VOLCANIC --", "-- JUNGLE --",
        "-- HIGHGRASS --", "-- OPENWATER --", "-- CAVERNS --"}) {
    EXPECT_TRUE(headings.contains(family)) << family;
  }
  int walkable = 0;
  for (int slot = 0; slot < SceneryTypeCount(); ++slot) {
    const SceneryType& type = GetSceneryTypeAt(slot);
    SCOPED_TRACE(type.code.Text());
    EXPECT_TRUE(type.IsValid());
    EXPECT_FALSE(type.name.View().empty());
    EXPECT_EQ(type.code[0], 'F');
    // The code has to lead back to a row of the feature table, which ties the list of scenery
    // types to the rows loaded above.
    EXPECT_TRUE(FindFeatureTypeIndex(type.code).has_value());
    walkable += type.nonBlocking ? 1 : 0;
  }
  EXPECT_GE(SceneryTypeCount(), 20);
  // Together with the next line this demands at least one type of each kind: a count of zero, or
  // one equal to the whole list, fails.
  EXPECT_GT(walkable, 0);
  EXPECT_LT(walkable, SceneryTypeCount());
  EXPECT_EQ(GetSceneryTypeAt(*FindSceneryTypeIndex("FPB2"_cc)).footprint.width, 3);
  FreeFeatureTypes();
}

// Woods, thickets and stones show on the battle's minimap by the letters of their codes, other
// scenery does not, and a feature that names its own mark keeps it.
TEST(Features, WoodsThicketsAndStonesCarryTheirMinimapMarks) {
  ScratchHome home;
  TestArchives archives;
  // Only the last feature gives an icon, so the other marks must come from the codes. FRB0 and
  // FSA0 share mark 4, and FGW0 gets 0.
  home.Write("content/features/moor.toml",
             "family = 'Moor'\n"
             "[[feature]]\ncode = 'FPB0'\nname = 'Oak'\n"
             "[[feature]]\ncode = 'FPP0'\nname = 'Pine'\n"
             "[[feature]]\ncode = 'FSH0'\nname = 'Gorse'\n"
             "[[feature]]\ncode = 'FRB0'\nname = 'Tor'\n"
             "[[feature]]\ncode = 'FSA0'\nname = 'Cairn'\n"
             "[[feature]]\ncode = 'FGW0'\nname = 'Well'\n"
             "[[feature]]\ncode = 'FGX0'\nname = 'Shrine'\nicon = 12\n");
  ASSERT_THAT(BuildFeatures(GetInstallFolder() + "/content").mistakes, IsEmpty());
  MountFeatures();
  ASSERT_GT(LoadFeatureTable(), 0);
  for (const auto& [code, mark] : std::vector<std::pair<FourCc, int>>{{"FPB0"_cc, 1},
                                                                      {"FPP0"_cc, 2},
                                                                      {"FSH0"_cc, 3},
                                                                      {"FRB0"_cc, 4},
                                                                      {"FSA0"_cc, 4},
                                                                      {"FGW0"_cc, 0},
                                                                      {"FGX0"_cc, 12}}) {
    EXPECT_EQ(GetFeatureTypeValue(code), mark) << code.Text();
  }
  FreeFeatureTypes();
}

TEST(Features, AMistakeIsReportedWhereItIsWritten) {
  for (const auto& [feature, report] : std::vector<std::pair<std::string, std::string>>{
           {"code = 'TREE'\nname = 'Tree'", "'TREE' is no four-letter code beginning with F"},
           {"code = 'FAB0'\nname = 'Tree'\nfootprint = [20, 1]", "is no footprint"},
           {"code = 'FAB0'\nname = 'Moss'\nflat = true", "is only for what can be walked"},
           {"code = 'FAB0'\nname = 'Tree'\nheight = 3", "height"},
       }) {
    ScratchHome home;
    // The case's text follows the [[feature]] header directly, so its keys belong to that one
    // feature.
    home.Write("content/features/moor.toml", "family = 'Moor'\n[[feature]]\n" + feature);
    const BuildReport built = BuildFeatures(GetInstallFolder() + "/content");
    // One matching report is enough, so a case may raise other mistakes as well.
    EXPECT_THAT(built.mistakes, testing::Contains(HasSubstr(report))) << feature;
  }
}

}  // namespace
}  // namespace kv::content
