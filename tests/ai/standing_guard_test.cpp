// Soldiers left to themselves stand guard: an enemy that comes near is fought without an order.
#include <gtest/gtest.h>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "display/interface/interface_system.h"
#include "frontend/main_menu.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

UnitLogicObject* OnlyUnitOf(PlayerId side) {
  UnitLogicObject* found = nullptr;
  for (UnitLogicObject& unit : UnitsOf(side)) found = &unit;
  return found;
}

TEST(StandingGuard, TwoSoldiersFightWithoutBeingToldTo) {
  GameDriver game;
  ASSERT_TRUE(game.Start());
  game.Press(Key::kEscape);
  BattleLineUp lineUp;
  lineUp.sides[0].present = lineUp.sides[1].present = true;
  lineUp.sides[1].race = Race::kOrc;
  lineUp.sides[1].colour = 1;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  TheInterface().CloseInterfaceScreen(screen::kMainMenu);
  ASSERT_TRUE(StartScenarioBattle("Twin Fords"));
  game.Pass(500);
  TheMapView().CloseMapViewPanel();
  for (const UnitLogicObject& unit : UnitsOf(0)) ASSERT_TRUE(unit.IsHero());
  // Each side keeps a hall, so that the battle goes on whoever falls.
  RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre({12, 30}),
                        InitStructureFromType(0, "BKK0"_cc));
  RequestCreateBuilding("BKO0"_cc, TileToWorldPixelCentre({52, 32}),
                        InitStructureFromType(1, "BKO0"_cc));
  RequestCreateUnit("AOSX"_cc, TileToWorldPixelCentre({31, 22}), InitUnitFromType(1, "AOSX"_cc));
  ProcessCreationQueues();
  RequestCreateUnit("AHKX"_cc, TileToWorldPixelCentre({27, 22}), InitUnitFromType(0, "AHKX"_cc));
  ProcessCreationQueues();
  UnitLogicObject* orc = OnlyUnitOf(1);
  ASSERT_NE(orc, nullptr);
  UnitLogicObject* knight = nullptr;
  for (UnitLogicObject& unit : UnitsOf(0)) {
    if (!unit.IsHero()) knight = &unit;
  }
  ASSERT_NE(knight, nullptr);
  // The orc's side has nobody to lead it, so only the knight can start the fight.
  const int orcHealth = orc->GetHitPoints();
  for (int second = 0; second < 15 && orc->GetHitPoints() == orcHealth; ++second) game.Pass(1000);
  EXPECT_LT(orc->GetHitPoints(), orcHealth);
}

}  // namespace
}  // namespace kv
