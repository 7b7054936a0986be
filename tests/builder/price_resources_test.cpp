// What a price takes of its picture on the production page: a line for each resource, as wide as
// its longest amount, read from the races' rules, before or after the prices are worked out.

#include "content/rules/price_resources.h"

#include <gtest/gtest.h>

#include "core/files/folders.h"
#include "support/scratch_home.h"

namespace kv::content {
namespace {

TEST(PriceResources, EachBuildingCountsTheResourcesThatItsPriceIsPaidIn) {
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
    paid_in = { gold = 1 })");
  Mistakes mistakes;
  const Workshop workshop({std::filesystem::path(GetInstallFolder()) / "content"}, mistakes);
  EXPECT_EQ(ReadBuildingPriceResources(workshop),
            (std::map<FourCc, int>{{"BKT0"_cc, 4}, {"BTWR"_cc, 1}}));
  EXPECT_EQ(ResourcesIn({.gold = 5, .stone = 3}), 2);
  EXPECT_EQ(ResourcesIn({}), 0);
}

TEST(CostColumns, ALineForEachResourceAndTheDigitsOfTheLongestAmount) {
  struct Case {
    ResourceAmounts price;
    CostColumn column;
  };
  for (const auto& [price, column] :
       {Case{{.gold = 5, .stone = 3}, {2, 1}}, Case{{.gold = 95, .metal = 100}, {2, 3}},
        Case{{.metal = 1000}, {1, 4}},
        Case{{.gold = 10, .metal = 9, .crystal = 99, .stone = 5}, {4, 2}}, Case{{}, {0, 1}}}) {
    EXPECT_EQ(CostColumnOf(price), column) << price.gold << " " << price.metal;
  }
}

// A weak unit costs little and a strong one much more; each is counted in what it is paid in.
TEST(CostColumns, AreReadForTheUnitsAndBuildingsOfTheRaces) {
  ScratchHome home;
  home.Write("content/rules/races/test.toml", R"(
    [[unit]]
    code = "ATAX"
    hit_points = 20
    damage = 2
    paid_in = { gold = 1 }
    [[unit]]
    code = "ATBX"
    hit_points = 900
    damage = 90
    combat = 30
    armour = 30
    paid_in = { gold = 1, metal = 1, crystal = 1 }
    [[building]]
    code = "BTWR"
    hit_points = 400
    paid_in = { stone = 1, gold = 0 })");
  Mistakes mistakes;
  const Workshop workshop({std::filesystem::path(GetInstallFolder()) / "content"}, mistakes);
  const std::map<FourCc, CostColumn> columns = ReadCostColumns(workshop);
  ASSERT_EQ(columns.size(), 3U);
  EXPECT_EQ(columns.at("ATAX"_cc).lines, 1);
  EXPECT_LE(columns.at("ATAX"_cc).digits, 2);
  EXPECT_EQ(columns.at("ATBX"_cc).lines, 3);
  EXPECT_GE(columns.at("ATBX"_cc).digits, 3);
  EXPECT_EQ(columns.at("BTWR"_cc).lines, 1);
}

}  // namespace
}  // namespace kv::content
