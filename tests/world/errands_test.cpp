/*
 * Checks the orders that send a unit on an errand: constructing, taking up a building site,
 * entering a garrison or carrier, and converting. The OrderUnit calls put an order in the unit's
 * queue or refuse it, while ExecuteKind13Order acts at once and reports through the fake network.
 * Refusals are checked by the return value, and in places also by an unchanged queue or message
 * count.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "net/messages/buildings.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_types.h"
#include "world/orders/errands.h"
#include "world/units/unit_conversion.h"

namespace kv {
namespace {

class Errands : public testing::Test {
 protected:
  Errands() {
    BuildingType farm = MakeBuildingType("BHFX"_cc);
    // The uneven sides matter to the tests: the height of 4 sets the row aimed at, and both sides
    // make sites one cell apart overlap.
    farm.footprint = {.width = 3, .height = 4};
    types.AddBuilding(farm);
  }

  TestTypes types;
  BareWorld world;
  FakeNetwork network{kHostMachine};
  UnitLogicObject& worker = world.Add<UnitLogicObject>({}, 0);
};

TEST_F(Errands, AConstructionOrderAimsAtTheMiddleRowOfTheSite) {
  EXPECT_FALSE(OrderUnitToConstruct(worker, "BXXX"_cc, {20, 20}, QueueMode::kReplace));
  ASSERT_TRUE(OrderUnitToConstruct(worker, "BHFX"_cc, {20, 20}, QueueMode::kReplace));
  const UnitOrder* order = worker.orders.GetOrderQueueTail();
  ASSERT_NE(order, nullptr);
  EXPECT_EQ(order->kind, OrderKind::kConstruct);
  EXPECT_EQ(order->code, "BHFX"_cc);
  // The column stays and the row moves down by one, from 20 to 21, within a site four rows high.
  EXPECT_EQ(order->cell, (Cell{20, 21}));
  EXPECT_EQ(order->targetOwner, 0);
}

TEST_F(Errands, AComputerPlayerIsRefusedASiteThatIsTaken) {
  SetComputerPlayer(1, true);
  auto& computers = world.Add<UnitLogicObject>({}, 1);
  EXPECT_TRUE(OrderUnitToConstruct(computers, "BHFX"_cc, {30, 30}, QueueMode::kReplace));
  // Nothing has been built yet: the order just given for {30, 30} is enough to claim the ground.
  // The worker of player 0 is not held to this and gets the same cell.
  EXPECT_FALSE(OrderUnitToConstruct(computers, "BHFX"_cc, {31, 31}, QueueMode::kReplace));
  EXPECT_TRUE(OrderUnitToConstruct(worker, "BHFX"_cc, {31, 31}, QueueMode::kReplace));
  // The setting is not part of the fixture, so it is put back by hand. The checks above are
  // EXPECTs, which let the test run on to this line.
  SetComputerPlayer(1, false);
}

TEST_F(Errands, AWorkerTakesUpASiteThatHasNone) {
  auto& site = world.Add<BuildingLogicObject>({}, 0);
  site.record.hitPoints = 90;
  site.construction = {.active = true, .percent = 40, .start = 10'000, .end = 20'000};
  ASSERT_TRUE(ExecuteKind13Order(worker, site.GetObjectId()));
  const std::vector<BuildingWorkMessage> sent = network.Peer().Sent<BuildingWorkMessage>();
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0].building, site.GetObjectId());
  EXPECT_EQ(sent[0].hitPoints, 90);
  // 40 percent is done, so 60 percent of the 10'000 total remains.
  EXPECT_EQ(sent[0].remainingTime, 6000);
  EXPECT_EQ(sent[0].totalTime, 10'000);
  EXPECT_EQ(sent[0].worker, worker.GetObjectId());
  EXPECT_EQ(sent[0].percentDone, 40);

  site.construction.builder = ObjectId{17};
  EXPECT_FALSE(ExecuteKind13Order(worker, site.GetObjectId()));
  // Clearing the construction also removes the builder set above, so this refusal comes from there
  // being no active work.
  site.construction = {};
  EXPECT_FALSE(ExecuteKind13Order(worker, site.GetObjectId()));
  EXPECT_FALSE(ExecuteKind13Order(worker, ObjectId{3333}));
  EXPECT_EQ(network.Peer().Sent<BuildingWorkMessage>().size(), 1u);
}

TEST_F(Errands, GarrisonsAndCarriersCannotBePutInFront) {
  auto& tower = world.Add<BuildingLogicObject>({}, 0);
  worker.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {9, 9}});
  EXPECT_FALSE(OrderUnitToGarrison(worker, tower.GetObjectId(), {9, 9}, QueueMode::kInFront));
  auto& carrier = world.Add<UnitLogicObject>({}, 0);
  EXPECT_FALSE(OrderUnitKind15(worker, carrier.GetObjectId(), QueueMode::kInFront));
  // An unknown carrier is refused before the queue is replaced, so the move order survives.
  EXPECT_FALSE(OrderUnitKind15(worker, ObjectId{4444}, QueueMode::kReplace));
  EXPECT_EQ(worker.orders.Count(), 1);
}

TEST_F(Errands, CancellingAConversionDropsOnlyAConversionOrder) {
  worker.conversion.running = true;
  worker.orders.AppendOrder({.kind = OrderKind::kConvert});
  worker.orders.AppendOrder({.kind = OrderKind::kMove});
  CancelUnitConversion(worker);
  EXPECT_FALSE(worker.conversion.running);
  ASSERT_EQ(worker.orders.Count(), 1);
  EXPECT_EQ(worker.orders.GetOrderQueueHead()->kind, OrderKind::kMove);
  // The head is now a move, so a second cancel leaves the queue alone.
  CancelUnitConversion(worker);
  EXPECT_EQ(worker.orders.Count(), 1);
}

}  // namespace
}  // namespace kv
