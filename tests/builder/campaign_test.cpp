// The campaign stage: the game's own readers take what it writes, and it names the file and the
// record of whatever a record names that is not there.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "campaign/campaign_model.h"
#include "campaign/scenario_files.h"
#include "content/campaign/campaign_stage.h"
#include "content/maps/map_stage.h"
#include "support/game_driver.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

namespace fs = std::filesystem;

// Products are kept whole because entries inside an archive are looked up by entry name, not by
// path.
struct Compiled {
  std::vector<std::string> mistakes;
  std::vector<Product> products;
};

// The repository's content with one more campaign file of the test's own beside it.
Compiled Compile(std::string_view extra) {
  // The process number keeps test processes running side by side out of each other's folder. Calls
  // within one process share the name, which is why the folder is removed again before returning.
  const fs::path folder = fs::temp_directory_path() / ("kv_campaign_" + std::to_string(getpid()));
  fs::create_directories(folder / "campaign");
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the workshop reads it.
  std::ofstream(folder / "campaign" / "extra.toml") << extra;
  Mistakes mistakes;
  // The extra file comes after the repository's content, so its records can refer to places and
  // maps there. A code that both give is reported against the extra file, as the last broken case
  // expects.
  Workshop workshop({RepositoryFolder() / "content", folder}, mistakes);
  PlanMaps(workshop);
  PlanCampaign(workshop);
  // Products carry their contents in memory by now, so the sources can go before the products are
  // handed back.
  fs::remove_all(folder);
  return {mistakes.All(), std::move(workshop.Products())};
}

// Gives the first archive entry of that name, whichever archive it is in, and an empty string when
// there is none.
std::string EntryText(const Compiled& compiled, std::string_view name) {
  for (const Product& product : compiled.products) {
    if (product.inArchive && product.entry == name) {
      return std::string(product.content.begin(), product.content.end());
    }
  }
  return {};
}

// Quotes, angle brackets and ampersands are markup in XML, so the name, the description and the
// way each carry some to show that they survive writing and reading. The way goes by sea because
// one by land would also have to be written at its other end.
constexpr std::string_view kGoodPlace = R"(
[[location]]
code = "LOC_TEST_ROCK"
name = "Tam's \"Rock\" <&>"
description = ["Salt & spray."]
owner = "orc"
enemy = "knight"
at = [100, 100]
links = [{ to = "LOC_SUNDEREDISLE", days = 1, way = "a sea <way>", sea = true }]
)";

TEST(CampaignStage, TheGameReadsBackWhatItWrites) {
  ScratchHome home;
  const Compiled compiled = Compile(kGoodPlace);
  EXPECT_EQ(compiled.mistakes, std::vector<std::string>{});
  // The campaign is global state. Starting from an empty one means that the place read next is the
  // last in the list.
  ClearCampaignState();
  ASSERT_TRUE(ReadCampaignLocationFile(EntryText(compiled, "LOC_TEST_ROCK.loc")));
  const CampaignLocation& place = TheCampaign().locations.back();
  EXPECT_EQ(place.name, "Tam's \"Rock\" <&>");
  EXPECT_EQ(place.description[0], "Salt & spray.");
  // The owner is written as a race's name and comes back as the game's number for it: "orc" is 5.
  EXPECT_EQ(place.owner, 5);
  ASSERT_EQ(place.links.size(), 1U);
  EXPECT_EQ(place.links[0].text, "a sea <way>");
  EXPECT_FALSE(place.links[0].byLand);

  for (const Product& product : compiled.products) {
    if (product.path == "English/journal.xml") {
      const std::string text(product.content.begin(), product.content.end());
      // Not even a line break may follow the closing tag.
      EXPECT_TRUE(text.ends_with("</Journal>")) << "the journal is appended to before its end";
    }
  }
  // Leaves no place behind for other tests in the same process.
  ClearCampaignState();
}

// One broken source and the mistake it must cause. The description doubles as the test's name, so
// it has to be unique and made of letters, digits and spaces.
struct BrokenCase {
  std::string_view what;
  std::string_view toml;
  std::string_view mistake;  // After the file and its line.
};

class BrokenRecord : public testing::TestWithParam<BrokenCase> {};

// Runs once for each case below. The broken text is compiled beside the repository's good content,
// so the mistake must be pinned on extra.toml.
TEST_P(BrokenRecord, IsNamedByFileAndCode) {
  ScratchHome home;
  const Compiled compiled = Compile(GetParam().toml);
  // Missing texts of the small records here are mistakes too; the one asked for must be there.
  const auto named = std::ranges::find_if(compiled.mistakes, [](const std::string& mistake) {
    // Both parts must be in the same mistake. The colon after the file name is where its line
    // number follows.
    return mistake.find("extra.toml:") != std::string::npos &&
           mistake.find(GetParam().mistake) != std::string::npos;
  });
  EXPECT_NE(named, compiled.mistakes.end()) << testing::PrintToString(compiled.mistakes);
}

// Each case is kept as small as its mistake allows and borrows what it needs from the repository,
// such as LOC_SUNDEREDISLE, MAP_WRECKERS or Twin Fords. If one of those is renamed there, the
// cases that use it break here. Sides count from 0, so id 2 asks for a third side of a map that
// has 2.
INSTANTIATE_TEST_SUITE_P(
    CampaignStage, BrokenRecord,
    testing::Values(
        BrokenCase{"a way to nowhere",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
links = [{ to = "LOC_NOWHERE", days = 1, way = "w", sea = true }])",
                   "LOC_X: no place LOC_NOWHERE"},
        BrokenCase{"a land way written at one end",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
links = [{ to = "LOC_SUNDEREDISLE", days = 1, way = "w" }])",
                   "LOC_X: a way by land is written at both its ends"},
        BrokenCase{"an item that the table lacks",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
actions = ["ACT_X"]
[[action]]
code = "ACT_X"
type = "merchant"
offers = [{ item = "Sword of Nobody" }])",
                   "ACT_X: no item is named Sword of Nobody"},
        BrokenCase{"a field that no map draws",
                   R"([[battle_map]]
code = "MAP_X"
file = "Nowhere Fields")",
                   "MAP_X: no map of content/maps is named Nowhere Fields"},
        BrokenCase{"a unit that no race raises",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
actions = ["ACT_X"]
[[action]]
code = "ACT_X"
type = "retinue"
race = "orc"
unit = { code = "AZZZ", level = 1, name = "Nobody" })",
                   "ACT_X: no unit has the code AZZZ"},
        BrokenCase{"a variable that nobody keeps",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
conditions = [{ check = "nothing", is = "eq", value = 1 }])",
                   "LOC_X: no global variable and no variable of LOC_X is named nothing"},
        BrokenCase{"a video without its cut scene",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
actions = ["ACT_X"]
[[action]]
code = "ACT_X"
type = "battle"
map = "MAP_WRECKERS"
victory.rewards = [{ video = "Nothing.bik" }])",
                   "ACT_X: no cut scene is written for that video"},
        BrokenCase{"a variable won in an ambush",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
ambushes = [{ code = "AMB_X", on = "enter" }]
[[ambush]]
code = "AMB_X"
chances = [1, 1, 1, 1]
map = "MAP_WRECKERS"
victory.rewards = [{ variable = "boat", value = 1 }])",
                   "AMB_X: an ambush gives no variables and no bonuses"},
        BrokenCase{"a side that the scenario lacks",
                   R"([[battle_map]]
code = "MAP_X"
file = "Twin Fords"
sides = [{ id = 0 }, { id = 2, race = "orc" }])",
                   "MAP_X: Twin Fords has only 2 sides"},
        BrokenCase{"a battle that never ends",
                   R"([[location]]
code = "LOC_X"
name = "X"
owner = "orc"
enemy = "orc"
at = [1, 1]
actions = ["ACT_X"]
[[action]]
code = "ACT_X"
type = "battle"
map = "MAP_WRECKERS")",
                   "ACT_X: an action done once tests a variable and sets it on victory"},
        BrokenCase{"a code given twice",
                   R"([[battle_map]]
code = "MAP_WRECKERS"
file = "random"
random = { size = 64, terrain = "clear" }
sides = [{ id = 0 }, { id = 1, race = "orc" }])",
                   "battle map MAP_WRECKERS is already given at"}),
    [](const testing::TestParamInfo<BrokenCase>& info) {
      // GoogleTest takes just letters, digits and underscores in a parameter's name, so "a way to
      // nowhere" becomes "a_way_to_nowhere". Other punctuation in a description is not replaced
      // and would be refused.
      std::string name(info.param.what);
      std::ranges::replace(name, ' ', '_');
      return name;
    });

}  // namespace
}  // namespace kv::content
