/*
 * Covers the registry of object ids and what hangs on it: the lists per owner, the selection, the
 * timed logic passes, the cleanup after a removal, and the saving of ids and order queues. An id
 * goes from live to removed to unused, and can outlast its object. Saved data holds ids, not
 * pointers, so loaded orders must be resolved against the registry before their targets can be
 * used.
 */
#include <gtest/gtest.h>

#include "core/component.h"
#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "support/bare_world.h"
#include "world/objects/object_pool.h"

namespace kv {
namespace {

class Probe : public LogicObjectBase {
 public:
  Probe() : LogicObjectBase(ObjectKind::kScenery) {}
  // Removes its victim in the middle of a logic pass, while the manager is still going through the
  // owner's objects.
  void Update(int now) override {
    updates.push_back(now);
    if (victim) victim->OnRemoved();
  }

  std::vector<int> updates;
  LogicObjectBase* victim = nullptr;
};

template <class Range>
std::vector<LogicObjectBase*> Listed(const Range& range) {
  std::vector<LogicObjectBase*> objects;
  for (LogicObjectBase& object : range) objects.push_back(&object);
  return objects;
}

using Objects = std::vector<LogicObjectBase*>;

class World : public testing::Test {
 protected:
  // Writes a file and opens it again past its first chunk's header.
  void WriteAndReopen(auto write, std::uint32_t length) {
    // Each step runs only if the one before it worked. Once the header is read, the file stands at
    // the chunk's contents, where the readers under test begin.
    ASSERT_TRUE(file.OpenBinaryFile("state.bin", FileMode::kReplace) && write() &&
                file.CloseBinaryFile() && file.OpenBinaryFile("state.bin", FileMode::kRead));
    EXPECT_EQ(ReadChunkHeader(file).value().length, length);
  }

  BareWorld world;
  ObjectManager& manager = TheObjectManager();
  BinaryFile file;
};

TEST(ObjectPool, ReusesTheLowestPlaceWithAFreshObject) {
  ObjectPool<std::vector<int>> pool(3);
  const std::array taken{pool.Take(), pool.Take(), pool.Take()};
  EXPECT_EQ(pool.Take(), nullptr);

  taken[0]->push_back(5);
  // Place 0 is given back twice but freed once, so one of three stays taken. Its old value remains
  // until Take hands the place out again, emptied.
  for (const int place : {2, 0, 0}) pool.GiveBack(*taken[place]);
  EXPECT_EQ(pool.Count(), 1);
  EXPECT_EQ(taken[0]->size(), 1u);
  EXPECT_EQ(pool.Take(), taken[0]);
  EXPECT_TRUE(taken[0]->empty());
  EXPECT_EQ(pool.Take(), taken[2]);
}

TEST(LogicObject, SpellsLastByTheirClassAndStep) {
  const Probe caster;
  EXPECT_EQ(caster.GetSpellDuration(3, 0), 600'000);
  EXPECT_EQ(caster.GetSpellDuration(1, 2), 15'000);
  EXPECT_EQ(caster.GetSpellDuration(9, 1), 0);
}

TEST_F(World, EachPlayerHasTwoThousandIds) {
  EXPECT_EQ(manager.AllocateObjectId(3), ObjectId{6000});
  for (int i = 1; i < kObjectIdsPerPlayer; ++i) ASSERT_NE(manager.AllocateObjectId(3), kNoObject);
  EXPECT_EQ(manager.AllocateObjectId(3), kNoObject);

  manager.MarkIdRemoved(ObjectId{2056}, 1);
  manager.MarkIdRemoved(ObjectId{7995}, 1);
  // After recomputing, ids go on 10 past the highest used one: 2056 gives 2066. Player 3's range
  // ends at 7999, and 7995 alone would already lead to 8005, so nothing is left.
  manager.RecomputeNextObjectIds();
  EXPECT_EQ(manager.AllocateObjectId(1), ObjectId{2066});
  EXPECT_EQ(manager.AllocateObjectId(3), kNoObject);
}

TEST_F(World, AnIdIsLiveThenGoneThenUnused) {
  auto& probe = world.Add<Probe>();
  const ObjectId id = probe.GetObjectId();
  EXPECT_EQ(FindObjectById(id), &probe);
  EXPECT_EQ(FindUnitById(id), nullptr);

  manager.MarkIdRemoved(id, 90'500);
  // The removal time stays hidden while an object is still registered under the id, and shows once
  // ClearRegisteredObject has run.
  EXPECT_EQ(manager.GetIdRemovalTime(id), kNotRemoved);
  manager.ClearRegisteredObject(id);
  EXPECT_EQ(manager.GetIdRemovalTime(id), 90'500);
  manager.FreeRegistryEntry(id);
  EXPECT_FALSE(manager.IsObjectIdUsed(id));

  for (const ObjectId impossible : {ObjectId{-5}, ObjectId{kObjectIdCount}}) {
    manager.MarkIdRemoved(impossible, 7);
    EXPECT_EQ(FindObjectById(impossible), nullptr);
    // Ids out of range ignore the mark and report 1, not the 7 passed in.
    EXPECT_EQ(manager.GetIdRemovalTime(impossible), 1);
  }
}

TEST_F(World, ListsFollowOwnersAndRemovals) {
  auto& first = world.Add<Probe>({}, 0);
  auto& unit = world.Add<UnitLogicObject>({}, 0);
  auto& last = world.Add<Probe>({}, 0);
  // The probe is already in the list; adding it again must not list it twice.
  first.AddToOwnerList();
  for (LogicObjectBase& object : ObjectsOf(0)) manager.AddToSelection(object);
  EXPECT_EQ(Listed(ObjectsOf(0)), (Objects{&first, &unit, &last}));
  EXPECT_EQ(Listed(SelectedUnits()), Objects{&unit});

  first.SetObjectOwner(1);
  last.OnRemoved();
  // Coming back puts first at the end of its old owner's list. The selection ignores changes of
  // owner and runs newest first: last, unit, first, less the removed last.
  first.SetObjectOwner(0);
  EXPECT_EQ(Listed(ObjectsOf(0)), (Objects{&unit, &first}));
  EXPECT_EQ(Listed(ObjectsOf(1)), Objects{});
  EXPECT_EQ(Listed(SelectedObjects()), (Objects{&unit, &first}));
  EXPECT_EQ(last.GetObjectOwner(), kNeutralPlayer);
}

TEST_F(World, PassesAreSpreadOverTheSecondAndSurviveRemovals) {
  auto& early = world.Add<Probe>({}, 1);
  auto& killer = world.Add<Probe>({}, 5);
  auto& victim = world.Add<Probe>({}, 5);
  auto& late = world.Add<Probe>({}, 5);
  killer.victim = &victim;

  manager.ScheduleLogicTimes(10'000);
  for (int now = 10'000; now <= 12'000; ++now) manager.UpdatePlayerLogic(now);
  // Passes come once a second at an offset that fits (owner + 1) * 1000 / 7, rounded down: 2000 /
  // 7 gives 285 for player 1, and 6000 / 7 gives 857 for player 5.
  EXPECT_EQ(early.updates, (std::vector{10'285, 11'285}));
  EXPECT_EQ(late.updates, (std::vector{10'857, 11'857}));
  // The killer was added before the victim, so the victim is gone before its turn, while late,
  // added after it, still gets both passes.
  EXPECT_TRUE(victim.updates.empty());
}

TEST_F(World, ARemovedUnitIsForgottenButForItsId) {
  auto& gone = world.Add<UnitLogicObject>({}, 0);
  const ObjectId id = gone.GetObjectId();
  gone.inGarrison = true;
  auto& tower = world.Add<BuildingLogicObject>({}, 0);
  tower.garrison = {3, {ObjectId{70}, id, ObjectId{71}, kNoObject}};
  auto& hunter = world.Add<UnitLogicObject>({}, 1);
  hunter.orders.AppendOrder({.kind = OrderKind::kAttack, .targetId = id, .target = &gone});
  hunter.currentTarget = hunter.currentStep.target = hunter.pendingHit.target = &gone;

  manager.ForgetObjectEverywhere(gone);
  EXPECT_EQ(FindObjectById(id), nullptr);
  // The order keeps its target's id but loses the pointer; Objects(4) is four null pointers. In
  // the garrison the later id moves down to close the gap.
  EXPECT_EQ(hunter.orders.GetOrderQueueHead()->targetId, id);
  EXPECT_EQ((Objects{hunter.orders.GetOrderQueueHead()->target, hunter.currentTarget,
                     hunter.currentStep.target, hunter.pendingHit.target}),
            Objects(4));
  EXPECT_EQ(tower.garrison.count, 2);
  EXPECT_EQ(tower.garrison.ids[1], ObjectId{71});
}

TEST_F(World, TheRegistryIsSavedWithoutItsObjects) {
  const ObjectId live = world.Add<Probe>({}, 1).GetObjectId();
  manager.MarkIdRemoved(ObjectId{12}, 500);
  WriteAndReopen([&] { return manager.WriteObjectManagerSaveChunk(file); }, 280'852);

  ObjectManager& loaded = Component<ObjectManager>::Create();
  ASSERT_TRUE(loaded.ReadObjectManagerSaveChunk(file));
  EXPECT_TRUE(loaded.IsObjectIdUsed(live));
  EXPECT_EQ(loaded.FindObjectById(live), nullptr);
  EXPECT_EQ(loaded.GetIdRemovalTime(ObjectId{12}), 500);
  // The counter was saved as it stood. Recomputing it would have skipped 10 ahead instead of going
  // on with the next id.
  EXPECT_EQ(loaded.AllocateObjectId(1), ObjectId{2001});
  EXPECT_FALSE(loaded.ReadObjectManagerSaveChunk(file));
}

TEST_F(World, OrdersAreLoadedInTheirOrderAndFindTheirTargets) {
  auto& enemy = world.Add<Probe>();
  OrderQueue saved;
  saved.AppendOrder({.kind = OrderKind::kCast, .value = 57});
  saved.AppendOrder({.kind = OrderKind::kAttack, .targetId = enemy.GetObjectId(), .speed = 7});
  saved.AppendOrder({.kind = OrderKind::kConstruct, .cell = {4, 9}, .code = "BKH0"_cc});
  // Rotating moves the cast from head to tail, so the queue is saved as attack, construct, cast.
  saved.RotateOrderQueue();
  WriteAndReopen([&] { return saved.SaveOrderQueue(file); }, ChunkHeader::kStoredSize);

  OrderQueue queue;
  ASSERT_TRUE(queue.LoadOrderQueue(file));
  queue.ResolveOrderTargets();
  const std::vector<UnitOrder> orders(queue.begin(), queue.end());
  ASSERT_EQ(orders.size(), 3u);
  EXPECT_EQ(std::pair(orders[0].target, orders[0].speed),
            (std::pair<LogicObjectBase*, int>(&enemy, 7)));
  EXPECT_EQ(std::pair(orders[1].code, orders[1].cell), std::pair("BKH0"_cc, Cell{4, 9}));
  EXPECT_EQ(orders[2].value, 57);
}

TEST_F(World, AnOrderOfAnUnknownKindIsNotLoaded) {
  OrderQueue queue;
  queue.AppendOrder({.kind = OrderKind{20}});
  // Saving does not refuse the unknown kind; loading does.
  WriteAndReopen([&] { return queue.SaveOrderQueue(file); }, ChunkHeader::kStoredSize);
  EXPECT_FALSE(queue.LoadOrderQueue(file));
}

}  // namespace
}  // namespace kv
