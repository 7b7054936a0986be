/*
 * Puts buildings straight into a bare world and runs them by their Update() with clock times
 * chosen by the test: training, research, shooting, building, repair and ruin, beside direct calls
 * for income, garrisons, capture and saving. Place() ties a record to a picture and enters the
 * building in its owner's list; a test then sets fields by hand, calls the code and reads fields,
 * side stocks or the messages that the fake network kept. The network plays the host until
 * PlayOnSecondMachine() swaps it, which requests to the host need. SavedBuildings adds a file that
 * a building is written to and read back from.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "core/files/binary_file.h"
#include "core/game_clock.h"
#include "data/quests/quest_definition.h"
#include "data/sides/availability_table.h"
#include "data/sides/side_resources.h"
#include "net/handlers/garrisons.h"
#include "net/messages/buildings.h"
#include "net/messages/combat.h"
#include "net/messages/creation.h"
#include "net/messages/garrisons.h"
#include "scenario/chunk.h"
#include "scenario/statistics.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/sprite_bank.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_types.h"
#include "world/buildings/building_conversion.h"
#include "world/buildings/building_damage.h"
#include "world/buildings/building_footprint.h"
#include "world/buildings/building_save.h"
#include "world/buildings/construction.h"
#include "world/buildings/garrison.h"
#include "world/buildings/mines.h"
#include "world/buildings/production.h"
#include "world/buildings/towers.h"
#include "world/objects/display_pools.h"
#include "world/objects/player_passes.h"
#include "world/objects/player_totals.h"

namespace kv {
namespace {

constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kTower = "BWTA"_cc;
constexpr FourCc kMine = "BRGM"_cc;
constexpr FourCc kKeep = "BKG3"_cc;
constexpr FourCc kSoldier = "ASOL"_cc;
constexpr FourCc kTemple = "BTCE"_cc;  // Never destroyed.

constexpr int kSpriteBudget = 1'000'000;

// The display comes first so that it is destroyed after the building, which keeps hold of it.
struct Placed {
  BuildingMapObject display;
  BuildingLogicObject building;
};

class Buildings : public testing::Test {
 protected:
  Buildings() {
    types.AddArmy(MakeArmyType(kSoldier));
    BuildingType tower = MakeBuildingType(kTower);
    // The tower covers a single tile and has room for four units inside; the other buildings keep
    // the 3 by 3 footprint.
    tower.footprint = {.width = 1, .height = 1};
    types.AddBuilding(tower, {.garrisonValue = 4});
    types.AddBuilding(MakeBuildingType(kBarracks));
    types.AddBuilding(MakeBuildingType(kMine));
    types.AddBuilding(MakeBuildingType(kKeep));
    types.AddBuilding(MakeBuildingType(kTemple));
    SetBattleInputMode(BattleInputMode::kPlaying);
    // The times in the tests are milliseconds set against this one, such as 100'000 + 240'000 for
    // the end of a ruin.
    SetGameClock(100'000);
    Component<SpriteBank>::Create(kSpriteBudget);  // Fires and falls look for their pictures.
  }
  ~Buildings() override {
    // Buildings go first, while the pools, the sprite bank, the tables and the world around them
    // still stand.
    placed.clear();
    DestroyDisplayPools();
    Component<SpriteBank>::Destroy();
    SetBattleInputMode(BattleInputMode::kHeld);
  }

  BuildingLogicObject& Place(FourCc code, Cell tile, PlayerId owner = 0,
                             BuildingRecord record = {}) {
    // Held by pointer, so a reference handed out earlier stays good when the vector grows.
    placed.push_back(std::make_unique<Placed>());
    Placed& place = *placed.back();
    place.display.code = code;
    place.display.tile = tile;
    // A record without a maximum gets 500 full hit points; one that sets its maximum keeps both
    // its values.
    if (record.maxHitPoints == 0) record.maxHitPoints = record.hitPoints = 500;
    EXPECT_TRUE(place.building.InitFromRecord(record, owner, place.display, kAllocateId));
    place.building.AddToOwnerList();
    return place.building;
  }

  // With four gold a step to give.
  BuildingLogicObject& PlaceGoldMine(int deposit) {
    BuildingRecord record;
    record.rates = {.gold = 4};
    record.deposits = {.gold = static_cast<std::int16_t>(deposit)};
    return Place(kMine, {10, 10}, 0, record);
  }

  // Holds what has been sent since the network was made, so a swap of machines starts with no
  // messages.
  FakePeer& Sent() { return network->Peer(); }
  // A request to the host leaves only from another machine.
  void PlayOnSecondMachine() {
    network.reset();
    network.emplace(kSecondMachine);
  }

  BareWorld world;
  TestTypes types;
  std::optional<FakeNetwork> network{kHostMachine};
  std::vector<std::unique_ptr<Placed>> placed;
};

TEST_F(Buildings, ATrainedUnitIsAskedForAtTheExitOnceItIsDone) {
  PlayOnSecondMachine();
  SetArmyStrength(0, {.size = 3, .limit = 10});
  BuildingLogicObject& barracks = Place(kBarracks, {20, 20});
  SetBuildingRallyPoint(barracks, {30, 20});
  // At 100'000 half of the time from 95'000 to 105'000 has gone, hence 50 percent below.
  barracks.record.production = {.code = kSoldier, .endTime = 105'000, .startTime = 95'000};

  barracks.Update(100'000);
  EXPECT_EQ(barracks.record.production.percent, 50);
  EXPECT_TRUE(Sent().Sent<CreateUnitMessage>().empty());

  barracks.Update(105'000);
  const std::vector<CreateUnitMessage> created = Sent().Sent<CreateUnitMessage>();
  ASSERT_EQ(created.size(), 1u);
  EXPECT_EQ(created[0].code, kSoldier);
  EXPECT_EQ(created[0].owner, 0);
  EXPECT_EQ(created[0].cell, (Cell{21, 23}));  // Drawn a step towards the rally point.
  EXPECT_EQ(created[0].rallyCell, (Cell{30, 20}));
  EXPECT_FALSE(IsBuildingProducing(barracks));
}

TEST_F(Buildings, AFullArmyHoldsTheUnitBackUntilThereIsRoom) {
  PlayOnSecondMachine();
  SetArmyStrength(0, {.size = 10, .limit = 10});
  BuildingLogicObject& barracks = Place(kBarracks, {20, 20});
  barracks.record.production = {.code = kSoldier, .endTime = 90'000, .startTime = 80'000};

  // The unit was due at 90'000, so the full army alone holds it back. Both updates leave the order
  // in place and ask for nothing.
  barracks.Update(100'000);
  barracks.Update(101'000);
  EXPECT_TRUE(Sent().Sent<CreateUnitMessage>().empty());
  EXPECT_TRUE(barracks.record.toldArmyIsFull);
  EXPECT_EQ(barracks.record.production.code, kSoldier);

  // One free place is enough for the next update to send the request and clear the mark.
  SetArmyStrength(0, {.size = 9, .limit = 10});
  barracks.Update(102'000);
  EXPECT_EQ(Sent().Sent<CreateUnitMessage>().size(), 1u);
  EXPECT_FALSE(barracks.record.toldArmyIsFull);
}

TEST_F(Buildings, FinishedResearchIsGrantedToEveryMachine) {
  BuildingLogicObject& barracks = Place(kBarracks, {20, 20}, 1);
  // It starts and ends at the same time, so the first update finds it done.
  barracks.record.production = {.code = "PTRN"_cc, .endTime = 100'000, .startTime = 100'000};
  barracks.Update(100'000);
  const std::vector<GrantResearchMessage> granted = Sent().Sent<GrantResearchMessage>();
  ASSERT_EQ(granted.size(), 1u);
  EXPECT_EQ(granted[0].code, "PTRN"_cc);
  EXPECT_EQ(granted[0].player, 1);
  EXPECT_EQ(granted[0].building, barracks.GetObjectId());
}

TEST_F(Buildings, CancellingRefundsOnlyWhatWasPaid) {
  BuildingLogicObject& barracks = Place(kBarracks, {20, 20});
  barracks.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = kSoldier});
  // The code stands for an order not yet paid: its cost of 80 is not handed back, but the waiting
  // order is dropped as well.
  barracks.record.production = {.code = ProductionState::kAwaitingPayment, .cost = {.gold = 80}};
  CancelBuildingProduction(barracks);
  EXPECT_EQ(GetSideSlot(0).stock.gold, 0);
  EXPECT_TRUE(barracks.productionQueue.IsEmpty());

  barracks.record.production = {.code = kSoldier, .cost = {.gold = 80}};
  CancelBuildingProduction(barracks);
  EXPECT_EQ(GetSideSlot(0).stock.gold, 80);
  EXPECT_FALSE(IsBuildingProducing(barracks));
}

TEST_F(Buildings, AProductionRequestQueuesOnlyOnTheRequestersOwnBuilding) {
  BuildingLogicObject& own = Place(kBarracks, {20, 20}, 0);
  BuildingLogicObject& enemy = Place(kBarracks, {40, 20}, 1);
  // A busy building queues a request instead of starting it, so one that was wrongly accepted
  // would show in the queue.
  for (BuildingLogicObject* busy : {&own, &enemy}) busy->record.production.code = kSoldier;

  const ConversionRequest produce{.player = 0, .id = own.GetObjectId(), .code = kSoldier};
  ConversionRequest otherKind = produce;
  otherKind.kind = ConversionRequestKind{2};
  ConversionRequest notTheirs = produce;
  notTheirs.id = enemy.GetObjectId();
  ConversionRequest gone = produce;
  gone.id = ObjectId{123'456};

  for (const ConversionRequest& ignored : {otherKind, notTheirs, gone}) {
    ApplyConversionRequest(ignored);
  }
  EXPECT_TRUE(own.productionQueue.IsEmpty());
  EXPECT_TRUE(enemy.productionQueue.IsEmpty());

  ApplyConversionRequest(produce);
  ASSERT_EQ(own.productionQueue.Count(), 1);
  EXPECT_EQ(own.productionQueue.GetOrderQueueHead()->code, kSoldier);
  EXPECT_EQ(own.record.production.code, kSoldier);  // Its work goes on first.
}

TEST_F(Buildings, NoBuildingIsMadeOnceItsOwnerHasNoIdLeft) {
  // Uses up the ids of player 2 until none is left to give.
  while (TheObjectManager().AllocateObjectId(2) != kNoObject) {
  }
  Placed place;
  place.display.code = kBarracks;
  EXPECT_FALSE(place.building.InitFromRecord({}, 2, place.display, kAllocateId));
  // The refused building must not be left in the owner's list.
  EXPECT_EQ(TheObjectManager().GetOwnerListHead(2), nullptr);
}

TEST_F(Buildings, ShotsComeFasterWithAFasterAttack) {
  BuildingRecord record;
  record.attackSpeed = 20;  // Beyond the table: the fastest.
  EXPECT_EQ(Place(kTower, {5, 5}, 0, record).shotInterval, 300);
  record.attackSpeed = 0;
  EXPECT_EQ(Place(kTower, {6, 5}, 0, record).shotInterval, 6000);
}

struct MineCase {
  int deposit;
  bool stockFull;
  int income;
  int depositAfter;
  int rateAfter;
  bool exhausted;
};

TEST_F(Buildings, AMineYieldsItsRateAndItsWorkersAndRunsDry) {
  // The rate of 4 and two workers give 6. A deposit of 10 falls to 4; one of 6 runs out, the rate
  // drops to 1 and the mine is marked as exhausted. With a full stock the income is still reported
  // but the deposit stays at 10.
  for (const MineCase& mine :
       {MineCase{10, false, 6, 4, 4, false}, MineCase{6, false, 6, 0, 1, true},
        MineCase{10, true, 6, 10, 4, false}}) {
    BuildingLogicObject& building = PlaceGoldMine(mine.deposit);
    building.garrison.count = 2;

    IncomeShare share{.multiplier = 1, .drawOnDeposits = true};
    share.stockIsFull[Resource::kGold] = mine.stockFull;
    building.AddIncome(share);
    EXPECT_EQ(share.income.gold, mine.income) << mine.deposit;
    EXPECT_EQ(building.record.deposits.gold, mine.depositAfter) << mine.deposit;
    EXPECT_EQ(building.record.rates.gold, mine.rateAfter) << mine.deposit;
    EXPECT_EQ(building.mineExhausted, mine.exhausted) << mine.deposit;
  }
}

TEST_F(Buildings, AKeepRaisesTheCapsByItsLevel) {
  BuildingLogicObject& keep = Place(kKeep, {30, 30});
  IncomeShare share;
  keep.AddIncome(share);
  EXPECT_EQ(share.caps, (ResourceAmounts{2500, 2500, 2500, 2500}));
}

TEST_F(Buildings, AFallenMineIsPlunderedAndRuined) {
  BuildingLogicObject& mine = PlaceGoldMine(100);
  BuildingLogicObject& raider = Place(kTower, {14, 10}, 1);

  // The mine is already at 0 when the blow comes, so this attack is the one that brings it down.
  mine.record.hitPoints = 0;
  AttackBuildingWithUnit(mine, &raider, 50, false);
  // Of 100 gold 80 leave the mine: 40 reach the raider, another 40 are gone, and 20 stay in the
  // ground.
  EXPECT_EQ(GetSideSlot(1).stock.gold, 40);
  EXPECT_EQ(mine.record.deposits.gold, 20);
  EXPECT_EQ(mine.GetObjectOwner(), kNeutralPlayer);
  EXPECT_TRUE(mine.ruin.active);
  EXPECT_EQ(mine.ruin.end, 100'000 + 240'000);

  // One past the end of the ruin: the mine stands again at full strength.
  mine.Update(100'000 + 240'001);
  EXPECT_FALSE(mine.ruin.active);
  EXPECT_EQ(mine.GetHitPoints(), 500);
}

TEST_F(Buildings, AnEmptiedMineDiesAndABarracksIsDestroyed) {
  // With 30 gold the plunder takes everything, and a mine with nothing left dies instead of
  // becoming a ruin. Without an attacker nobody receives the gold.
  BuildingLogicObject& mine = PlaceGoldMine(30);
  CaptureBuilding(mine, nullptr, false, 1);
  EXPECT_EQ(mine.record.deposits.gold, 0);
  EXPECT_TRUE(mine.IsDying());
  EXPECT_EQ(GetSideSlot(1).stock.gold, 0);

  BuildingLogicObject& barracks = Place(kBarracks, {20, 20});
  // Kept now, as the lookup by id fails once the building has fallen. The object itself lives on
  // in the fixture, so its state can still be read.
  const ObjectId id = barracks.GetObjectId();
  CaptureBuilding(barracks, nullptr, false, 1);
  EXPECT_TRUE(barracks.IsDying());
  EXPECT_EQ(FindObjectById(id), nullptr);
  ASSERT_EQ(Sent().Sent<ObjectGoneMessage>().size(), 1u);
  EXPECT_EQ(Sent().Sent<ObjectGoneMessage>()[0].id, id);
}

// A hall that falls while it trains or researches turns nothing out afterwards, however long it
// takes to disappear, and its price is lost with it. One that is already dying, as a saved game
// brings it back, does no more.
TEST_F(Buildings, AFallenBuildingStopsItsWorkAtOnceAndRefundsNothing) {
  struct Case {
    FourCc code;
    bool falls;  // Else it is dying already.
  };
  for (const Case& test : {Case{kSoldier, true}, Case{"PTRN"_cc, true}, Case{kSoldier, false},
                           Case{"PTRN"_cc, false}}) {
    SCOPED_TRACE(test.code.Text() + (test.falls ? " falls" : " is dying"));
    PlayOnSecondMachine();  // Where the request for the unit would leave.
    // There is room in the army, so nothing but the fall can hold the unit back.
    SetArmyStrength(0, {.size = 0, .limit = 10});
    BuildingLogicObject& barracks = Place(kBarracks, {20, 20});
    barracks.record.production = {
        .code = test.code, .cost = {.gold = 80}, .endTime = 105'000, .startTime = 95'000};
    barracks.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = test.code});

    if (test.falls) {
      // A fall clears the work and the queue at once, before any update.
      CaptureBuilding(barracks, nullptr, false, 1);
      EXPECT_FALSE(IsBuildingProducing(barracks));
      EXPECT_TRUE(barracks.productionQueue.IsEmpty());
    } else {
      // Sets the state alone, with the work still in place, so here the update has to drop it.
      barracks.SetObjectState(ObjectState::kDying);
    }
    // Both times lie past the end at 105'000, when the work would have been delivered.
    barracks.Update(110'000);
    barracks.Update(120'000);
    EXPECT_TRUE(Sent().Sent<CreateUnitMessage>().empty());
    EXPECT_TRUE(Sent().Sent<GrantResearchMessage>().empty());
    EXPECT_FALSE(IsBuildingProducing(barracks));
    EXPECT_TRUE(barracks.productionQueue.IsEmpty());
    EXPECT_EQ(GetSideSlot(0).stock.gold, 0);
    EXPECT_TRUE(barracks.IsDying());
  }
}

TEST_F(Buildings, ATowerShootsItsTargetAtItsPace) {
  BuildingRecord record;
  record.attack = {.damage = 20, .damageType = DamageType::kPiercing, .range = 6};
  record.attackSpeed = 7;
  BuildingLogicObject& tower = Place(kTower, {10, 10}, 0, record);
  BuildingLogicObject& target = Place(kBarracks, {13, 12}, 1);
  PinTowerTarget(tower, target);

  // At speed 7 the interval is over 500 and at most 1000: the updates at 100'000 and 101'000 shoot
  // and the one between does not.
  tower.Update(100'000);
  tower.Update(100'500);
  tower.Update(101'000);
  const std::vector<AttackStartMessage> shots = Sent().Sent<AttackStartMessage>();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(shots[0].attacker, tower.GetObjectId());
  EXPECT_EQ(shots[0].target, target.GetObjectId());
  EXPECT_EQ(shots[0].targetCell, (Cell{13, 12}));
  EXPECT_EQ(shots[0].damage, 20);
  EXPECT_EQ(shots[0].range, 6);
  EXPECT_GE(shots[0].roll, 1);
  EXPECT_LE(shots[0].roll, 100);

  target.GetDisplayObject().tile = {30, 30};  // Out of range: a chosen target is let go.
  tower.Update(102'000);
  EXPECT_EQ(Sent().Sent<AttackStartMessage>().size(), 2u);
  EXPECT_EQ(GetTowerTarget(tower), nullptr);
}

TEST_F(Buildings, AGarrisonStrengthensTheTower) {
  BuildingRecord record;
  record.attack = {.damage = 20, .range = 6};
  record.attackSpeed = 5;
  record.combat = 12;
  BuildingLogicObject& tower = Place(kTower, {10, 10}, 0, record);
  auto& hero = world.Add<UnitLogicObject>({}, 0);
  hero.record.isHero = true;
  auto& veteran = world.Add<UnitLogicObject>({}, 0);
  // A hero and an elite unit raise the tower's speed, damage and combat; here each adds 2 to the
  // speed and 6 to the combat, and the two together double the damage of 20.
  veteran.statusFlags = ArmyFlags{ArmyFlag::kElite};
  GarrisonUnit(tower, hero);
  GarrisonUnit(tower, veteran);

  UpdateShotInterval(tower);
  EXPECT_EQ(tower.shotInterval, 800);  // Speed 5 + 2 + 2.
  EXPECT_EQ(tower.GetAttackValues(StatKind::kEffective).damage, 40);
  EXPECT_EQ(GetBuildingStatValue(tower, StatKind::kEffective), 12 + 6 + 6);
  EXPECT_EQ(ComputeBuildingStrikeValue(tower, &tower), 99);
  tower.record.combat = 0;
  // Empties the garrison without letting the units out, so the tower counts for itself alone.
  tower.garrison = {};
  EXPECT_EQ(ComputeBuildingStrikeValue(tower, &tower), 10);
}

TEST_F(Buildings, AUnitLeavingTheGarrisonKeepsTheOthersInOrder) {
  BuildingLogicObject& tower = Place(kTower, {10, 10});
  std::vector<UnitLogicObject*> units;
  for (int i = 0; i < 5; ++i) units.push_back(&world.Add<UnitLogicObject>({}, 0));
  for (UnitLogicObject* unit : units) GarrisonUnit(tower, *unit);
  EXPECT_EQ(tower.garrison.count, 4);  // The fifth finds no room.
  EXPECT_FALSE(units[4]->inGarrison);

  // The second of four leaves and the two behind it move up; the unit that found no room is not
  // let in for it.
  UngarrisonUnit(tower, *units[1], {12, 14});
  EXPECT_EQ(GetGarrisonedUnits(tower), (std::vector{units[0], units[2], units[3]}));
  EXPECT_FALSE(units[1]->inGarrison);
}

// Whichever way a unit comes out, it is no longer counted inside, and what it was told to do
// before it went in is over: it keeps no target of an attack that ended long ago.
TEST_F(Buildings, AUnitThatComesOutIsDoneWithTheGarrisonAndItsOldOrders) {
  for (const bool thrownOut : {false, true}) {
    SCOPED_TRACE(thrownOut ? "thrown out of a falling building" : "let out");
    BuildingLogicObject& tower = Place(kTower, {10, 10});
    UnitLogicObject& enemy = world.Add<UnitLogicObject>({30, 30, 1, 1}, 1);
    UnitLogicObject& unit = world.Add<UnitLogicObject>({}, 0);
    // Both the order and the target must be there before it goes in, or the checks below would
    // hold from the start.
    unit.orders.AppendOrder({.kind = OrderKind::kAttack, .targetId = enemy.GetObjectId()});
    unit.currentTarget = &enemy;
    GarrisonUnit(tower, unit);
    ASSERT_TRUE(unit.inGarrison);

    if (thrownOut) {
      // Takes the path of a message, which names the unit and the cell but not the tower.
      HandlePlaceUnitMessage(PlaceUnitMessage{unit.GetObjectId(), {12, 14}});
    } else {
      UngarrisonUnit(tower, unit, {12, 14});
    }
    EXPECT_EQ(unit.currentTarget, nullptr);
    EXPECT_FALSE(unit.inGarrison);
    EXPECT_FALSE(unit.IsObjectStowed());
    EXPECT_TRUE(unit.orders.IsEmpty());
  }
}

TEST_F(Buildings, ASiteGainsHitPointsAsItIsBuilt) {
  BuildingRecord record;
  record.maxHitPoints = 400;
  record.hitPoints = 4;
  BuildingLogicObject& site = Place(kBarracks, {20, 20}, 0, record);
  auto& builder = world.Add<UnitLogicObject>({}, 0);
  // The site has 4 of 400 hit points, 1 percent. At half time the update adds the share between 1
  // and 50 percent, 200 - 4, and ends at 200.
  site.construction = {.active = true, .percent = 1, .start = 90'000, .end = 110'000};
  site.construction.builder = builder.GetObjectId();

  site.Update(100'000);
  EXPECT_EQ(site.construction.percent, 50);
  EXPECT_EQ(site.GetHitPoints(), 4 + 200 - 4);

  site.construction.builder = kNoObject;  // Unattended, it crumbles.
  site.construction.decayTime = 100'000;
  // Two updates 100 milliseconds apart cost one hit point, from 200 to 199, so it does not crumble
  // with every update.
  site.Update(100'000);
  site.Update(100'100);
  EXPECT_EQ(Sent().Sent<HitMessage>().size(), 1u);
  EXPECT_EQ(Sent().Sent<HitMessage>()[0].hitPoints, 199);
}

TEST_F(Buildings, AFallenTowerStandsAgainForTheNeutralSide) {
  BuildingLogicObject& tower = Place(kTemple, {10, 10});
  tower.record.production = {.code = "PTRN"_cc, .cost = {.gold = 30}};
  tower.record.hitPoints = 0;
  CaptureBuilding(tower, nullptr, false, 1);
  EXPECT_EQ(tower.GetObjectOwner(), kNeutralPlayer);
  EXPECT_EQ(tower.record.owner, kNeutralPlayer);
  EXPECT_FALSE(tower.IsDying());
  EXPECT_FALSE(IsBuildingProducing(tower));
  // This ruin lasts 120'000, half as long as a mine's.
  EXPECT_EQ(tower.ruin.end, 100'000 + 120'000);

  tower.Update(219'000);
  EXPECT_EQ(tower.GetHitPoints(), 0);
  tower.Update(220'001);
  EXPECT_EQ(tower.GetHitPoints(), 500);
}

// A tower or mine that falls stops counting for its owner, and counts for whoever takes the ruin.
TEST_F(Buildings, AFallenTowerOrMineCountsForTheSideThatHoldsItNow) {
  // The tallies that MeetsRequirement() reads are global, so they are built anew here and again at
  // the end for the tests that follow.
  BuildRaceDependencies();
  BuildingLogicObject& raider = Place(kBarracks, {30, 10}, 1);
  for (const bool isMine : {false, true}) {
    BuildingLogicObject& fallen = isMine ? PlaceGoldMine(100) : Place(kTemple, {20, 20});
    const FourCc code = fallen.GetObjectCode();
    // The first update counts the building for its owner, which the next check relies on.
    fallen.Update(100'000);
    ASSERT_TRUE(MeetsRequirement(0, code));

    fallen.record.hitPoints = 0;
    AttackBuildingWithUnit(fallen, &raider, 50, false);
    EXPECT_FALSE(MeetsRequirement(0, code)) << code.Text();
    EXPECT_TRUE(MeetsRequirement(kNeutralPlayer, code)) << code.Text();
    fallen.Update(101'000);  // A ruin is not counted twice.
    // The ruin need not stand again first: its count moves from the neutral side to the taker as
    // it is.
    ChangeBuildingOwner(fallen, 1);
    EXPECT_FALSE(MeetsRequirement(kNeutralPlayer, code)) << code.Text();
    EXPECT_TRUE(MeetsRequirement(1, code)) << code.Text();
  }
  BuildRaceDependencies();
}

// Taken before its first update has counted it, it counts once, for the side that holds it.
TEST_F(Buildings, ABuildingTakenBeforeItIsCountedIsCountedOnce) {
  BuildRaceDependencies();
  BuildingLogicObject& temple = Place(kTemple, {20, 20});
  const FourCc code = temple.GetObjectCode();
  // Nothing has been counted for player 0 yet, so there is no count to take away.
  ChangeBuildingOwner(temple, 1);
  temple.Update(100'000);
  EXPECT_TRUE(MeetsRequirement(1, code));
  // Once counted, the change of hands itself moves the count, without another update.
  ChangeBuildingOwner(temple, 0);
  EXPECT_FALSE(MeetsRequirement(1, code));
  EXPECT_TRUE(MeetsRequirement(0, code));
  BuildRaceDependencies();
}

TEST_F(Buildings, ABuildingThatChangesHandsStartsAfresh) {
  BuildingLogicObject& mine = PlaceGoldMine(100);
  mine.garrison.count = 3;
  mine.repeatProduction = true;
  SetBuildingRallyPoint(mine, {14, 14});
  mine.record.production = {.code = kSoldier, .cost = {.gold = 70}};

  ChangeBuildingOwner(mine, 1);
  EXPECT_EQ(mine.GetObjectOwner(), 1);
  EXPECT_EQ(mine.record.owner, 1);
  EXPECT_EQ(TheObjectManager().GetOwnerListHead(1), &mine);
  EXPECT_EQ(mine.garrison.count, 0);
  EXPECT_FALSE(mine.repeatProduction);
  EXPECT_EQ(GetBuildingRallyPoint(mine), std::nullopt);
  EXPECT_EQ(GetSideSlot(1).stock.gold, 70);  // The new owner has what was paid.
  EXPECT_EQ(GetSideSlot(0).stock.gold, 0);
}

// The side that wins a building over counts it once among its buildings, and the side that held
// it once among its losses; a mine, which nobody counts as lost, counts once for its taker too.
TEST_F(Buildings, ABuildingWonOverCountsOnceForEachSide) {
  SetBattleMode(true);
  ResetPlayerStatistics();
  ChangeBuildingOwner(Place(kTemple, {20, 20}), 1);
  ChangeBuildingOwner(PlaceGoldMine(100), 1);
  // The temple and the mine both count for the taker, but the loser is charged with the temple
  // alone.
  EXPECT_EQ(GetSideStatistics(1).buildings.gained, 2);
  EXPECT_EQ(GetSideStatistics(1).conversions, 2);
  EXPECT_EQ(GetSideStatistics(0).buildings.lost, 1);
  SetBattleMode(false);
}

TEST_F(Buildings, ARepairRestoresItsShareAsTimeGoesBy) {
  BuildingLogicObject& barracks = Place(kBarracks, {20, 20});
  StartBuildingRepair(barracks, 0, 100, 10);
  EXPECT_FALSE(barracks.repair.active);  // Nothing to mend.

  barracks.record.hitPoints = 300;
  // 100 hit points over 10 seconds: half the time brings 300 to 350, and the end brings 400 and
  // stops the repair.
  StartBuildingRepair(barracks, 1, 100, 10);
  barracks.Update(105'000);
  EXPECT_EQ(barracks.GetHitPoints(), 350);
  EXPECT_TRUE(barracks.repair.active);
  barracks.Update(110'000);
  EXPECT_EQ(barracks.GetHitPoints(), 400);
  EXPECT_FALSE(barracks.repair.active);
}

TEST_F(Buildings, AKeepConvertsNothingOutOfReach) {
  BuildingLogicObject& keep = Place(kKeep, {30, 30});
  EXPECT_EQ(GetKeepConversionRadius(0), 28);
  // No other object has been placed, so there is nothing to convert and it does not start.
  EXPECT_FALSE(StartKeepConversion(keep));
  // Set by hand, as the start was refused; a blow of 20 without an attacker is enough to break it
  // off.
  keep.conversion = {.running = true, .radius = 28, .end = 250'000, .start = 100'000};
  keep.record.hitPoints = 400;
  AttackBuildingWithUnit(keep, nullptr, 20, false);
  EXPECT_FALSE(keep.conversion.running);
}

class SavedBuildings : public Buildings {
 protected:
  // Closes and opens the file again, so that reading begins at its first byte with what was really
  // written.
  void WriteAndReopen(const BuildingLogicObject& building) {
    ASSERT_TRUE(file.OpenBinaryFile("building.bin", FileMode::kReplace) &&
                building.WriteSaveRecord(file) && file.CloseBinaryFile() &&
                file.OpenBinaryFile("building.bin", FileMode::kRead));
  }

  BinaryFile file;
};

TEST_F(SavedBuildings, TheRecordComesBackWithItsGarrisonAndItsBuilder) {
  BuildingLogicObject& tower = Place(kTower, {10, 10});
  auto& first = world.Add<UnitLogicObject>({}, 0);
  auto& second = world.Add<UnitLogicObject>({}, 0);
  GarrisonUnit(tower, first);
  GarrisonUnit(tower, second);
  SetBuildingRallyPoint(tower, {12, 40});
  // Unusual values, unlike those of a new building, show that a field was read and not just left
  // as it was.
  tower.construction = {.active = true, .percent = 60, .start = 1000, .end = 9000};
  tower.construction.builder = ObjectId{77};
  tower.repair = {.active = true, .mode = 1, .seconds = 20, .amount = 90, .start = 5};
  tower.towerTarget = {.active = true, .owner = 1, .id = ObjectId{2003}, .pinned = true};
  tower.behaviour = {.chosen = true, .profile = 3, .target = ObjectId{12}};
  tower.productionQueue.AppendOrder({.kind = OrderKind::kProduce, .code = kSoldier});
  WriteAndReopen(tower);

  // The header must be read first: ReadBuildingSaveRecord() starts behind it.
  const std::optional<ChunkHeader> header = ReadChunkHeader(file);
  ASSERT_TRUE(header);
  EXPECT_EQ(header->tag, kBuildingSaveTag);
  // The length counts the header's own 8 bytes and the 248 of the record.
  EXPECT_EQ(header->length, 256u);

  // The copy gets an id of its own when placed and takes the saved one when read.
  BuildingLogicObject& copy = Place(kTower, {10, 10});
  ASSERT_TRUE(ReadBuildingSaveRecord(copy, file));
  EXPECT_EQ(copy.GetObjectId(), tower.GetObjectId());
  EXPECT_EQ(copy.garrison.count, 2);  // Both can still leave.
  EXPECT_EQ(copy.garrison.ids, tower.garrison.ids);
  EXPECT_EQ(GetBuildingRallyPoint(copy), (Cell{12, 40}));
  EXPECT_EQ(copy.construction.builder, ObjectId{77});
  EXPECT_EQ(copy.construction.percent, 60);
  EXPECT_EQ(copy.construction.end, 9000);
  EXPECT_EQ(copy.repair.amount, 90);
  EXPECT_EQ(copy.towerTarget.id, ObjectId{2003});
  EXPECT_TRUE(copy.towerTarget.pinned);
  EXPECT_EQ(copy.behaviour.profile, 3);
  EXPECT_EQ(ReadChunkHeader(file).value().tag, OrderQueue::kTag);  // No quest in between.
}

TEST_F(SavedBuildings, TheBuilderTravelsByIdAndAnUnsetRallyPointStaysUnset) {
  BuildingLogicObject& site = Place(kBarracks, {10, 10});
  site.construction.builder = ObjectId{77};
  WriteAndReopen(site);
  std::array<std::uint8_t, 8 + kBuildingSaveRecordSize> bytes{};
  ASSERT_EQ(file.ReadBinaryFile(bytes), bytes.size());
  // Puts four bytes together, lowest first, at an offset counted from the record, past the 8 bytes
  // of the header. Four bytes of 255 come out as -1.
  const auto at = [&](int offset) {
    return bytes[8 + offset] | bytes[9 + offset] << 8 | bytes[10 + offset] << 16 |
           bytes[11 + offset] << 24;
  };
  EXPECT_EQ(at(196), 0);
  EXPECT_EQ(at(224), 77);
  // An unset rally point is written as -1 in both coordinates, so cell 0, 0 remains a place that
  // can be chosen.
  EXPECT_EQ(at(232), -1);
  EXPECT_EQ(at(236), -1);
}

TEST_F(SavedBuildings, AQuestOnOfferTravelsBehindTheRecord) {
  BuildingLogicObject& site = Place(kBarracks, {10, 10});
  site.questSite = {.isSite = true, .onOffer = true, .offerTime = 4000};
  site.quest = std::make_shared<QuestDefinition>();
  site.quest->name = "The lost bell";
  WriteAndReopen(site);
  ASSERT_TRUE(ReadChunkHeader(file));

  BuildingLogicObject& copy = Place(kBarracks, {10, 10});
  ASSERT_TRUE(ReadBuildingSaveRecord(copy, file));
  ASSERT_NE(copy.quest, nullptr);
  // The copy has read a quest of its own and does not share the original's.
  EXPECT_NE(copy.quest, site.quest);
  EXPECT_EQ(copy.quest->name, site.quest->name);
  EXPECT_EQ(copy.questSite.offerTime, 4000);
  // 8 bytes of header, 248 of record and 2054 of quest: reading must stop right there, where the
  // orders begin.
  EXPECT_EQ(file.Position(), 8 + 248 + 2054);
  EXPECT_EQ(ReadChunkHeader(file).value().tag, OrderQueue::kTag);
}

TEST_F(SavedBuildings, AnImpossibleRecordIsRefused) {
  BuildingLogicObject& tower = Place(kTower, {10, 10});
  tower.garrison.count = 3;
  // It lies within the count of 3, so the reader has to look at it.
  tower.garrison.ids[1] = ObjectId{-7};  // No id at all.
  WriteAndReopen(tower);
  ASSERT_TRUE(ReadChunkHeader(file));
  BuildingLogicObject& copy = Place(kTower, {10, 10});
  EXPECT_FALSE(ReadBuildingSaveRecord(copy, file));
}

TEST(BuildingRecord, LiesAtTheAgreedOffsets) {
  BuildingRecord record;
  // Two different bytes, so that the check of the lower one at offset 50 also fixes the byte
  // order.
  record.maxHitPoints = 0x1234;
  record.hitPoints = 0x0567;
  // The work starts at 96 with its code; the cost follows at 104, the percentage at 112 and the
  // end time at 114.
  record.production = {.code = "AXYZ"_cc, .cost = {.gold = 9}, .percent = 33, .endTime = 4};
  record.rallyCell = {7, 8};
  record.productionPaused = true;
  const auto bytes = WriteRecord(record);
  EXPECT_EQ(bytes[50], 0x34);
  EXPECT_EQ(bytes[70], 0x67);
  EXPECT_EQ(bytes[96], 'A');
  EXPECT_EQ(bytes[104], 9);
  EXPECT_EQ(bytes[112], 33);
  EXPECT_EQ(bytes[114], 4);
  EXPECT_EQ(bytes[122], 7);
  EXPECT_EQ(bytes[124], 8);
  EXPECT_EQ(bytes[127], 1);
}

}  // namespace
}  // namespace kv
