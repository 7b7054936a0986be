// How many lines of costs the production page writes over a unit's or a building's picture,
// read from the races' rules before any price is worked out.

#include "content/rules/price_resources.h"

#include <gtest/gtest.h>

#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

TEST(PriceResources, EachUnitAndBuildingCountsTheResourcesThatItsPriceIsPaidIn) {
  ScratchHome home;
  home.Write("content/rules/races/test.toml", R"(
    [[building]]
    code = "BKT0"
    paid_in = { gold = 2, metal = 1, crystal = 1, stone = 1 }
    [[building]]
    code = "BTWR"
    paid_in = { stone = 1, gold = 0 }
    [[unit]]
    code = "ATAX"
    paid_in = { gold = 1, metal = 2 })");
  Mistakes mistakes;
  const Workshop workshop({std::filesystem::path(GetInstallFolder()) / "content"}, mistakes);
  EXPECT_EQ(ReadPriceResources(workshop),
            (std::map<FourCc, int>{{"ATAX"_cc, 2}, {"BKT0"_cc, 4}, {"BTWR"_cc, 1}}));
  EXPECT_EQ(ResourcesIn({.gold = 5, .stone = 3}), 2);
  EXPECT_EQ(ResourcesIn({}), 0);
}

}  // namespace
}  // namespace kv::content
