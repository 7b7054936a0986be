/*
 * Sends building and garrison messages on a lone machine and checks what they leave in the world.
 * The fixture sets up the grids, the object manager, the session and three building types; a test
 * then creates a building, sends it the message in question and looks at the result through the
 * owner's object list or the building itself. SendGameMessage has done its work by the time it
 * returns here, so checks can follow it directly, whereas RequestCreateBuilding shows nothing
 * until ProcessCreationQueues has run.
 */
#include <gtest/gtest.h>

#include "battle/battle_screen.h"
#include "battle/battle_state.h"
#include "core/game_clock.h"
#include "core/tiles.h"
#include "data/sides/side_resources.h"
#include "net/creation.h"
#include "net/handlers/buildings.h"
#include "net/handlers/garrisons.h"
#include "net/messages/creation.h"
#include "net/send.h"
#include "net/session/net_session.h"
#include "sprites/object_grid.h"
#include "sprites/objects/building_map_object.h"
#include "sprites/sprite_bank.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_types.h"
#include "world/buildings/building.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr FourCc kBarracks = "BBAR"_cc;
constexpr FourCc kShrine = "BSHR"_cc;
constexpr FourCc kGreatShrine = "BSH2"_cc;  // The next level, in the next row.

// One machine plays alone, and so hands out every id itself.
class BuildingMessages : public testing::Test {
 protected:
  BuildingMessages() {
    BattleLineUp lineUp;
    // The tests use owners 0, 1 and 2, the last as the receiver of a transfer, so these three are
    // marked present before the relations table is rebuilt.
    for (PlayerId side = 0; side < 3; ++side) lineUp.sides[side].present = true;
    SetBattleLineUp(lineUp);
    RebuildRelationsTable();
    Component<PathGrid>::Create(Size{kMapSize, kMapSize});
    Component<ObjectManager>::Create();
    Component<ObjectGrid>::Create(kMapSize);
    TheNetSession().InitNetSession();
    types.AddBuilding(MakeBuildingType(kBarracks));
    types.AddBuilding(MakeBuildingType(kShrine));
    types.AddBuilding(MakeBuildingType(kGreatShrine));
    SetBattleInputMode(BattleInputMode::kPlaying);
    SetGameClock(50'000);
    Component<SpriteBank>::Create(1'000'000);
  }
  // Objects go first, while the manager whose lists the loop walks still exists. The components
  // are then destroyed in the reverse of the order in which the constructor created them.
  ~BuildingMessages() override {
    for (PlayerId player = 0; player < kPlayerCount; ++player) {
      // The head is asked for afresh on each pass, so the body has to take the object off the
      // list; otherwise the loop would meet the same head again and never end.
      while (LogicObjectBase* object = TheObjectManager().GetOwnerListHead(player)) {
        // The picture is fetched while the rule half still exists, because there is nothing left
        // to ask for it once that half is released.
        MapObjectBase& picture = object->GetDisplayObject();
        object->RemoveFromOwnerList();
        ReleaseLogicObject(*object);
        ReleaseDisplayObject(picture);
      }
    }
    DestroyDisplayPools();
    Component<SpriteBank>::Destroy();
    Component<ObjectGrid>::Destroy();
    Component<ObjectManager>::Destroy();
    Component<PathGrid>::Destroy();
    SetBattleInputMode(BattleInputMode::kHeld);
    SetBattleLineUp({});
  }

  // The side's buildings, the newest first.
  static std::vector<BuildingLogicObject*> BuildingsOf(PlayerId owner) {
    std::vector<BuildingLogicObject*> found;
    for (LogicObjectBase& object : ObjectsOf(owner)) {
      // Other objects of the same owner, such as units, give null here and are left out. The
      // pointers are borrowed and hold only as long as the objects do.
      if (BuildingLogicObject* building = AsBuilding(&object)) found.push_back(building);
    }
    return found;
  }

  static constexpr int kMapSize = 64;

  // These members are built before the constructor's body runs and outlive the destructor's body,
  // so both can rely on them.
  DisplayBench bench;
  TestMapView view{kMapSize};
  TestTypes types;
};

TEST_F(BuildingMessages, ARequestedBuildingAppearsWithBothHalvesAtTheNextTick) {
  BuildingRecord record{.owner = 1};
  RequestCreateBuilding(kBarracks, TileToWorldPixelCentre({10, 12}), record);
  // The request has only been queued so far.
  EXPECT_TRUE(BuildingsOf(1).empty());

  ProcessCreationQueues();
  const std::vector<BuildingLogicObject*> made = BuildingsOf(1);
  ASSERT_EQ(made.size(), 1u);
  const BuildingLogicObject& barracks = *made[0];
  ASSERT_TRUE(barracks.HasDisplayObject());
  EXPECT_EQ(barracks.GetDisplayObject().code, kBarracks);
  // The two halves must point at each other: the rule half leads to its picture, and the picture
  // leads back to the same rule half.
  EXPECT_EQ(barracks.GetDisplayObject().logic, &barracks);
  EXPECT_EQ(ToIndex(barracks.GetObjectId()) / kObjectIdsPerPlayer, 1);  // The owner's range.
  EXPECT_EQ(FindObjectById(barracks.GetObjectId()), &barracks);

  // A record that arrives again for the same id makes nothing more.
  HandleCreateBuildingRequest({.id = barracks.GetObjectId(), .owner = 1, .code = kBarracks});
  // The queue is run once more so that a second building would show itself, had the repeated
  // record led to one.
  ProcessCreationQueues();
  EXPECT_EQ(BuildingsOf(1).size(), 1u);
}

TEST_F(BuildingMessages, AConjuredBuildingStandsAtOnceWholeAndForItsTime) {
  SendGameMessage(BuildingSpawnMessage{
      .building = kNoObject, .owner = 0, .code = kShrine, .cell = {20, 20}, .lifetime = 9000});
  const std::vector<BuildingLogicObject*> made = BuildingsOf(0);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0]->GetObjectCode(), kShrine);
  // Checked before the comparison, since a building with 0 of 0 hit points would also pass as
  // whole.
  EXPECT_GT(made[0]->record.maxHitPoints, 0);
  EXPECT_EQ(made[0]->record.hitPoints, made[0]->record.maxHitPoints);
  // The clock stands at 50'000 and the lifetime is 9000, which makes 59'000.
  EXPECT_EQ(made[0]->expiryTime, 59'000);
}

TEST_F(BuildingMessages, ARepairIsPaidForEvenWhenThereIsNothingToMend) {
  SendGameMessage(
      BuildingSpawnMessage{.building = kNoObject, .owner = 0, .code = kShrine, .cell = {20, 20}});
  ASSERT_EQ(BuildingsOf(0).size(), 1u);
  BuildingLogicObject& shrine = *BuildingsOf(0)[0];
  AddSideResources(0, {.gold = 100});
  const RepairBuildingMessage repair{.building = shrine.GetObjectId(),
                                     .payer = 0,
                                     .hitPoints = 20,
                                     .seconds = 5,
                                     .cost = {.gold = 30}};

  SendGameMessage(repair);
  // The shrine is whole, yet the price is taken: 100 - 30 = 70. No repair starts.
  EXPECT_EQ(GetSideSlot(0).stock.gold, 70);
  EXPECT_FALSE(shrine.repair.active);

  // With 10 hit points gone the same message has something to mend, so it costs another 30,
  // leaving 40, and this time the repair becomes active.
  shrine.record.hitPoints -= 10;
  SendGameMessage(repair);
  EXPECT_EQ(GetSideSlot(0).stock.gold, 40);
  EXPECT_TRUE(shrine.repair.active);
}

TEST_F(BuildingMessages, ATransferHandsOverOnlyTheBuildingsThatAreKnown) {
  SendGameMessage(
      BuildingSpawnMessage{.building = kNoObject, .owner = 0, .code = kShrine, .cell = {20, 20}});
  ASSERT_EQ(BuildingsOf(0).size(), 1u);
  const ObjectId shrine = BuildingsOf(0)[0]->GetObjectId();
  BuildingTransferMessage transfer{.newOwner = 2};
  // An id that no building here has. It stands before the real one, so the test also shows that an
  // unknown entry does not stop those after it.
  transfer.buildings.Add(ObjectId{1234});
  transfer.buildings.Add(shrine);
  SendGameMessage(transfer);

  EXPECT_TRUE(BuildingsOf(0).empty());
  ASSERT_EQ(BuildingsOf(2).size(), 1u);
  // The building keeps its id when it changes sides, so the id's range tells who held it at first
  // and not who holds it now.
  EXPECT_EQ(BuildingsOf(2)[0]->GetObjectId(), shrine);
  EXPECT_EQ(BuildingsOf(2)[0]->record.owner, 2);
}

TEST_F(BuildingMessages, AUnitGoesIntoAGarrisonOnlyWhenBothAreKnown) {
  SendGameMessage(
      BuildingSpawnMessage{.building = kNoObject, .owner = 1, .code = kShrine, .cell = {20, 20}});
  ASSERT_EQ(BuildingsOf(1).size(), 1u);
  BuildingLogicObject& shrine = *BuildingsOf(1)[0];
  UnitLogicObject soldier;  // A rule half alone is enough to be let in.
  soldier.SetObjectOwner(1);
  soldier.SetObjectId(TheObjectManager().AllocateObjectId(1));
  // The message names the soldier by id alone, so it must be registered before the garrison
  // message can find it.
  TheObjectManager().RegisterObjectId(soldier);

  SendGameMessage(
      GarrisonMessage{.unit = ObjectId{3999}, .owner = 1, .building = shrine.GetObjectId()});
  EXPECT_EQ(shrine.garrison.count, 0);
  SendGameMessage(
      GarrisonMessage{.unit = soldier.GetObjectId(), .owner = 1, .building = shrine.GetObjectId()});
  EXPECT_EQ(shrine.garrison.count, 1);
  EXPECT_EQ(shrine.garrison.ids[0], soldier.GetObjectId());
  EXPECT_TRUE(soldier.inGarrison);
  // The soldier lives on this function's stack, so its id is taken out of the manager before the
  // object goes.
  TheObjectManager().ClearRegisteredObject(soldier.GetObjectId());
}

TEST_F(BuildingMessages, AnUpgradeHappensOnceAndAddsItsHitPoints) {
  SendGameMessage(
      BuildingSpawnMessage{.building = kNoObject, .owner = 0, .code = kShrine, .cell = {20, 20}});
  ASSERT_EQ(BuildingsOf(0).size(), 1u);
  BuildingLogicObject& shrine = *BuildingsOf(0)[0];
  // Copied before the first upgrade, because the shrine is changed in place and the reference
  // shows the new values afterwards.
  const int hitPoints = shrine.record.hitPoints;
  const BuildingUpgradeMessage upgrade{shrine.GetObjectId(), 0, kGreatShrine};
  // The second round sends the same upgrade to a building that already has the new code. The
  // expected values do not move: 100 more hit points rather than 200, and a count of 1.
  for (int i = 0; i < 2; ++i) {
    SendGameMessage(upgrade);
    EXPECT_EQ(shrine.GetObjectCode(), kGreatShrine);
    EXPECT_EQ(shrine.record.hitPoints, hitPoints + 100);
    EXPECT_EQ(shrine.record.upgradeCount, 1);
  }
}

}  // namespace
}  // namespace kv
