/*
 * Checks two pieces of state that matter around the start of a battle: the production queue of a
 * building and the loading progress of the players. The queue tests share a fixture with one
 * barracks in a bare world and send requests by object id. The progress test works on state
 * outside any fixture, so it clears the percents before it begins.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "battle/battle_state.h"
#include "data/placement.h"
#include "frontend/loading_screen.h"
#include "sprites/objects/building_map_object.h"
#include "support/bare_world.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/objects/display_pools.h"

namespace kv {
namespace {

constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kSoldier = "ASOL"_cc;
constexpr FourCc kArcher = "AARC"_cc;
constexpr PlayerId kOwner = 1;

class QueuedProduction : public testing::Test {
 protected:
  // The types and the display object are filled in before InitFromRecord, which receives the
  // display object. kAllocateId gives the barracks the id by which the tests address it.
  QueuedProduction() {
    types_.AddArmy(MakeArmyType(kSoldier));
    types_.AddArmy(MakeArmyType(kArcher));
    types_.AddBuilding(MakeBuildingType(kBarracks));
    display_.code = kBarracks;
    display_.tile = {20, 20};
    const BuildingRecord record{.maxHitPoints = 500, .hitPoints = 500};
    // EXPECT, because an ASSERT returns from the function and cannot be used in a constructor.
    EXPECT_TRUE(barracks_.InitFromRecord(record, kOwner, display_, kAllocateId));
  }
  // The body runs before the members are destroyed, so the pools go while the world, the types and
  // the display object still exist.
  ~QueuedProduction() override { DestroyDisplayPools(); }

  // Checks the kind and owner of each order on the way, so comparing the codes is enough for a
  // caller.
  std::vector<FourCc> Requests() const {
    std::vector<FourCc> codes;
    for (const UnitOrder& order : barracks_.productionQueue) {
      EXPECT_EQ(order.kind, OrderKind::kProduce);
      EXPECT_EQ(order.targetOwner, kOwner);
      codes.push_back(order.code);
    }
    return codes;
  }

  // Members are destroyed in reverse order: the barracks goes before its display object, and the
  // world goes last.
  BareWorld world_;
  TestTypes types_;
  BuildingMapObject display_;
  BuildingLogicObject barracks_;
};

TEST_F(QueuedProduction, ABusyBuildingQueuesEachRequestBehindItsWork) {
  // Waiting for its price counts as busy.
  for (const FourCc running : {kSoldier, ProductionState::kAwaitingPayment}) {
    // Both passes use the same barracks, so the orders of the first have to go.
    barracks_.productionQueue.ClearOrderQueue();
    barracks_.record.production = {.code = running};
    QueueBuildingProduction(kOwner, barracks_.GetObjectId(), kArcher);
    QueueBuildingProduction(kOwner, barracks_.GetObjectId(), kSoldier);
    QueueBuildingProduction(kOwner, barracks_.GetObjectId(), kArcher);
    EXPECT_EQ(barracks_.record.production.code, running);
    // Requests keep their order and duplicates are not merged, and the work in hand is left alone.
    EXPECT_EQ(Requests(), (std::vector{kArcher, kSoldier, kArcher}));
  }
}

TEST_F(QueuedProduction, NothingHappensForAnIdThatIsNoBuilding) {
  barracks_.record.production = {.code = kSoldier};
  UnitLogicObject& unit = world_.Add<UnitLogicObject>({}, kOwner);
  // A unit, an id that nothing was given here, and the empty id. The barracks is busy, so a
  // request that went astray would show up in its queue.
  for (const ObjectId id : {unit.GetObjectId(), ObjectId{999}, kNoObject}) {
    QueueBuildingProduction(kOwner, id, kSoldier);
  }
  EXPECT_TRUE(barracks_.productionQueue.IsEmpty());
  EXPECT_TRUE(unit.orders.IsEmpty());
}

TEST(LoadingProgress, ALeavingPlayerCountsAsLoadedAndTheSetUpClearsThePercents) {
  ClearPlayerLoadingPercents();
  // Players 2 and 6 are marked; -1 and 7 lie outside the range and have to be ignored.
  for (const PlayerId player : {2, 6, -1, 7}) MarkPlayerRemoved(player);
  for (const PlayerId player : {2, 6}) {
    EXPECT_TRUE(GetPlayerLoadingProgress(player).finished) << player;
    EXPECT_EQ(GetPlayerLoadingProgress(player).percent, 100) << player;
  }
  EXPECT_FALSE(GetPlayerLoadingProgress(3).finished);
  EXPECT_FALSE(GetPlayerLoadingProgress(7).finished);

  // Only the six sides' percents: the finished marks stay.
  ClearPlayerLoadingPercents();
  // Player 2 is one of the six sides, 0 to 5, and drops to 0 percent. Player 6 is beyond them and
  // keeps 100.
  EXPECT_EQ(GetPlayerLoadingProgress(2).percent, 0);
  EXPECT_TRUE(GetPlayerLoadingProgress(2).finished);
  EXPECT_EQ(GetPlayerLoadingProgress(6).percent, 100);
}

}  // namespace
}  // namespace kv
