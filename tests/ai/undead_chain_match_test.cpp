// The Undead computer player in a whole battle: it raises skeletons in its ossuary and makes the
// later dead out of them, and spends nothing on a graveyard, which trains nothing for it.
#include <gtest/gtest.h>

#include <algorithm>

#include "ai/ai_codes.h"
#include "ai/ai_players.h"
#include "battle/battle_start.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/dice.h"
#include "core/tiles.h"
#include "data/fresh_records.h"
#include "net/creation.h"
#include "support/game_driver.h"
#include "world/buildings/building.h"
#include "world/buildings/building_conversion.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr PlayerId kIdle = 0;
constexpr PlayerId kComputer = 1;
constexpr FourCc kOssuary = "BAGY"_cc;
constexpr FourCc kGraveyard = "BAGR"_cc;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kTooSlowHere = true;
#else
constexpr bool kTooSlowHere = false;
#endif

// What the Undead side has shown at its most.
struct Seen {
  bool ossuaryTrained = false;  // An ossuary of its own had a skeleton under way.
  int skeletons = 0;
  int madeFromSkeletons = 0;  // Units of the chain beyond the skeleton.
  int graveyards = 0;
};

void Look(Seen& seen) {
  int skeletons = 0;
  int later = 0;
  for (const UnitLogicObject& unit : UnitsOf(kComputer)) {
    const FourCc code = unit.GetObjectCode();
    if (code == kUndeadChainSource) ++skeletons;
    if (std::ranges::count(kUndeadChainProducts, code) > 0) ++later;
  }
  int graveyards = 0;
  for (const BuildingLogicObject& building : BuildingsOf(kComputer)) {
    const FourCc code = building.GetObjectCode();
    if (code == kGraveyard) ++graveyards;
    if (code == kOssuary && building.record.production.code == kUndeadChainSource)
      seen.ossuaryTrained = true;
  }
  seen.skeletons = std::max(seen.skeletons, skeletons);
  seen.madeFromSkeletons = std::max(seen.madeFromSkeletons, later);
  seen.graveyards = std::max(seen.graveyards, graveyards);
}

TEST(UndeadChainMatch, SkeletonsComeFromTheOssuaryAndBecomeTheLaterDead) {
  if (kTooSlowHere) GTEST_SKIP() << "a long battle, too slow under the sanitizers";
  GameDriver game;
  ASSERT_TRUE(game.Start());
  BattleLineUp lineUp;
  for (const PlayerId side : {kIdle, kComputer}) {
    lineUp.sides[side].present = true;
    lineUp.sides[side].resourceLevel = 2;
  }
  lineUp.sides[kComputer].colour = 1;
  lineUp.sides[kComputer].race = Race::kUndead;
  lineUp.sides[kComputer].computerLevel = 4;
  lineUp.computerLed[kComputer] = true;
  lineUp.playerCount = 2;
  SetBattleLineUp(lineUp);
  (void)RollDice(1, 2);
  SeedRandom(1207, 33);
  ASSERT_TRUE(StartScenarioBattle("Bramble Gate"));
  game.Pass(500);
  // A hall for the other side, which stands whatever is done to it: the battle goes on.
  RequestCreateBuilding("BKK0"_cc, TileToWorldPixelCentre(GetSideSlot(kIdle).start),
                        InitStructureFromType(kIdle, "BKK0"_cc));
  ProcessCreationQueues();
  const ObjectId hall = (*BuildingsOf(kIdle).begin()).GetObjectId();
  const int fullHealth = FindBuildingById(hall)->GetHitPoints();

  constexpr int kSeconds = 25 * 60;
  Seen seen;
  for (int second = 0; second < kSeconds && seen.madeFromSkeletons == 0; ++second) {
    game.Pass(1000);
    ASSERT_TRUE(HasBattleWorld());
    ASSERT_FALSE(IsSideOut(kComputer)) << "after " << second << " s";
    Look(seen);
    if (BuildingLogicObject* standing = FindBuildingById(hall)) {
      if (standing->GetObjectOwner() != kIdle) ChangeBuildingOwner(*standing, kIdle);
      standing->SetHitPoints(fullHealth, nullptr);
    }
  }
  EXPECT_TRUE(seen.ossuaryTrained);
  EXPECT_GE(seen.skeletons, 1);
  EXPECT_GE(seen.madeFromSkeletons, 1);
  EXPECT_EQ(seen.graveyards, 0);
  if (HasBattleWorld()) DeleteBattleWorld(SpriteBankFate::kDelete);
}

}  // namespace
}  // namespace kv
