// Battles one after another in one process, each ended another way: by a trigger of the map, by
// the click that puts the victory picture away, and by resigning from the game's menu. Each must
// take down all that it put up, which the sanitizer build checks for what lies behind the scenes.
#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_end.h"
#include "battle/battle_screen.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battle/panel/command_panel.h"
#include "battle/panel/command_panel_state.h"
#include "battleview/map_view.h"
#include "core/settings/options.h"
#include "core/tiles.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "heroes/current_hero.h"
#include "heroes/hero_record.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "panels/picture_panel.h"
#include "scenario/triggers/trigger_manager.h"
#include "scenario/triggers/trigger_record.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"

namespace kv {
namespace {

constexpr ScreenId kResults{323};

std::optional<GamePanelKind> OpenKind() {
  if (!HasMapView() || TheMapView().GetOpenGameDialog() == nullptr) return std::nullopt;
  return TheMapView().GetOpenGameDialog()->GetGameDialogKind();
}

class BattlesInARow : public testing::Test {
 protected:
  void TearDown() override {
    if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  // Both sides hold a keep, so that neither has lost from the start.
  void StartBattle() {
    BattleLineUp lineUp;
    lineUp.sides[0].present = lineUp.sides[1].present = true;
    lineUp.sides[1].race = Race::kOrc;
    lineUp.sides[1].colour = 1;
    lineUp.playerCount = 2;
    SetBattleLineUp(lineUp);
    for (const ScreenId screen : {screen::kMainMenu, kResults}) {
      if (TheInterface().IsInterfaceScreenOpen(screen)) TheInterface().CloseInterfaceScreen(screen);
    }
    GameOptionsBlock options = GetBattleOptions();
    options.armyPoints = 0;
    SetBattleOptions(options);
    ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
    game.Pass(500);
    TheMapView().CloseMapViewPanel();  // The battle's goal.
    RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 30}), {.owner = 0});
    RequestCreateBuilding("BKO0"_cc, TileToWorldPixelCentre({52, 32}), {.owner = 1});
    ProcessCreationQueues();
    game.MoveTo(Point{game.Shown().width / 2, game.Shown().height / 3});
    game.Pass(200);
    ASSERT_TRUE(IsBattleScreenOpen());
    ASSERT_FALSE(IsBattleDecided());
  }

  // What a battle puts up is gone once it has ended, and the screen after it is open.
  void ExpectTakenDown(ScreenId next) {
    for (int i = 0; i < 20 && HasBattleWorld(); ++i) game.Pass(100);
    EXPECT_FALSE(HasBattleWorld());
    EXPECT_FALSE(HasObjectManager());
    EXPECT_FALSE(HasCommandPanel());
    EXPECT_FALSE(HasTriggerManager());
    EXPECT_FALSE(IsBattleScreenOpen());
    EXPECT_FALSE(IsBattleEnding());
    EXPECT_TRUE(TheInterface().IsInterfaceScreenOpen(next)) << "screen " << static_cast<int>(next);
  }

  void ClickInOpenPanel(Point relative) {
    game.Click(TheMapView().GetOpenGameDialog()->Area().TopLeft() + relative);
    game.Pass(60);
  }

  GameDriver game;
};

TEST_F(BattlesInARow, EachEndingTakesDownItsBattle) {
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);  // The tip of the day.
  HeroRecord hero;
  hero.name = "Orlaith";
  hero.fileName = "Orlaith";
  SetCurrentHero(hero);  // Whom the results reward and save.

  // A timer of the map whose action ends the scenario, run by the trigger manager's own pass.
  StartBattle();
  TriggerTable& table = TheTriggerTable();
  ASSERT_LT(table.count, static_cast<int>(table.records.size()));
  TriggerRecord& ending = table.records[table.count++];
  ending = {.waitsForCondition = false, .time = 1, .inUse = true};
  ending.actions[0] = {.inUse = true, .kind = TriggerActionKind::kEndScenario};
  game.Pass(3000);
  ExpectTakenDown(kResults);

  // The victory picture, put away by a click on it: the battle ends inside the panel's event.
  StartBattle();
  TheMapView().OpenMapViewPanel(CreateSpritePicturePanel(kVictoryPicture, false));
  ASSERT_EQ(OpenKind(), GamePanelKind::kPicture);
  game.Click(TheMapView().GetOpenGameDialog()->Area().Centre());
  ExpectTakenDown(kResults);

  // Resigning from the game's menu, which asks first.
  StartBattle();
  const PanelLayout& layout = FindCommandPanel()->Layout();
  game.Click(layout.menuButton.Centre());
  game.Pass(60);
  ASSERT_EQ(OpenKind(), GamePanelKind::kGameMenu);
  ClickInOpenPanel({193, 284});
  ASSERT_EQ(OpenKind(), GamePanelKind::kMessageBox);
  ClickInOpenPanel({400, 239});
  ExpectTakenDown(kResults);

  // And the process can still play a battle after all three.
  StartBattle();
  EXPECT_TRUE(HasCommandPanel());
}

}  // namespace
}  // namespace kv
