// A running battle with a keep on each side, for the panels that open over it.
#pragma once

#include <gtest/gtest.h>

#include <optional>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/help.h"
#include "frontend/main_menu.h"
#include "net/creation.h"
#include "panels/game_panel.h"
#include "panels/resource_exchange.h"
#include "scenario/side_slot.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {

inline GamePanel* OpenPanel() { return HasMapView() ? TheMapView().GetOpenGameDialog() : nullptr; }

inline std::optional<GamePanelKind> OpenKind() {
  const GamePanel* panel = OpenPanel();
  return panel ? std::optional(panel->GetGameDialogKind()) : std::nullopt;
}

// The player against one orc side, with the menus closed as the set-up leaves them.
inline void LineUpAgainstAnOrcSide() {
  BattleLineUp lineUp;
  lineUp.sides[0].present = lineUp.sides[1].present = true;
  lineUp.sides[1].race = Race::kOrc;
  lineUp.sides[1].colour = 1;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
}

// The battle's options with no army points, so that no retinue is chosen before the map opens.
inline GameOptionsBlock OptionsWithoutRetinue() {
  GameOptionsBlock options = GetBattleOptions();
  options.armyPoints = 0;
  return options;
}

// The player's first keep, where its hero would have put it, and one for the other side, or the
// battle is won at once. Both wait in the creation queues until they are processed.
inline void RequestAKeepForEachSide() {
  RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 30}), {.owner = GetLocalPlayer()});
  RequestCreateBuilding("BKO0"_cc, TileToWorldPixelCentre({52, 32}), {.owner = 1});
}

// A battle on the river map against an orc side, with a keep on each side and nothing open.
inline void StartBattleWithAKeepEach(GameDriver& game) {
  // A battle that ended leaves its results screen's page of advice open; a player closes it before
  // the next battle, or it would take the next battle's keys.
  if (IsScreenHelpOpen()) {
    game.Press(Key::kEscape);
    game.Pass(60);
  }
  ASSERT_FALSE(IsScreenHelpOpen());
  LineUpAgainstAnOrcSide();
  SetBattleOptions(OptionsWithoutRetinue());
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  TheMapView().CloseMapViewPanel();  // The battle's goal, which greets the player.
  RequestAKeepForEachSide();
  ProcessCreationQueues();
  game.Pass(100);
  ASSERT_TRUE(game.IsRunning());
}

// A point given from the corner of the open panel, on the screen; as it is with no panel open.
inline Point InOpenPanel(Point relative) {
  const GamePanel* panel = OpenPanel();
  return panel ? panel->Area().TopLeft() + relative : relative;
}

// A click there, and the time for the panel to answer it.
inline void ClickInOpenPanel(GameDriver& game, Point relative) {
  game.Click(InOpenPanel(relative));
  game.Pass(60);
}

// A letter pressed with Alt held, as the panels' shortcuts are typed.
inline void PressWithAlt(GameDriver& game, char letter) {
  game.Send({.kind = WindowEvent::Kind::kKeyDown, .key = Key::kAlt});
  game.Press(Key::kA + (letter - 'a'));
  game.Send({.kind = WindowEvent::Kind::kKeyUp, .key = Key::kAlt});
  game.Pass(60);
}

// Puts a peasant of the player's on the tile, lets the game run for a while, and returns the
// player's last unit, null if none.
inline UnitLogicObject* AddPeasant(GameDriver& game, Cell tile, int settleMs) {
  constexpr FourCc kPeasant = "AHBX"_cc;
  RequestCreateUnit(kPeasant, TileToWorldPixelCentre(tile),
                    InitUnitFromType(GetLocalPlayer(), kPeasant));
  ProcessCreationQueues();
  game.Pass(settleMs);
  UnitLogicObject* peasant = nullptr;
  for (UnitLogicObject& unit : UnitsOf(GetLocalPlayer())) peasant = &unit;
  return peasant;
}

// Makes the unit the player's hero, for the hero's own panels.
inline void MakeHero(UnitLogicObject& unit) {
  unit.record.isHero = true;
  SetHeroUnit(GetLocalPlayer(), &unit);
}

class PanelsOverBattle : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game.Start());
    game.Press(Key::kEscape);  // The tip of the day.
    ASSERT_NO_FATAL_FAILURE(StartBattleWithAKeepEach(game));
    ResetRememberedExchangeChoices();
  }

  void TearDown() override {
    if (HasObjectManager()) DeleteBattleWorld(SpriteBankFate::kDelete);
  }

  void Open(GamePanelPtr panel) {
    TheMapView().CloseMapViewPanel();
    TheMapView().OpenMapViewPanel(std::move(panel));
    game.Pass(60);
  }

  static Point At(Point relative) { return InOpenPanel(relative); }
  void ClickAt(Point relative) { ClickInOpenPanel(game, relative); }

  static ResourceAmounts& Stock() { return EditSideSlot(GetLocalPlayer()).stock; }

  GameDriver game;
};

}  // namespace kv
