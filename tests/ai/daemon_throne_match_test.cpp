// The Daemon computer player in a whole battle: its keep rises through every level to the Throne
// of the Rift, and it learns storm calling at its altar.
#include <gtest/gtest.h>

#include <iostream>

#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "data/research/research.h"
#include "net/creation.h"
#include "scenario/victory.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/garrison.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kIdle = 0;
constexpr PlayerId kComputer = 1;
constexpr FourCc kThrone = "BKV4"_cc;
constexpr FourCc kStormCalling = "PSCL"_cc;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTooSlowHere = true;
#else
constexpr bool kTooSlowHere = false;
#endif

bool OwnsThrone() {
  for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
    if (building.GetObjectCode() == kThrone && building.IsObjectAlive()) return true;
  }
  return false;
}

TEST(DaemonThroneMatch, TheKeepRisesToItsLastLevelAndStormCallingIsLearnt) {
  if (kTooSlowHere) GTEST_SKIP() << "a long battle, too slow under the sanitizers";
  GameDriver game;
  ASSERT_TRUE(game.Start());
  BattleLineUp lineUp;
  for (const PlayerId side : {kIdle, kComputer}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].resourceLevel = 2;
  }
  lineUp.sides[kComputer].colour = 1;
  lineUp.sides[kComputer].race = Race::kDaemon;
  lineUp.sides[kComputer].computerLevel = 4;
  lineUp.computerLed[kComputer] = true;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  (void)RollDice(1, 2);
  SeedRandom(1211, 47);
  ASSERT_TRUE(StartScenarioBattle("Harrowmere"));
  game.Pass(500);
  // A hall for the other side, which stands whatever is done to it, with a worker inside so that
  // no conversion takes it: the battle goes on for as long as the computer needs.
  const Point start = TileToWorldPixelCentre(GetSideSlot(kIdle).start);
  RequestCreateBuilding("BKK0"_cc, start, InitStructureFromType(kIdle, "BKK0"_cc));
  RequestCreateUnit("AHBX"_cc, start, InitUnitFromType(kIdle, "AHBX"_cc));
  ProcessCreationQueues();
  BuildingLogicObject& hallObject = *BuildingsOf(kIdle).begin();
  GarrisonUnit(hallObject, *UnitsOf(kIdle).begin());
  const ObjectId hall = hallObject.GetObjectId();
  const int fullHealth = hallObject.GetHitPoints();

  constexpr int kSeconds = 60 * 60;
  bool throne = false;
  bool stormCalling = false;
  int second = 0;
  for (; second < kSeconds && !(throne && stormCalling); ++second) {
    for (int quarter = 0; quarter < 4; ++quarter) {
      game.Pass(250);
      if (BuildingLogicObject* standing = FindBuildingById(hall)) {
        standing->SetHitPoints(fullHealth, nullptr);
      }
    }
    ASSERT_TRUE(HasBattleWorld());
    ASSERT_FALSE(IsSideOut(kComputer)) << "after " << second << " s";
    ASSERT_FALSE(IsSideOut(kIdle)) << "after " << second << " s";
    throne = throne || OwnsThrone();
    stormCalling = stormCalling || GetPlayerResearchLevel(kComputer, kStormCalling) > 0;
  }
  std::cout << "throne " << throne << ", storm calling " << stormCalling << " after " << second
            << " s\n";
  EXPECT_TRUE(throne);
  EXPECT_TRUE(stormCalling);
  if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
}

}  // namespace
}  // namespace kv
