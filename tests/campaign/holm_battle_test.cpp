// The first battle of the campaign, fought from the main menu on the Holm's own map: the fisher
// speaks as the hero comes ashore, and the fall of either side's hero decides it.

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/conversation_panel.h"
#include "display/interface/interface_system.h"
#include "frontend/game_setup.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "frontend/tip_of_the_day.h"
#include "heroes/screens/hero_screens.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr ControlRef kCampaignButton{screen::kMainMenu, ControlId{602}};
constexpr ControlRef kCreateHero{screen::kQuickHeroCreation, ControlId{75}};
constexpr ControlRef kCloseHelp{screen::kScreenHelp, ControlId{661}};
constexpr ControlRef kWreckersRow{ScreenId{365}, ControlId{404}, 1};
constexpr ControlRef kFight{ScreenId{366}, ControlId{367}};

bool IsConversationOpen() {
  return dynamic_cast<ConversationPanel*>(TheMapView().GetOpenGameDialog()) != nullptr;
}

class HolmBattle {
 public:
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      game.Pass(100);
      if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game.Click(kCloseHelp);
    }
  }

  // From the main menu to the wreckers' camp, with a new hero.
  void LandOnTheHolm() {
    ASSERT_TRUE(game.Start());
    Settle();
    game.Click(kCampaignButton);
    Settle();
    game.Type("Orla");
    game.Click(kCreateHero);
    game.MoveTo(Point{400, 300});  // Away from the edges, which scroll the map.
    Settle();
    ASSERT_TRUE(IsCampaignMapOpen());
    const int holm = TheCampaign().current.index;
    game.Click(Point{GetCampaignLocationX(holm), GetCampaignLocationY(holm)} -
               GetCampaignMapView().scroll + Point{11, 11});
    game.Pass(100);
    game.Click(kWreckersRow);
    game.Pass(100);
    game.Click(kFight);
    EXPECT_EQ(TheGameSetup().scenarioName, "Brackwater Holm");
    game.Pass(3000);
    ASSERT_TRUE(HasBattleWorld());
    game.Press(Key::kEnter);  // The rules of the battle.
  }

  GameDriver game;
};

TEST(HolmBattleTest, TheFisherSpeaksAndTheFallOfAHeroDecidesTheFight) {
  for (const PlayerId fallen : {1, 0}) {
    SCOPED_TRACE(fallen);
    HolmBattle battle;
    GameDriver& game = battle.game;
    battle.LandOnTheHolm();
    if (testing::Test::HasFatalFailure()) return;
    bool spoken = false;
    for (int i = 0; i < 10 && !spoken; ++i) {
      game.Pass(500);
      spoken = IsConversationOpen();
    }
    EXPECT_TRUE(spoken) << "nobody spoke as the hero came ashore";
    for (int line = 0; line < 6 && IsConversationOpen(); ++line) {
      game.Press(Key::kEnter);
      game.Pass(500);
    }
    game.Pass(3000);
    EXPECT_FALSE(HasLocalSideWon() || HasLocalSideLost()) << "decided before anyone fell";

    UnitLogicObject* hero = GetHeroUnit(fallen);
    ASSERT_NE(hero, nullptr);
    hero->SetHitPoints(0, nullptr);
    game.Pass(2000);
    EXPECT_EQ(HasLocalSideWon(), fallen == 1);
    EXPECT_EQ(HasLocalSideLost(), fallen == 0);
  }
}

}  // namespace
}  // namespace kv
