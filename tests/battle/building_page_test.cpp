// What a mine's page says it has left, and the price line of the side summary.

#include <gtest/gtest.h>

#include "battle/panel/command_panel_state.h"
#include "core/text/game_text.h"
#include "data/resources.h"

namespace kv {
namespace {

// The stocks are asked in the order gold, metal, stone, crystal, and the first above zero gives
// the line; a negative one counts as used up.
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

// The expected values fit discount * 100 / (100 + discount): 25 gives 2500 / 125 = 20 and -20
// gives -2000 / 80 = -25. At -100 the divisor is zero and at -150 negative, and both give 0.
TEST(SideSummary, ThePriceLineGivesNoChangeForADiscountThatWouldDivideByNothing) {
  struct Case {
    int discount;
    int percent;
  };
  for (const Case& c : {Case{0, 0}, Case{25, 20}, Case{-20, -25}, Case{-100, 0}, Case{-150, 0}}) {
    EXPECT_EQ(GetPriceChangePercent(c.discount), c.percent) << c.discount;
  }
}

}  // namespace
}  // namespace kv
