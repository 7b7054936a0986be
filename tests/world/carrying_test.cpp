/*
 * Exercises boarding, load counting and unloading for units that carry others, using a bare world
 * and a fake network that records what is sent. OrderUnitEmbarkExec stows a passenger and lists it
 * with its carrier, and CountCarrierLoad adds up the sizes of those listed. The unit type must be
 * registered before a unit is made, which the fixture's constructor takes care of.
 */
#include <gtest/gtest.h>

#include "net/messages/garrisons.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_types.h"
#include "world/orders/errands.h"
#include "world/units/carrying.h"

namespace kv {
namespace {

class Carrying : public testing::Test {
 protected:
  Carrying() { types.AddArmy(MakeArmyType("AHSX"_cc)); }

  // The index lookup relies on the type registered by the constructor. The size is what the unit
  // takes up aboard a carrier.
  UnitLogicObject& AddUnit(int size, PlayerId owner = 0) {
    auto& unit = world.Add<UnitLogicObject>({}, owner);
    unit.tableIndex = FindArmyIndex("AHSX"_cc);
    unit.record.size = size;
    unit.record.hitPoints = 20;
    return unit;
  }

  TestTypes types;
  BareWorld world;
  FakeNetwork network{kHostMachine};
};

TEST_F(Carrying, ACarrierTakesEightSizeUnitsAboard) {
  auto& carrier = AddUnit(4);
  auto& large = AddUnit(4);
  auto& medium = AddUnit(3);
  OrderUnitEmbarkExec(carrier, large);
  OrderUnitEmbarkExec(carrier, medium);
  EXPECT_EQ(CountCarrierLoad(carrier), 7);

  // Seven places are taken, so a size of 2 would make 9 and is refused, while the size 0 unit
  // still fits: 7 + 1 = 8.
  auto& tooBig = AddUnit(2);
  OrderUnitEmbarkExec(carrier, tooBig);
  EXPECT_FALSE(tooBig.IsObjectStowed());
  auto& tiny = AddUnit(0);  // Counts as one.
  OrderUnitEmbarkExec(carrier, tiny);
  EXPECT_TRUE(tiny.IsObjectStowed());
  EXPECT_TRUE(tiny.embarked);
  EXPECT_EQ(CountCarrierLoad(carrier), 8);
  EXPECT_EQ(carrier.cargo.passengers,
            (std::vector{large.GetObjectId(), medium.GetObjectId(), tiny.GetObjectId()}));
}

TEST_F(Carrying, PassengersThatAreGoneFreeTheirRoom) {
  auto& carrier = AddUnit(4);
  auto& passenger = AddUnit(5);
  OrderUnitEmbarkExec(carrier, passenger);
  carrier.cargo.passengers.push_back(ObjectId{5555});  // Never was.
  TheObjectManager().ClearRegisteredObject(passenger.GetObjectId());
  // Neither the cleared unit nor the unknown id adds to the load, and both entries are gone from
  // the list once the count has returned.
  EXPECT_EQ(CountCarrierLoad(carrier), 0);
  EXPECT_TRUE(carrier.cargo.passengers.empty());
}

TEST_F(Carrying, TheLocalCarrierBecomesTheSelectionWhenItsPassengerWas) {
  auto& carrier = AddUnit(4);
  auto& passenger = AddUnit(1);
  TheObjectManager().AddToSelection(passenger);
  // A move still in the queue must not keep the carrier from being ready after the boarding.
  carrier.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {9, 9}});
  OrderUnitEmbarkExec(carrier, passenger);
  EXPECT_FALSE(passenger.IsObjectSelected());
  EXPECT_EQ(TheObjectManager().GetSelectionHead(), &carrier);
  EXPECT_EQ(carrier.GetObjectState(), ObjectState::kReady);
}

TEST_F(Carrying, NoUnitCanBoardACarrier) {
  auto& carrier = AddUnit(4);
  auto& passenger = AddUnit(1);
  // Room is not the reason for this refusal, since a size of 1 fits an empty carrier.
  EXPECT_FALSE(ExecuteKind15Order(passenger, carrier.GetObjectId()));
  EXPECT_FALSE(ExecuteKind15Order(passenger, ObjectId{4321}));
  EXPECT_TRUE(network.Peer().Sent<EmbarkMessage>().empty());
}

TEST_F(Carrying, ABusyCarrierUnloadsWhenItsOrdersAreDone) {
  auto& carrier = AddUnit(4);
  carrier.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {9, 9}});
  EXPECT_TRUE(OrderUnitUnload(carrier, true));
  // The unload queues behind the move, so the call succeeds although no request has been sent yet.
  ASSERT_EQ(carrier.orders.Count(), 2);
  EXPECT_EQ(carrier.orders.GetOrderQueueTail()->kind, OrderKind::kUnload);
  EXPECT_TRUE(network.Peer().Sent<DisembarkRequest>().empty());
}

TEST_F(Carrying, StowingTakesTheUnitOffTheMap) {
  auto& unit = AddUnit(1);
  unit.Stow();
  EXPECT_TRUE(unit.IsObjectStowed());
  unit.Unstow();
  EXPECT_FALSE(unit.IsObjectStowed());
}

}  // namespace
}  // namespace kv
