/*
 * Takes unit orders from issue to completion in a small test world. Orders enter either through
 * the issuing calls, which may refuse, replace or reorder them, or straight into the unit's queue.
 * The tests then advance the unit by walking it, stepping it, processing its queue or running the
 * waiting pass, and compare queue, current step, path, object state and path grid with what should
 * follow. A unit's state, its current step and its queue must agree at each stage, so most checks
 * look at several of them together. Relations and battle mode belong to the whole battle, and the
 * tests that change them put them back.
 */
#include <gtest/gtest.h>

#include "world/units/unit_queries.h"

#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "data/object_removal.h"
#include "heroes/spells/spell_cast.h"
#include "net/messages/creation.h"
#include "net/object_sync.h"
#include "world/orders/order_intake.h"
#include "world/orders/order_planning.h"
#include "world/paths/blockers.h"
#include "world/unit_world.h"
#include "world/units/unit_life.h"

namespace kv {
namespace {

using UnitOrders = UnitWorld;

// The record asks for level 20 and the unit holds 19, so creation does not copy the level
// unchanged. A counter of -1 and a home of kNoCell are the marks of a unit that has neither waited
// nor been updated yet.
TEST_F(UnitOrders, ARecordBecomesARegisteredUnitOfItsType) {
  UnitRecord veteran = FreshRecord();
  veteran.level = 20;
  UnitLogicObject* unit = Create({10, 10}, 1, kOgre, veteran);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(FindObjectById(unit->GetObjectId()), unit);
  EXPECT_EQ(unit->GetObjectCode(), kOgre);
  EXPECT_EQ(unit->GetType().footprint.width, 2);
  EXPECT_EQ(unit->record.level, 19);
  EXPECT_TRUE(unit->IsObjectIdle());
  EXPECT_EQ(unit->wait.counter, -1);
  EXPECT_EQ(unit->home, kNoCell);
  // It stands on its bottom row; an even width leans east.
  for (Cell cell : {Cell{10, 9}, Cell{11, 9}, Cell{10, 10}, Cell{11, 10}}) {
    EXPECT_EQ(ThePathGrid().GetPathCell(cell).occupant, unit) << cell.x << "," << cell.y;
  }
  // The footprint is two wide and two high: standing at {10, 10} it takes columns 10 and 11 and
  // rows 9 and 10. Column 9 would be taken only if the even width leaned west.
  EXPECT_EQ(ThePathGrid().GetPathCell({9, 10}).occupant, nullptr);
}

TEST_F(UnitOrders, NoUnitIsMadeOnceItsOwnerHasNoIdsLeft) {
  // The empty body is enough, because the call in the condition uses up one id of side 0 each time
  // round. The loop ends when that side's range is spent.
  while (TheObjectManager().AllocateObjectId(0) != kNoObject) {
  }
  // Counted after the ids are used up, so the comparison shows only what the failed creation did.
  // It must leave neither a registered unit nor an occupied cell behind.
  const int unitsBefore = CountLogicObjects(ObjectKind::kUnit);
  EXPECT_EQ(Create({10, 10}), nullptr);
  EXPECT_EQ(CountLogicObjects(ObjectKind::kUnit), unitsBefore);
  EXPECT_EQ(ThePathGrid().GetPathCell({10, 10}).occupant, nullptr);
  EXPECT_NE(Create({10, 10}, 1), nullptr);  // Other sides have theirs.
}

TEST_F(UnitOrders, AMoveIsWalkedRoundAWallToItsGoal) {
  // The wall is one column wide at x 20 and runs from row 5 to row 34, so the straight line along
  // row 20 is cut and the unit has to go round an end.
  world.SetTerrain({20, 5, 1, 30}, terrain_kind::kRock);
  UnitLogicObject& unit = *Create({15, 20});
  ASSERT_TRUE(IssueUnitOrder(unit, {25, 20}));
  EXPECT_EQ(unit.GetObjectState(), ObjectState::kBusy);
  const std::vector<Cell> walked = Walk(unit);
  ASSERT_FALSE(walked.empty());
  EXPECT_EQ(walked.back(), (Cell{25, 20}));
  for (Cell cell : walked) {
    EXPECT_TRUE(cell.x != 20 || cell.y < 5 || cell.y >= 35) << "through the wall at " << cell.y;
  }
  EXPECT_TRUE(unit.IsObjectIdle());
  EXPECT_TRUE(unit.orders.IsEmpty());
  // The unit only watches its path through a weak pointer while the order owns it. Once the
  // finished order leaves the queue, nothing holds the path any more.
  EXPECT_TRUE(unit.currentPath.expired());
  EXPECT_EQ(ThePathGrid().GetPathCell({25, 20}).occupant, &unit);
  EXPECT_EQ(ThePathGrid().GetPathCell({15, 20}).occupant, nullptr);
}

TEST_F(UnitOrders, AWalkedPathGoesWithItsOrder) {
  UnitLogicObject& unit = *Create({10, 10});
  ASSERT_TRUE(IssueUnitOrder(unit, {30, 10}));
  WalkSteps(unit, 3);
  // Without this check the last line would also pass for a path that had never been set.
  ASSERT_FALSE(unit.currentPath.expired());
  DropUnitOrders(unit);
  EXPECT_TRUE(unit.currentPath.expired());
}

// A path search walks round what will stay put, and through a friend who is walking on: not one
// that waits or strikes, not an idle one, and never an enemy.
TEST_F(UnitOrders, OnlyAnAlliedUnitThatWalksOnIsPassable) {
  // Kept as a copy for the last line of the test to put back, so that the altered alliances do not
  // stay in the battle.
  const RelationsTable relations = TheBattle().relations;
  EditBattle().relations[0][1] = true;
  EditBattle().relations[0][2] = false;
  UnitLogicObject& unit = *Create({10, 10});
  // The second argument is the side whose search asks. Side 1 is allied with the unit's owner, yet
  // a unit without orders still blocks it, since nothing will make it move out of the way.
  EXPECT_TRUE(IsUnitLastingBlocker(unit, 1)) << "no orders";
  ASSERT_TRUE(IssueUnitOrder(unit, {30, 10}));
  WalkSteps(unit, 2);
  ASSERT_FALSE(unit.currentPath.expired());
  EXPECT_FALSE(IsUnitLastingBlocker(unit, 1));
  EXPECT_TRUE(IsUnitLastingBlocker(unit, 2)) << "not allied";

  // Only the kind of the step is changed while the path stays alive, so the changed answer can
  // come from nothing but the strike. The saved step is put back before the next condition is
  // tried.
  const UnitOrder step = unit.currentStep;
  unit.currentStep.kind = OrderKind::kAttack;
  EXPECT_TRUE(IsUnitLastingBlocker(unit, 1)) << "striking";
  unit.currentStep = step;
  // The flag is set by hand, without a wait step or a counter, which shows that the flag alone
  // makes the unit a blocker.
  unit.wait.waiting = true;
  EXPECT_TRUE(IsUnitLastingBlocker(unit, 1)) << "waiting";
  unit.wait.waiting = false;
  EXPECT_FALSE(IsUnitLastingBlocker(unit, 1));
  EditBattle().relations = relations;
}

TEST_F(UnitOrders, AWaitEndsWithTheNextStep) {
  UnitLogicObject& unit = *Create({10, 10});
  // AppendOrder only queues and does not set the unit going, so the wait can begin before the move
  // does. The move must be there already, as it is what the unit takes up when the wait ends.
  unit.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {14, 10}});
  StartUnitWait(unit, 2);
  EXPECT_EQ(unit.currentStep.kind, OrderKind::kWait);
  EXPECT_EQ(unit.GetObjectState(), ObjectState::kBusy);
  TheObjectManager().UpdateWaitingUnits();
  EXPECT_TRUE(unit.wait.waiting);
  // The counter goes from 2 to 1 in the first pass and runs out in this one. The same pass puts it
  // back to -1 and starts the queued move, with no further call needed.
  TheObjectManager().UpdateWaitingUnits();
  EXPECT_FALSE(unit.wait.waiting);
  EXPECT_EQ(unit.wait.counter, -1);
  EXPECT_EQ(unit.currentStep.kind, OrderKind::kMove);
  EXPECT_EQ(Walk(unit).back(), (Cell{14, 10}));
}

// Units come into the waiting list and leave it in any order, twice over, or by leaving the world;
// each is counted down once a pass, and only while it is in the list.
TEST_F(UnitOrders, EachWaitingUnitIsCountedOnceAndOnlyWhileItWaits) {
  std::vector<UnitLogicObject*> units;
  for (int i = 0; i < 12; ++i) {
    // Two rows of six, four cells apart: unit 7 stands at {8, 14}. The gaps leave each unit room
    // for the single step east that it is ordered to take.
    UnitLogicObject* unit = Create({4 + 4 * (i % 6), 10 + 4 * (i / 6)});
    ASSERT_NE(unit, nullptr);
    unit->orders.AppendOrder(
        {.kind = OrderKind::kMove, .cell = unit->GetObjectCell() + Cell{1, 0}});
    StartUnitWait(*unit, 3);
    units.push_back(unit);
  }
  // A second start must not enter the unit twice, or it would lose two counts a pass and be
  // through before the other units that began with 3.
  StartUnitWait(*units[0], 3);  // Already in the list.
  // Units 1, 3, 5, 7, 9 and 11 leave from between others that stay, so the list has to close up
  // without skipping or repeating a neighbour. kStayIdle keeps their queued moves from starting.
  for (std::size_t i = 1; i < units.size(); i += 2) EndUnitWait(*units[i], AfterWait::kStayIdle);
  StartUnitWait(*units[1], 2);  // Back at the end of the list.
  // Leaving the world must take the unit off the waiting list as well, or the next pass would
  // count down a unit that is gone. From here on the loops pass over index 2 and never follow that
  // pointer.
  RemoveObjectPair(units[2], &units[2]->GetDisplayObject());
  std::vector<UnitLogicObject*> stillWaiting;
  for (std::size_t i = 0; i < units.size(); i += 2) {
    if (i != 2) stillWaiting.push_back(units[i]);
  }

  // After these two passes the even units have gone from 3 to 1, while unit 1, which came back
  // with 2, has finished and started its move.
  TheObjectManager().UpdateWaitingUnits();
  TheObjectManager().UpdateWaitingUnits();
  EXPECT_FALSE(units[1]->wait.waiting);
  EXPECT_EQ(units[1]->currentStep.kind, OrderKind::kMove);
  for (std::size_t i = 3; i < units.size(); i += 2) EXPECT_FALSE(units[i]->wait.waiting) << i;
  for (const UnitLogicObject* unit : stillWaiting) {
    EXPECT_TRUE(unit->wait.waiting);
    EXPECT_EQ(unit->wait.counter, 1);
  }
  TheObjectManager().UpdateWaitingUnits();
  for (const UnitLogicObject* unit : stillWaiting) {
    EXPECT_FALSE(unit->wait.waiting);
    EXPECT_EQ(unit->currentStep.kind, OrderKind::kMove);
  }
  // A pass over an empty list must change nothing: a counter that were still taken down would now
  // stand at -2 instead of -1.
  TheObjectManager().UpdateWaitingUnits();  // Nobody is left to count down.
  for (std::size_t i = 0; i < units.size(); ++i) {
    if (i == 2) continue;
    EXPECT_EQ(units[i]->wait.counter, -1) << i;
  }
}

// Each case sends the unit to a and then to b, and compares the goals left in the queue. The mode
// of the first order decides whether an automatic one is refused, goes in front or takes its
// place.
TEST_F(UnitOrders, OrdersGoWhereTheirQueueModeSays) {
  struct Case {
    const char* name;
    OrderOptions first;
    OrderOptions second;
    std::vector<Cell> queue;  // Goals, the head first.
  };
  const Cell a{30, 10};
  const Cell b{10, 30};
  const std::vector<Case> cases{
      {"a new order replaces", {}, {}, {b}},
      {"append", {}, {.queueMode = QueueMode::kAppend}, {a, b}},
      {"in front", {}, {.queueMode = QueueMode::kInFront}, {b, a}},
      {"automatic against a firm order", {}, {.automatic = true}, {a}},
      {"automatic in front of an interruptible one",
       {.mode = OrderMode::kInterruptible},
       {.automatic = true},
       {b, a}},
      {"automatic in place of a replaceable one",
       {.mode = OrderMode::kReplaceable},
       {.automatic = true},
       {b}},
  };
  for (const Case& test : cases) {
    UnitLogicObject& unit = *Create({10, 10});
    ASSERT_TRUE(IssueUnitOrder(unit, a, test.first)) << test.name;
    // The second call should report success just when b found a place in the queue. With {a} alone
    // the size is 1 and the head is not b, so false is expected; in the other cases b is there.
    EXPECT_EQ(IssueUnitOrder(unit, b, test.second), test.queue.size() > 1 || test.queue[0] == b)
        << test.name;
    std::vector<Cell> goals;
    for (const UnitOrder& order : unit.orders) goals.push_back(order.cell);
    EXPECT_EQ(goals, test.queue) << test.name;
    // The unit stays in the world while the next cases run, so it is left without orders and ready
    // instead of walking on.
    DropUnitOrders(unit);
    unit.SetObjectState(ObjectState::kReady);
  }
}

// The order is issued with default options, so both changed fields come from the terror. As the
// queue cases above show, an automatic order may then take the place of a replaceable one.
TEST_F(UnitOrders, TerrorMakesAPlayersOrderOneThatTheGameMayReplace) {
  UnitLogicObject& unit = *Create({10, 10});
  unit.record.conditions = UnitCondition::kTerror;
  ASSERT_TRUE(IssueUnitOrder(unit, {20, 10}));
  const UnitOrder& order = *unit.orders.GetOrderQueueHead();
  EXPECT_TRUE(order.automatic);
  EXPECT_EQ(order.mode, OrderMode::kReplaceable);
}

TEST_F(UnitOrders, ACastComesFirstAndEndsWithItsAnimation) {
  UnitLogicObject& unit = *Create({10, 10});
  ASSERT_TRUE(IssueUnitOrder(unit, {20, 10}));
  constexpr SpellId kSpell{12};
  // The cast is put in front of the walk without discarding it, so the queue holds two orders. The
  // order carries the spell's index in its value, while the level is kept in the unit's cast
  // state.
  ASSERT_TRUE(OrderUnitCastSpell(unit, kSpell, 2, {}));
  ASSERT_EQ(unit.orders.Count(), 2);
  EXPECT_EQ(unit.orders.GetOrderQueueHead()->kind, OrderKind::kCast);
  EXPECT_EQ(unit.orders.GetOrderQueueHead()->value, ToIndex(kSpell));
  EXPECT_TRUE(unit.cast.casting);
  EXPECT_EQ(unit.cast.level, 2);
  // Asking again is answered with true although nothing is added, so a caller cannot tell from the
  // result that a new cast was queued.
  EXPECT_TRUE(OrderUnitCastSpell(unit, kSpell, 2, {}));  // The same spell is not cast twice.
  EXPECT_EQ(unit.orders.Count(), 2);

  // The animation plays until the spell is released from it; then the walk goes on.
  EXPECT_EQ(unit.GetDisplayObject().action, SpriteAction::kCast);
  // No cell is walked as long as the casting flag is set, although a move is waiting right behind
  // the cast.
  EXPECT_TRUE(WalkSteps(unit, 1, 40).empty());
  unit.cast.casting = false;  // As the release frame does.
  // With the flag down, the cast order leaves the queue and the unit takes its first step of the
  // walk within the same run.
  ASSERT_EQ(WalkSteps(unit, 1).size(), 1u);
  EXPECT_FALSE(unit.cast.casting);
  EXPECT_EQ(unit.orders.Count(), 1);
  EXPECT_EQ(unit.orders.GetOrderQueueHead()->kind, OrderKind::kMove);

  // A different spell is asked for here, because a repeated one is answered with true and would
  // hide the refusal.
  unit.Stow();
  EXPECT_FALSE(OrderUnitCastSpell(unit, SpellId{13}, 1, {}));  // Nobody casts from inside.
}

TEST_F(UnitOrders, TheSameMoveTwiceLeavesOneOrder) {
  UnitLogicObject& unit = *Create({10, 10});
  ASSERT_TRUE(IssueUnitOrder(unit, {30, 10}));
  ASSERT_TRUE(IssueUnitOrder(unit, {10, 30}, {.queueMode = QueueMode::kAppend}));
  // Issued with the default mode, this order clears the appended one. It has the same goal as the
  // head, and must still leave a single order instead of a second copy beside the first.
  ASSERT_TRUE(IssueUnitOrder(unit, {30, 10}));
  EXPECT_EQ(unit.orders.Count(), 1);
}

// Finished legs have to stay in the queue, or the patrol would end after one round. Two full
// rounds are walked, and both legs are still there afterwards.
TEST_F(UnitOrders, APatrolGoesBackAndForthForGood) {
  UnitLogicObject& unit = *Create({10, 10});
  ASSERT_TRUE(SetUnitPatrolRoute(unit, std::vector<Cell>{{16, 10}, {10, 10}}));
  EXPECT_EQ(unit.GetObjectCell(), (Cell{11, 10}));  // The first step has begun.
  // The unit already stands at x 11, so the first run starts at 12. Each later run starts one cell
  // past the turning point, because a turn does not enter the same cell twice: 5 + 6 + 6 + 6
  // cells, 23 in all.
  std::vector<Cell> there;
  for (int x = 12; x <= 16; ++x) there.push_back({x, 10});
  for (int x = 15; x >= 10; --x) there.push_back({x, 10});
  for (int x = 11; x <= 16; ++x) there.push_back({x, 10});
  for (int x = 15; x >= 10; --x) there.push_back({x, 10});
  EXPECT_EQ(WalkSteps(unit, there.size()), there);
  EXPECT_EQ(unit.orders.Count(), 2);
  EXPECT_FALSE(unit.IsObjectIdle());
}

// Both legs end where the unit stands, so passing on from leg to leg would never come to a step.
// Processing has to give up after a fruitless round, report false, and keep the legs in the queue.
TEST_F(UnitOrders, APatrolWithNothingToWalkLeavesTheUnitIdleWithItsLegs) {
  UnitLogicObject& unit = *Create({10, 10});
  const Cell here = unit.GetObjectCell();
  ASSERT_TRUE(SetUnitPatrolRoute(unit, std::vector<Cell>{here, here}));
  EXPECT_TRUE(unit.IsObjectIdle());
  EXPECT_EQ(unit.orders.Count(), 2);
  EXPECT_FALSE(ProcessUnitOrders(unit));
}

TEST_F(UnitOrders, AWalledInUnitStaysIdleWithItsPatrol) {
  // Rock is laid over the three by three block first, and then its middle cell is cleared. The
  // other way round, the rock would cover the cell the unit is to stand on.
  world.SetTerrain({9, 9, 3, 3}, terrain_kind::kRock);
  world.SetTerrain({10, 10, 1, 1}, 0);
  UnitLogicObject& unit = *Create({10, 10});
  ASSERT_TRUE(SetUnitPatrolRoute(unit, std::vector<Cell>{{16, 10}, {10, 10}}));
  EXPECT_TRUE(unit.IsObjectIdle());
  EXPECT_EQ(unit.orders.Count(), 2);
  EXPECT_EQ(unit.GetObjectCell(), (Cell{10, 10}));
}

TEST_F(UnitOrders, ABuildingThatCannotBePutUpEndsItsOrder) {
  // Too far off to start, and a code that names no building: neither leaves the worker busy.
  for (Cell site : {Cell{14, 10}, Cell{11, 10}}) {
    UnitLogicObject& worker = *Create({10, 10});
    worker.orders.AppendOrder({.kind = OrderKind::kConstruct, .cell = site, .code = "BQQQ"_cc});
    // A second order that fails in the same way shows that one call goes on past a failure to the
    // next order until the queue is empty.
    worker.orders.AppendOrder({.kind = OrderKind::kConstruct, .cell = site, .code = "BQQQ"_cc});
    ProcessUnitOrders(worker);
    EXPECT_TRUE(worker.orders.IsEmpty()) << site.x;
    EXPECT_TRUE(worker.IsObjectIdle()) << site.x;
  }
}

TEST_F(UnitOrders, AnAttackOnATargetThatHasGoneEnds) {
  UnitLogicObject& unit = *Create({10, 10});
  UnitLogicObject* enemy = Create({12, 10}, 1);
  // The state of an attack in progress is built by hand, with the target held in three places: the
  // queued order, the unit's current target and its current step. Clearing the queue's changed
  // mark makes the order count as one already taken up.
  unit.orders.AppendOrder({.kind = OrderKind::kAttack,
                           .targetId = enemy->GetObjectId(),
                           .targetOwner = 1,
                           .target = enemy});
  unit.currentTarget = enemy;
  unit.currentStep = {.kind = OrderKind::kAttack, .target = enemy};
  unit.orders.SetOrderQueueChanged(false);
  unit.SetObjectState(ObjectState::kBusy);

  // Removing the enemy has to clear all three pointers, since any one left behind would point at
  // an object that is gone.
  RemoveObjectPair(enemy, &enemy->GetDisplayObject());
  EXPECT_EQ(unit.orders.GetOrderQueueHead()->target, nullptr);
  EXPECT_EQ(unit.currentTarget, nullptr);
  EXPECT_EQ(unit.currentStep.target, nullptr);

  // The order ends at the next step because its target is null. True goes with a unit that has
  // nothing further to carry out.
  EXPECT_TRUE(StepUnitOrders(unit, SpriteAction::kAttack));
  EXPECT_TRUE(unit.orders.IsEmpty());
  EXPECT_TRUE(unit.IsObjectIdle());
}

// The order's cell is the goal its path was planned to. A new search for each small movement of
// the target would be wasted, so the path is kept until the target has strayed too far for its
// distance.
TEST_F(UnitOrders, AChasedTargetMayStrayTheFurtherTheFartherOffItIs) {
  UnitLogicObject& unit = *Create({10, 10});
  UnitLogicObject& enemy = *Create({30, 10}, 1);
  // This order is never put in the unit's queue, so the local variable alone owns the path that
  // the last check compares.
  UnitOrder chase{.kind = OrderKind::kAttack,
                  .cell = {30, 10},
                  .secondCell = {30, 10},
                  .targetId = enemy.GetObjectId(),
                  .targetOwner = 1,
                  .target = &enemy};
  // 20 steps off, it may stray 2 before the path follows it.
  enemy.GetDisplayObject().SetDisplayTile({30, 12});
  RetargetOrderPath(unit, chase);
  EXPECT_EQ(chase.cell, (Cell{30, 10}));
  EXPECT_EQ(chase.path, nullptr);

  // Three cells off the planned goal is more than the two allowed at this distance. The order
  // takes the target's present cell into both of its cell fields and gets a new path, which the
  // unit then watches.
  enemy.GetDisplayObject().SetDisplayTile({30, 13});
  RetargetOrderPath(unit, chase);
  EXPECT_EQ(chase.cell, (Cell{30, 13}));
  EXPECT_EQ(chase.secondCell, (Cell{30, 13}));
  ASSERT_NE(chase.path, nullptr);
  EXPECT_EQ(unit.currentPath.lock(), chase.path);
}

TEST_F(UnitOrders, AnAttackIsOnlyTakenAgainstWhatTheUnitCanReach) {
  ArmyType pacifist = MakeArmyType("AHPX"_cc);
  pacifist.targets = AttackTargets::kNone;
  // A type has to be registered before a unit with its code is created, as the unit takes its
  // targets and movement from it.
  types.AddArmy(pacifist);
  ArmyType bird = MakeArmyType("AHBX"_cc);
  bird.movement = MovementKind::kFlying;
  types.AddArmy(bird);
  UnitLogicObject& footman = *Create({10, 10});
  UnitLogicObject& monk = *Create({12, 10}, 0, "AHPX"_cc);
  UnitLogicObject& enemy = *Create({14, 10}, 1);
  UnitLogicObject& flyer = *Create({16, 10}, 1, "AHBX"_cc);

  // These calls answer true even though no attack is taken, so the refusal shows only in the empty
  // queues below. The three cases are the unit itself, a flyer, and an attacker whose type has no
  // targets.
  EXPECT_TRUE(IssueUnitTargetOrder(footman, footman));
  EXPECT_TRUE(IssueUnitTargetOrder(footman, flyer));  // It strikes only on the ground.
  EXPECT_TRUE(IssueUnitTargetOrder(monk, enemy));
  EXPECT_TRUE(footman.orders.IsEmpty());
  EXPECT_TRUE(monk.orders.IsEmpty());
}

TEST_F(UnitOrders, TheArmyTypeSaysWhichLayersAUnitStrikes) {
  struct Case {
    FourCc code;
    AttackTargets targets;
    bool ground;
    bool air;
  };
  int x = 10;
  for (const Case& test : {Case{"AHPX"_cc, AttackTargets::kNone, false, false},
                           Case{"AHBX"_cc, AttackTargets::kGround, true, false},
                           Case{"AHQX"_cc, AttackTargets::kAir, false, true},
                           Case{"AHRX"_cc, AttackTargets::kBoth, true, true}}) {
    ArmyType type = MakeArmyType(test.code);
    type.targets = test.targets;
    types.AddArmy(type);
    // The units stand side by side at x 12, 14, 16 and 18. Each case has a code of its own,
    // because the targets belong to the type and not to the single unit.
    const UnitLogicObject& unit = *Create({x += 2, 10}, 0, test.code);
    EXPECT_EQ(CanAttackGroundTargets(unit), test.ground) << test.code.Text();
    EXPECT_EQ(CanAttackFlyingTargets(unit), test.air) << test.code.Text();
  }
}

// The interruptible move is kept behind the attack instead of being dropped, so the unit still has
// it when the attack is over.
TEST_F(UnitOrders, AnAutomaticAttackGoesBeforeAnInterruptibleMove) {
  UnitLogicObject& unit = *Create({10, 10});
  UnitLogicObject& enemy = *Create({30, 30}, 1);
  ASSERT_TRUE(IssueUnitOrder(unit, {20, 10}, {.mode = OrderMode::kInterruptible}));
  ASSERT_TRUE(IssueUnitTargetOrder(unit, enemy, {.automatic = true}));
  ASSERT_EQ(unit.orders.Count(), 2);
  EXPECT_EQ(unit.orders.GetOrderQueueHead()->kind, OrderKind::kAttack);
  EXPECT_EQ(unit.orders.GetOrderQueueHead()->target, &enemy);
  EXPECT_EQ(unit.orders.GetOrderQueueTail()->kind, OrderKind::kMove);
}

TEST_F(UnitOrders, APlayersMoveInFrontIsTakenEvenToWhereTheUnitStands) {
  UnitLogicObject& unit = *Create({10, 10});
  ASSERT_TRUE(IssueUnitOrder(unit, {20, 10}));
  ASSERT_TRUE(IssueUnitOrder(unit, unit.GetObjectCell(), {.queueMode = QueueMode::kInFront}));
  EXPECT_EQ(unit.orders.Count(), 2);
  // An automatic one is not.
  ASSERT_TRUE(IssueUnitOrder(unit, {20, 10}, {.mode = OrderMode::kInterruptible}));
  ASSERT_TRUE(IssueUnitOrder(unit, unit.GetObjectCell(), {.automatic = true}));
  EXPECT_EQ(unit.orders.Count(), 1);
}

TEST_F(UnitOrders, AMergeLeaderWaitsForAllThreeAndFailsWhenOneIsGone) {
  UnitLogicObject& leader = *Create({10, 10});
  std::vector<UnitLogicObject*> members{Create({12, 10}), Create({14, 10}), Create({16, 10})};
  // The leader's own id comes first in the list, followed by the three others. The order names the
  // leader as its target and the leader's cell as the meeting place.
  leader.merge.members = {leader.GetObjectId(), members[0]->GetObjectId(),
                          members[1]->GetObjectId(), members[2]->GetObjectId()};
  leader.orders.AppendOrder(
      {.kind = OrderKind::kMerge, .cell = {10, 10}, .targetId = leader.GetObjectId()});

  // While the members are still on their way the order carries on, but as a wait. It turns into
  // the merge itself only when all three stand on the leader's cell.
  ASSERT_TRUE(ContinueUnitOrder(leader));
  EXPECT_EQ(leader.currentStep.kind, OrderKind::kWait);
  for (UnitLogicObject* member : members) member->GetDisplayObject().SetDisplayTile({10, 10});
  ASSERT_TRUE(ContinueUnitOrder(leader));
  EXPECT_EQ(leader.currentStep.kind, OrderKind::kMerge);

  // Members are looked up by id, so taking one out of the registry is enough to make the merge
  // fail, though its object still exists.
  TheObjectManager().ClearRegisteredObject(members[1]->GetObjectId());
  EXPECT_FALSE(ContinueUnitOrder(leader));
}

TEST_F(UnitOrders, AUnitRunElsewhereShowsTheStepsThatArriveInTurn) {
  // In a battle, another player's units are run by that player's machine.
  struct BattleMode {
    BattleMode() { SetBattleMode(true); }
    ~BattleMode() { SetBattleMode(false); }
  } battle;
  UnitLogicObject& unit = *Create({10, 10}, 1);
  const auto arrive = [&](Cell cell) {
    HandleUnitStepMessage({.owner = 1, .speed = 10, .unit = unit.GetObjectId(), .cell = cell});
  };
  arrive({11, 10});
  arrive({12, 10});
  // There is room for one step being shown and one waiting behind it. The third arrival overwrites
  // {12, 10}, so the unit goes from {11, 10} straight to {13, 10} and catches up with its owner.
  arrive({13, 10});  // Replaces the one that waits.
  EXPECT_EQ(unit.actions.current.cell, (Cell{11, 10}));
  // False means that another step was waiting and is now being shown. The call after it finds
  // none, returns true and ends the playing.
  EXPECT_FALSE(StepUnitOrders(unit, SpriteAction::kWalk));
  EXPECT_EQ(unit.actions.current.cell, (Cell{13, 10}));
  EXPECT_EQ(unit.actions.next.kind, PendingActionKind::kNone);
  EXPECT_TRUE(StepUnitOrders(unit, SpriteAction::kWalk));
  EXPECT_FALSE(unit.actions.playing);
}

TEST_F(UnitOrders, TheRaceGeneralLeadsOnlyInBattlesWithoutHeroes) {
  const FourCc general = GetRaceGeneralCode(GetSideRace(0));
  types.AddArmy(MakeArmyType(general));
  for (bool withoutHeroes : {false, true}) {
    // Whether a unit is a general is settled when it is created, so the options are changed before
    // each Create. The two units share one type and differ only by the rule in force.
    GameOptionsBlock options = GetBattleOptions();
    options.rules[BattleRule::kStandardHeroes] = withoutHeroes;
    SetBattleOptions(options);
    const UnitLogicObject& unit = *Create({10, 10}, 0, general);
    EXPECT_EQ(unit.general, withoutHeroes);
    EXPECT_EQ(unit.record.maxHitPoints, withoutHeroes ? 160 : 100);
    EXPECT_EQ(unit.record.ownValues, withoutHeroes);
  }
}

TEST_F(UnitOrders, AnUpdateRemembersWhereTheUnitStoodAndStartsItsOrders) {
  UnitLogicObject& unit = *Create({10, 10});
  unit.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {12, 10}, .automatic = true});
  // The first update gives a new unit its home, the cell it stands in, even though the waiting
  // order is an automatic one.
  unit.Update(1000);
  EXPECT_EQ(unit.home, (Cell{10, 10}));
  EXPECT_EQ(unit.GetObjectState(), ObjectState::kBusy);
  EXPECT_EQ(Walk(unit).back(), (Cell{12, 10}));
  // Only a player's order makes the unit's present cell its home.
  unit.SetObjectState(ObjectState::kBusy);  // As between two steps.
  unit.orders.AppendOrder({.kind = OrderKind::kMove, .cell = {14, 10}, .automatic = true});
  unit.Update(2000);
  EXPECT_EQ(unit.home, (Cell{10, 10}));
  // Nothing but the origin of the order changes between the two updates. The home then becomes
  // {12, 10}, where the unit stands, and not the order's goal of {14, 10}.
  unit.orders.GetOrderQueueHead()->automatic = false;
  unit.Update(3000);
  EXPECT_EQ(unit.home, (Cell{12, 10}));
}

TEST_F(UnitOrders, FormationsTurnRoundBothWays) {
  UnitLogicObject& unit = *Create({10, 10});
  // The formation is set by hand, but the facing is not, so the turns further down start from the
  // facing a new unit has. In both pairs the second call undoes the first.
  unit.formation = Formation::kBlock;
  PreviousUnitFormation(unit);
  EXPECT_EQ(unit.formation, Formation::kDoubleFile);
  NextUnitFormation(unit);
  EXPECT_EQ(unit.formation, Formation::kBlock);
  TurnUnitFormationLeft(unit);
  EXPECT_EQ(unit.formationFacing, FormationFacing::kUpRight);
  TurnUnitFormationRight(unit);
  EXPECT_EQ(unit.formationFacing, FormationFacing::kUp);
}

}  // namespace
}  // namespace kv
