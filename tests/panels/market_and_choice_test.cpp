// The market and the choice of four pictures, played with pointer and keys in a running battle.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/sides/side_resources.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "panels/icon_choice_panel.h"
#include "panels/panels_over_battle.h"
#include "panels/resource_exchange.h"
#include "panels/trade_panels.h"
#include "scenario/side_slot.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

// These points are measured from the open panel's corner, not the screen's; ClickAt adds the
// panel's position.
constexpr Point kGoldGiven{180, 140};
constexpr Point kMetalGiven{180, 186};
constexpr Point kGoldReceived{290, 140};
constexpr Point kMetalReceived{290, 186};
constexpr Point kPreset50{80, 140};
constexpr Point kPreset200{80, 195};
constexpr Point kTradeText{216, 344};

TEST_F(PanelsOverBattle, TheMarketTradesWhatItShowsAndStaysOpenUntilThePointerLeaves) {
  // Assigning the whole struct leaves metal at zero, so the 75 found later comes from the trade
  // alone.
  Stock() = {.gold = 150};
  Open(CreateSpellTargetPanel("Market", 50, false));
  ASSERT_EQ(OpenKind(), GamePanelKind::kResourceExchange);
  ClickAt(kGoldGiven);
  ClickAt(kMetalReceived);
  ClickAt(kPreset200);
  // The preset asks for 200 but the stock holds 150, so 150 is what can be given.
  EXPECT_EQ(GetExchangeAmount({.source = 0, .target = 1, .preset = 2, .amount = 200}, 50), 150);
  ClickAt(kTradeText);
  EXPECT_EQ(Stock().gold, 0);
  // At a rate of 50 the 150 gold bring 150 * 50 / 100 = 75 metal.
  EXPECT_EQ(Stock().metal, 75);
  ASSERT_EQ(OpenKind(), GamePanelKind::kResourceExchange);
  game.MoveTo(Point{4, 4});
  game.Pass(60);
  EXPECT_FALSE(OpenPanel());

  // The next panel starts with these choices, but offers its trade only after its first refresh.
  Stock() = {.gold = 300};
  Open(CreateSpellTargetPanel("Market", 50, false));
  game.Press(Key::kEnter);
  game.Pass(60);
  EXPECT_EQ(Stock().gold, 300);
  game.Pass(1100);
  game.Press(Key::kEnter);
  game.Pass(60);
  // The remembered preset of 200 is covered by the 300 gold this time: 200 go and 200 * 50 / 100 =
  // 100 metal come.
  EXPECT_EQ(Stock().gold, 100);
  EXPECT_EQ(Stock().metal, 100);
}

TEST_F(PanelsOverBattle, ASpellsMarketClosesAfterOneTradeAndTheFirstOfARunNeedsBothResources) {
  Stock() = {.gold = 500, .metal = 500};
  Open(CreateSpellTargetPanel("Exchange", 100, true));
  game.Pass(1100);
  game.Press(Key::kEnter);  // Only the amount is chosen so far.
  game.Pass(60);
  EXPECT_EQ(Stock().gold, 500);
  // With source and target both chosen, 50 metal at a rate of 100 become 50 gold, so 500 and 500
  // end as 450 and 550.
  ClickAt(kMetalGiven);
  ClickAt(kGoldReceived);
  ClickAt(kPreset50);
  game.Press(Key::kEnter);
  game.Pass(60);
  EXPECT_EQ(Stock().metal, 450);
  EXPECT_EQ(Stock().gold, 550);
  EXPECT_FALSE(OpenPanel());
}

TEST_F(PanelsOverBattle, TheAmountStopsAtTheTargetsCapAndNeverGoesBelowNothing) {
  const int cap = GetSideResourceCaps(GetLocalPlayer()).metal;
  ASSERT_GT(cap, 10);
  const ExchangeChoices goldForMetal{.source = 0, .target = 1, .preset = 0, .amount = 50};
  struct Case {
    int metal;
    int expected;
  };
  // Room under the cap limits the trade: a stock 10 below it takes 10 of the 50 metal on offer,
  // while one at the cap or 40 above it gives 0, not a negative amount.
  for (const Case test : {Case{cap - 10, 10}, Case{cap, 0}, Case{cap + 40, 0}}) {
    Stock() = {.gold = 400, .metal = static_cast<std::int16_t>(test.metal)};
    EXPECT_EQ(GetExchangeAmount(goldForMetal, 100), test.expected) << test.metal;
  }
  Stock() = {.gold = 20};
  // 30 are asked of a stock of 20, and the send is refused as a whole rather than cut down to 20.
  EXPECT_FALSE(SendResourceExchange(GetLocalPlayer(), 0, 1, 30, 100));
  game.Pass(60);
  EXPECT_EQ(Stock().gold, 20);
}

// Opens the four-picture panel and records each answer its callback gives, so a test can tell an
// empty answer (nullopt is pushed) from no answer (nothing is pushed).
class IconChoiceOverBattle : public PanelsOverBattle {
 protected:
  void OpenChoice() {
    IconChoiceRecord choices;
    const std::array codes{"AHBX"_cc, "AHBX"_cc, "AHBX"_cc, "AHBX"_cc};
    for (int i = 0; i < 4; ++i) {
      // Picture 2 is the one left disabled; the other three can be chosen.
      choices[static_cast<std::size_t>(i)] = {.sprite = codes[static_cast<std::size_t>(i)],
                                              .action = 8,
                                              .frame = 3,
                                              .label = "Choice " + std::to_string(i),
                                              .enabled = i != 2};
    }
    Open(CreateIconChoicePanel("Pick one", choices, [this](std::optional<int> choice) {
      answers.push_back(choice);
      // Read inside the callback, because the panel is expected to be closed already when the
      // answer arrives.
      panelOpenDuringAnswer = OpenPanel() != nullptr;
    }));
    ASSERT_EQ(OpenKind(), GamePanelKind::kIconChoice);
  }

  std::vector<std::optional<int>> answers;
  // Starts true so that the check on it fails if the callback never runs.
  bool panelOpenDuringAnswer = true;
};

// In the order of the choice numbers: two in the upper row, then two in the lower.
constexpr std::array kChoiceCentres{Point{131, 113}, Point{230, 113}, Point{131, 212},
                                    Point{230, 212}};

TEST_F(IconChoiceOverBattle, TheReleaseGivesTheChoiceUnderThePointerAtItsLastMove) {
  OpenChoice();
  game.MoveTo(At(kChoiceCentres[1]));
  game.Pass(60);
  ClickAt(kChoiceCentres[1]);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], 1);
  EXPECT_FALSE(panelOpenDuringAnswer);
  EXPECT_FALSE(OpenPanel());

  OpenChoice();
  // Pressed on picture 0 and released on picture 3, the panel answers 3: the place of the release
  // counts.
  game.MoveTo(At(kChoiceCentres[0]));
  game.Hold();
  game.MoveTo(At(kChoiceCentres[3]));
  game.Release();
  game.Pass(60);
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], 3);

  // Onto the disabled picture counts as empty ground inside the panel.
  OpenChoice();
  game.MoveTo(At(kChoiceCentres[0]));
  game.Hold();
  game.MoveTo(At(kChoiceCentres[2]));
  game.Release();
  game.Pass(60);
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[2], std::nullopt);
}

TEST_F(IconChoiceOverBattle, CancellingGivesNothingAndEscGivesNoAnswerAtAll) {
  OpenChoice();
  ClickAt(kChoiceCentres[2]);  // Disabled: nothing happens.
  EXPECT_TRUE(answers.empty());
  ASSERT_EQ(OpenKind(), GamePanelKind::kIconChoice);
  ClickAt({178, 384});  // The cancel button.
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], std::nullopt);

  OpenChoice();
  game.MoveTo(At(kChoiceCentres[0]));
  game.Hold();
  // Leaving the panel with the button held closes it and answers with nullopt; the release that
  // follows adds no second answer.
  game.MoveTo(Point{4, 4});
  game.Pass(60);
  EXPECT_FALSE(OpenPanel());
  game.Release();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[1], std::nullopt);

  OpenChoice();
  game.Press(Key::kEscape);
  game.Pass(60);
  EXPECT_FALSE(OpenPanel());
  // Still two: Esc closes the panel without running the callback.
  EXPECT_EQ(answers.size(), 2u);
}

}  // namespace
}  // namespace kv
