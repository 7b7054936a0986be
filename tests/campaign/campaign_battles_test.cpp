// The battles that have maps of their own, fought from the place's menu as a new player meets
// them: somebody speaks as the hero arrives, and the fall of either side's hero decides it.

#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "campaign/campaign_map_view.h"
#include "campaign/campaign_model.h"
#include "campaign/campaign_rules.h"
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
constexpr ControlRef kFight{ScreenId{366}, ControlId{367}};

bool IsConversationOpen() {
  return dynamic_cast<ConversationPanel*>(TheMapView().GetOpenGameDialog()) != nullptr;
}

struct Battle {
  std::string_view place;
  int row;  // Of the place's menu.
  std::string_view map;
};

class CampaignBattle {
 public:
  void Settle() {
    for (int i = 0; i < 4; ++i) {
      game.Pass(100);
      if (TheInterface().IsInterfaceScreenOpen(screen::kTipOfTheDay)) game.Press(Key::kEscape);
      if (IsScreenHelpOpen()) game.Click(kCloseHelp);
    }
  }

  // From the main menu to the battle, with a new hero who stands at its place.
  void GoToBattle(const Battle& battle) {
    ASSERT_TRUE(game.Start());
    Settle();
    game.Click(kCampaignButton);
    Settle();
    game.Type("Orla");
    game.Click(kCreateHero);
    game.MoveTo(Point{400, 300});  // Away from the edges, which scroll the map.
    Settle();
    ASSERT_TRUE(IsCampaignMapOpen());
    const auto& places = TheCampaign().locations;
    const auto place = std::ranges::find(places, battle.place, &CampaignLocation::code);
    ASSERT_NE(place, places.end());
    const int index = static_cast<int>(place - places.begin());
    SetCampaignCurrentLocation(index, true);
    CentreCampaignMap(index);
    game.Pass(100);
    game.Click(Point{GetCampaignLocationX(index), GetCampaignLocationY(index)} -
               GetCampaignMapView().scroll + Point{11, 11});
    game.Pass(100);
    game.Click(ControlRef{ScreenId{365}, ControlId{404}, battle.row});
    game.Pass(100);
    game.Click(kFight);
    ASSERT_EQ(TheGameSetup().scenarioName, battle.map);
    game.Pass(3000);
    ASSERT_TRUE(HasBattleWorld());
    game.Press(Key::kEnter);  // The rules of the battle.
  }

  GameDriver game;
};

TEST(CampaignBattles, SomebodySpeaksAndTheFallOfAHeroDecidesTheFight) {
  const Battle kBattles[] = {{"LOC_SUNDEREDISLE", 1, "Brackwater Holm"},
                             {"LOC_FENWATCH", 0, "Fenwatch Tower"}};
  for (const Battle& battle : kBattles) {
    for (const PlayerId fallen : {1, 0}) {
      SCOPED_TRACE(testing::Message() << battle.map << ", side " << fallen << " falls");
      CampaignBattle fight;
      GameDriver& game = fight.game;
      fight.GoToBattle(battle);
      if (testing::Test::HasFatalFailure()) return;
      bool spoken = false;
      for (int i = 0; i < 10 && !spoken; ++i) {
        game.Pass(500);
        spoken = IsConversationOpen();
      }
      EXPECT_TRUE(spoken) << "nobody spoke as the hero arrived";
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
}

}  // namespace
}  // namespace kv
