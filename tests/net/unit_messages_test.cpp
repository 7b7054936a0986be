/*
 * Plays unit messages through a real unit world: steps, creation, hits, building sites, mine
 * garrisons and transformations. The first fixture runs alone, so a sent message acts on the same
 * machine at once; some of its tests add a fake network to play the part of a host or a client.
 * Much of it concerns order, since steps may reach a machine before the unit they belong to
 * exists. The tests that switch on battle mode or a game mode switch it off again themselves,
 * because the fixture resets just the input mode.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/game_mode.h"
#include "core/safe_point.h"
#include "core/tiles.h"
#include "data/sides/side_resources.h"
#include "net/authority.h"
#include "net/creation.h"
#include "net/dispatch.h"
#include "net/handlers/buildings.h"
#include "net/handlers/garrisons.h"
#include "net/handlers/transformations.h"
#include "net/messages/creation.h"
#include "net/refusals.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "support/fake_peer.h"
#include "world/buildings/building.h"
#include "world/objects/object_manager.h"
#include "world/orders/order_intake.h"
#include "world/unit_world.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kGoldMine = "BRGM"_cc;
constexpr FourCc kPeasant = "AHPX"_cc;  // One of the pictures of the units' little battle.

// One machine plays alone, so it is the host, and every message runs here at once.
class UnitMessages : public UnitWorld {
 protected:
  UnitMessages() {
    TheNetSession().InitNetSession();
    SetBattleInputMode(BattleInputMode::kPlaying);
    types.AddBuilding(MakeBuildingType(kBarracks));
    types.AddBuilding(MakeBuildingType(kGoldMine));
    ArmyType peasant = WalkingType(kPeasant);
    // This ability sets the peasant apart from the default unit, and the mine test uses the two
    // types as worker and soldier.
    peasant.abilities[0] = {AbilityId::kBuild, 10};
    types.AddArmy(peasant);
  }
  ~UnitMessages() override { SetBattleInputMode(BattleInputMode::kHeld); }

  // Buildings are in the owner's object list too; AsUnit gives null for them, so they are skipped.
  static std::vector<UnitLogicObject*> UnitsOf(PlayerId owner) {
    std::vector<UnitLogicObject*> found;
    for (LogicObjectBase& object : ObjectsOf(owner)) {
      if (UnitLogicObject* unit = AsUnit(&object)) found.push_back(unit);
    }
    return found;
  }
};

TEST_F(UnitMessages, AUnitWalksTheStepsThatItsMessagesBring) {
  UnitLogicObject* unit = Create({10, 10});
  ASSERT_NE(unit, nullptr);
  for (const Cell next : {Cell{11, 10}, Cell{12, 11}}) {
    SendGameMessage(
        UnitStepMessage{.owner = 0, .speed = 31, .unit = unit->GetObjectId(), .cell = next});
    // Each step is walked to its end before the next is sent, so the unit has at most one step
    // waiting. The next test sends two in a row instead.
    WalkSteps(*unit, 1);
    EXPECT_EQ(unit->GetObjectCell(), next);
  }
}

// A unit of another machine that goes into a building while it still plays the steps that it was
// sent goes in from the cell of the last of them, as it did on the machine that runs it.
TEST_F(UnitMessages, AnotherMachinesUnitGoesInFromWhereItsLastStepLed) {
  UnitLogicObject* unit = Create({10, 10}, 1);
  ASSERT_NE(unit, nullptr);
  // Battle mode together with a side that is not led by the computer makes side 1 belong to
  // another machine. The assertion below guards this, as the test would prove nothing about a unit
  // run here.
  SetBattleMode(true);
  SetComputerPlayer(1, false);
  ASSERT_FALSE(IsUnitRunHere(*unit));
  for (const Cell next : {Cell{11, 10}, Cell{12, 11}}) {
    SendGameMessage(
        UnitStepMessage{.owner = 1, .speed = 31, .unit = unit->GetObjectId(), .cell = next});
  }
  ASSERT_TRUE(unit->actions.playing) << "the second step waits for the first";
  // Stowing cuts the walk short. The unit has to take the cell of the last step received, {12,
  // 11}, and not the one it was being drawn on, and its playing action has to end.
  unit->Stow();
  EXPECT_EQ(unit->GetObjectCell(), (Cell{12, 11}));
  EXPECT_FALSE(unit->actions.playing);
  SetBattleMode(false);
}

// A machine still behind the picture that waits for the start runs no logic tick, so another
// machine's unit may still wait to be made when its first steps come: it appears where they led.
TEST_F(UnitMessages, StepsForAUnitThatIsStillToBeMadeDecideWhereItAppears) {
  SetBattleMode(true);
  SetComputerPlayer(1, false);
  constexpr ObjectId kWalker{2007};
  // The request is only queued: the unit does not exist until ProcessCreationQueues runs, and the
  // steps sent below come in between.
  SendGameMessage(UnitCreationRequest{.id = kWalker,
                                      .owner = 1,
                                      .code = kFootman,
                                      .position = TileToWorldPixelCentre({10, 10}),
                                      .record = FreshRecord()});
  for (const Cell next : {Cell{11, 10}, Cell{12, 11}}) {
    SendGameMessage(UnitStepMessage{.owner = 1, .speed = 31, .unit = kWalker, .cell = next});
  }
  // Makes sure that the steps really did come before the unit; otherwise it could simply have
  // walked to the expected cell.
  ASSERT_EQ(FindObjectById(kWalker), nullptr);
  ProcessCreationQueues();
  const LogicObjectBase* unit = FindObjectById(kWalker);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetObjectCell(), (Cell{12, 11}));
  SetBattleMode(false);
}

// In a network game a unit that has walked tells the others once more where it stands, and one
// of theirs that missed its steps, made after they came, goes there; a second word changes nothing.
TEST_F(UnitMessages, AUnitAtTheEndOfAWalkIsWhereItsOwnMachineSaysItStands) {
  FakeNetwork network(kHostMachine);
  SetGameMode(GameMode::kMultiplayer);
  SetBattleMode(true);
  SetComputerPlayer(1, false);
  UnitLogicObject* walker = Create({10, 10});
  ASSERT_NE(walker, nullptr);
  // The order leads three cells east. The last two messages sent both name {13, 10}: the step that
  // enters the cell, then the word that the unit rests there.
  ASSERT_TRUE(IssueUnitOrder(*walker, {13, 10}));
  Walk(*walker);
  ASSERT_EQ(walker->GetObjectCell(), (Cell{13, 10}));
  const std::vector<FakePeer::Packet>& sent = network.Peer().sent;
  const std::vector<UnitStepMessage> steps = network.Peer().Sent<UnitStepMessage>();
  ASSERT_GE(steps.size(), 2u);
  EXPECT_EQ(steps.back().cell, (Cell{13, 10}));
  EXPECT_EQ(steps[steps.size() - 2].cell, (Cell{13, 10})) << "the last step, then where it rests";
  // The resting word is the last packet and goes guaranteed, so a machine that missed earlier
  // steps can still learn the final cell.
  EXPECT_EQ(sent.back().delivery, Delivery::kGuaranteed);
  EXPECT_FALSE(walker->GetDisplayObject().animating) << "here it does not walk on the spot";

  // Its steps came before it was made here.
  const ObjectId late{kObjectIdsPerPlayer + 500};
  for (const int x : {11, 12, 13}) {
    const UnitStepMessage step{.owner = 1, .speed = 31, .unit = late, .cell = {x, 20}};
    ReceiveSessionMessage(FrameMessage(step), kSecondMachine);
  }
  // The unit is placed at {10, 20}, three cells short of where its steps led, so that the resting
  // word below has a gap to close.
  UnitLogicObject* missed =
      PlaceNewUnit({.id = late, .owner = 1, .code = kFootman, .record = FreshRecord()}, {10, 20});
  ASSERT_NE(missed, nullptr);
  const UnitStepMessage rests{
      .owner = 1, .speed = 31, .unit = missed->GetObjectId(), .cell = {13, 20}};
  ReceiveSessionMessage(FrameMessage(rests), kSecondMachine);
  Walk(*missed);
  EXPECT_EQ(missed->GetObjectCell(), (Cell{13, 20}));
  // The unit already stands on the named cell, so the repeat must not start a walking animation
  // that leads nowhere.
  ReceiveSessionMessage(FrameMessage(rests), kSecondMachine);
  EXPECT_FALSE(missed->GetDisplayObject().animating);
  SetBattleMode(false);
  SetGameMode(GameMode::kNone);
}

// A machine that missed the making of another machine's unit hears of it from the host's record,
// which may be older than the unit's last steps, and those steps, even the word of where it rests,
// may all have come before the record: the unit appears where the last of them led.
TEST_F(UnitMessages, AUnitMadeFromARecordOlderThanItsStepsStandsWhereTheyLed) {
  FakeNetwork network(kThirdMachine);
  SetGameMode(GameMode::kMultiplayer);
  SetBattleMode(true);
  SetComputerPlayer(1, false);
  // Adds up the refusals of both senders, because the steps come from the second machine and the
  // record from the host. Comparing it before and after shows that steps for a unit not yet known
  // are not counted as bad messages.
  const auto refused = [] {
    return GetRefusedMessageCount(kSecondMachine) + GetRefusedMessageCount(kHostMachine);
  };
  const int refusedBefore = refused();
  const ObjectId missed{kObjectIdsPerPlayer + 500};
  // The repeated 13 stands for the last step followed by the resting word, both of which come
  // before the unit exists.
  for (const int x : {11, 12, 13, 13}) {
    const UnitStepMessage step{.owner = 1, .speed = 31, .unit = missed, .cell = {x, 20}};
    ReceiveSessionMessage(FrameMessage(step), kSecondMachine);
  }
  ASSERT_EQ(FindObjectById(missed), nullptr);
  // The record places the unit at {11, 20}, while the steps already received end at {13, 20}. If
  // the record's position won, the unit would stand two cells behind with no further message to
  // move it.
  const UnitRecordMessage record{{.id = missed,
                                  .owner = 1,
                                  .code = kFootman,
                                  .position = TileToWorldPixelCentre({11, 20}),
                                  .record = FreshRecord()},
                                 GetGameClock()};
  ReceiveSessionMessage(FrameMessage(record), kHostMachine);
  ProcessCreationQueues();
  const LogicObjectBase* unit = FindObjectById(missed);
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(unit->GetObjectCell(), (Cell{13, 20}));
  EXPECT_EQ(refused(), refusedBefore);

  // Its creation message, made late, says the same.
  const ObjectId late{kObjectIdsPerPlayer + 501};
  ReceiveSessionMessage(
      FrameMessage(UnitStepMessage{.owner = 1, .speed = 31, .unit = late, .cell = {12, 24}}),
      kSecondMachine);
  // The creation message names {10, 24}, but the waiting step to {12, 24} decides. Unlike the
  // record above, this message makes the unit at once, with no run of the creation queues.
  ReceiveSessionMessage(
      FrameMessage(CreateUnitMessage{.id = late, .owner = 1, .code = kFootman, .cell = {10, 24}}),
      kSecondMachine);
  ASSERT_NE(FindObjectById(late), nullptr);
  EXPECT_EQ(FindObjectById(late)->GetObjectCell(), (Cell{12, 24}));
  SetBattleMode(false);
  SetGameMode(GameMode::kNone);
}

TEST_F(UnitMessages, AHitCostsHitPointsAndADeathTakesThePairAway) {
  UnitLogicObject* unit = Create({10, 10});
  UnitLogicObject* enemy = Create({12, 10}, 1);
  ASSERT_TRUE(unit != nullptr && enemy != nullptr);
  // The id is copied while the unit lives, since the unit is gone by the time it is looked up
  // again and must not be reached through the pointer.
  const ObjectId id = unit->GetObjectId();

  unit->SetHitPoints(60, enemy);
  EXPECT_EQ(unit->record.hitPoints, 60);
  // Zero hit points start the death but do not remove the unit: it is dying first and leaves the
  // object list some frames later.
  unit->SetHitPoints(0, enemy);
  EXPECT_TRUE(unit->IsDying());
  // Each pass moves the clock on by 25, updates the grid and reaches a safe point. The limit of
  // 4000 passes makes a unit that never goes away fail the checks below instead of hanging the
  // test.
  for (int frame = 0; frame < 4000 && !UnitsOf(0).empty(); ++frame) {
    SetGameClock(GetGameClock() + 25);
    TheObjectGrid().UpdateObjectGrid();
    ReachSafePoint();
  }
  EXPECT_EQ(FindObjectById(id), nullptr);
  EXPECT_TRUE(UnitsOf(0).empty());
}

TEST_F(UnitMessages, AWorkerStartsASiteThatNoOtherSiteMayShare) {
  UnitLogicObject* worker = Create({10, 10});
  ASSERT_NE(worker, nullptr);
  AddSideResources(0, {.gold = 100});
  const ConstructionSiteMessage site{.building = kNoObject,
                                     .code = kBarracks,
                                     .cost = {.gold = 30},
                                     .buildTime = 5000,
                                     .owner = 0,
                                     .worker = worker->GetObjectId(),
                                     .cell = {20, 20}};
  // The identical request is sent twice. The second finds the ground taken and must change
  // nothing: there is one site, and the stock is 100 - 30 = 70, not 40.
  SendGameMessage(site);
  SendGameMessage(site);

  std::vector<BuildingLogicObject*> sites;
  for (LogicObjectBase& object : ObjectsOf(0)) {
    if (BuildingLogicObject* building = AsBuilding(&object)) sites.push_back(building);
  }
  ASSERT_EQ(sites.size(), 1u);
  EXPECT_EQ(sites[0]->GetObjectCell(), (Cell{20, 20}));
  EXPECT_TRUE(sites[0]->construction.active);
  EXPECT_EQ(sites[0]->construction.builder, worker->GetObjectId());
  // The building time is held as a span between two clock values, so the test compares their
  // difference and does not depend on when the site was begun.
  EXPECT_EQ(sites[0]->construction.end - sites[0]->construction.start, 5000);
  EXPECT_EQ(sites[0]->record.hitPoints, 1);
  EXPECT_TRUE(worker->IsObjectStowed());
  EXPECT_EQ(GetSideSlot(0).stock.gold, 70);
}

TEST_F(UnitMessages, AMineTakesAtMostEightWorkersAndSoldiersAreNone) {
  SendGameMessage(
      BuildingSpawnMessage{.building = kNoObject, .owner = 0, .code = kGoldMine, .cell = {30, 30}});
  BuildingLogicObject* mine = nullptr;
  // Keeps the first building in the owner's list; the mine is the only one there, as this test has
  // made no other.
  for (LogicObjectBase& object : ObjectsOf(0)) mine = mine ? mine : AsBuilding(&object);
  ASSERT_NE(mine, nullptr);

  const auto enter = [&](UnitLogicObject& unit) {
    SendGameMessage(
        ManBuildingMessage{.unit = unit.GetObjectId(), .building = mine->GetObjectId()});
  };
  UnitLogicObject* soldier = Create({10, 20});
  ASSERT_NE(soldier, nullptr);
  enter(*soldier);
  EXPECT_EQ(mine->garrison.count, 0);
  // Nine workers come for eight places. The count follows them from 1 to 8, and for the ninth
  // min(9, 8) keeps it at 8, although that worker is stowed as well.
  for (int i = 0; i < 9; ++i) {
    UnitLogicObject* worker = Create({10 + 2 * i, 10}, 0, kPeasant);
    ASSERT_NE(worker, nullptr);
    enter(*worker);
    EXPECT_TRUE(worker->IsObjectStowed());
    EXPECT_EQ(mine->garrison.count, std::min(i + 1, 8));
  }
}

// The host of three machines; the second machine plays side 1.
class HostUnitMessages : public UnitWorld {
 protected:
  // The sender is passed separately, so the host can be made to hear a message as if it came from
  // the second machine.
  template <GameMessage Message>
  void Deliver(const Message& message, PeerId sender) {
    DispatchGameMessage(FrameMessage(message), sender);
  }

  FakeNetwork network{kHostMachine};
};

TEST_F(HostUnitMessages, OnlyTheHostNumbersTransformationsAndSkipsUnitsThatItLacks) {
  UnitLogicObject* first = Create({10, 10}, 1);
  UnitLogicObject* second = Create({12, 10}, 1);
  ASSERT_TRUE(first != nullptr && second != nullptr);
  GroupTransformMessage group{.owner = 1, .newCode = kOgre, .count = 3};
  group.entries[0] = {first->GetObjectId(), kNoObject, {5, 5}};
  // No unit with this id has been made. It stands between two real ones, so the host has to close
  // the gap and not merely cut the list short.
  group.entries[1] = {ObjectId{2500}, kNoObject, {6, 5}};
  group.entries[2] = {second->GetObjectId(), kNoObject, {7, 5}};
  Deliver(group, kSecondMachine);

  const std::vector<GroupTransformMessage> sent = network.Peer().Sent<GroupTransformMessage>();
  ASSERT_EQ(sent.size(), 1u);
  // Three entries become two. The second unit moves from index 2 to index 1 and keeps its own cell
  // {7, 5}; had ids and cells been closed up separately, it would have got {6, 5}.
  ASSERT_EQ(sent[0].count, 2);
  EXPECT_EQ(sent[0].entries[0].oldUnit, first->GetObjectId());
  EXPECT_EQ(sent[0].entries[0].cell, (Cell{5, 5}));
  EXPECT_EQ(sent[0].entries[1].oldUnit, second->GetObjectId());
  EXPECT_EQ(sent[0].entries[1].cell, (Cell{7, 5}));
  // The request came with kNoObject for the new units, and the host filled in the numbers. They
  // must differ from each other and lie in the block of side 1, the owner.
  EXPECT_NE(sent[0].entries[0].newUnit, sent[0].entries[1].newUnit);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(ToIndex(sent[0].entries[i].newUnit) / kObjectIdsPerPlayer, 1);  // The owner's range.
  }
  EXPECT_EQ(sent[0].entries[2].oldUnit, kNoObject);
}

TEST_F(HostUnitMessages, ATransformationOfAnUnknownUnitIsNotSentOn) {
  UnitLogicObject* first = Create({10, 10}, 1);
  ASSERT_NE(first, nullptr);
  // The unknown unit goes first, while nothing has been sent. The single message counted at the
  // end can then belong only to the known unit.
  Deliver(TransformMessage{.oldUnit = ObjectId{2500}, .owner = 1, .cell = {5, 5}}, kSecondMachine);
  EXPECT_TRUE(network.Peer().Sent<TransformMessage>().empty());
  Deliver(TransformMessage{.oldUnit = first->GetObjectId(), .owner = 1, .cell = {5, 5}},
          kSecondMachine);
  EXPECT_EQ(network.Peer().Sent<TransformMessage>().size(), 1u);
}

}  // namespace
}  // namespace kv
