// What a mine's page says it has left.

#include <gtest/gtest.h>

#include "battle/panel/command_panel_state.h"
#include "core/text/game_text.h"
#include "data/resources.h"

namespace kv {
namespace {

TEST(BuildingPage, AMineShowsItsFirstStockLeftWithStoneBeforeCrystal) {
  struct Case {
    ResourceAmounts deposits;
    std::string line;
  };
  const std::string worked = GetGameString(TextId{272});
  const std::vector<Case> cases{
      {{.gold = 2400, .metal = 10}, GetGameString(TextId{250}) + ": 2400"},
      {{.metal = 10, .crystal = 7}, GetGameString(TextId{251}) + ": 10"},
      {{.crystal = 7, .stone = 3}, GetGameString(TextId{252}) + ": 3"},
      {{.crystal = 7}, GetGameString(TextId{253}) + ": 7"},
      {{.gold = -5}, worked},
      {{}, worked},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatMineDepositLine(c.deposits), c.line) << c.line;
}

}  // namespace
}  // namespace kv
