/*
 * Tests the table that remembers which buildings belong to a converting leader's group.
 * AddGroupOrder records the group and sets conversionMark on its members. The mark is cleared
 * again by EndGroupOrder, which names one leader by id and owner, or by ExpireGroupOrders, which
 * ends groups whose leader has stopped or gone. The table is global and holds ids rather than
 * pointers, so it can be written to a file and read back.
 */
#include "world/orders/group_orders.h"

#include <gtest/gtest.h>

#include "core/files/binary_file.h"
#include "scenario/chunk.h"
#include "support/bare_world.h"

namespace kv {
namespace {

class GroupOrders : public testing::Test {
 protected:
  // The table outlives any one fixture, so it is emptied on both sides of a test. The destructor's
  // body runs before world is destroyed.
  GroupOrders() { ClearGroupOrders(); }
  ~GroupOrders() override { ClearGroupOrders(); }

  BuildingLogicObject& Building() { return world.Add<BuildingLogicObject>({}, 1); }
  UnitLogicObject& Leader() {
    auto& leader = world.Add<UnitLogicObject>({}, 0);
    leader.conversion.running = true;
    return leader;
  }

  BareWorld world;
};

TEST_F(GroupOrders, MembersStayMarkedUntilTheirLeaderStops) {
  auto& leader = Leader();
  BuildingLogicObject* members[] = {&Building(), &Building()};
  AddGroupOrder(leader, members, 6);
  EXPECT_TRUE(members[0]->conversionMark);
  EXPECT_TRUE(members[1]->conversionMark);

  ExpireGroupOrders();
  EXPECT_TRUE(members[0]->conversionMark);
  leader.conversion.running = false;
  ExpireGroupOrders();
  EXPECT_FALSE(members[0]->conversionMark);
  EXPECT_FALSE(members[1]->conversionMark);
}

TEST_F(GroupOrders, EndingByLeaderClearsOnlyThatLeadersMarks) {
  auto& first = Leader();
  auto& second = Leader();
  BuildingLogicObject* ours[] = {&Building()};
  BuildingLogicObject* theirs[] = {&Building()};
  AddGroupOrder(first, ours, 4);
  AddGroupOrder(second, theirs, 4);
  EndGroupOrder(first.GetObjectId(), 1);  // The right id of the wrong owner.
  EXPECT_TRUE(ours[0]->conversionMark);
  EndGroupOrder(first.GetObjectId(), 0);
  EXPECT_FALSE(ours[0]->conversionMark);
  EXPECT_TRUE(theirs[0]->conversionMark);
}

TEST_F(GroupOrders, AFullTableDropsTheEleventhGroupAndMarksNothing) {
  for (int i = 0; i < 10; ++i) {
    BuildingLogicObject* members[] = {&Building()};
    AddGroupOrder(Leader(), members, 4);
  }
  BuildingLogicObject* late[] = {&Building()};
  // The ten earlier leaders are all still running, so no group has ended to make room.
  AddGroupOrder(Leader(), late, 4);
  EXPECT_FALSE(late[0]->conversionMark);
}

TEST_F(GroupOrders, AGroupHoldsAtMostEightMembers) {
  auto& leader = Leader();
  std::vector<BuildingLogicObject*> members;
  for (int i = 0; i < 10; ++i) members.push_back(&Building());
  AddGroupOrder(leader, members, 4);
  EXPECT_TRUE(members[7]->conversionMark);
  EXPECT_FALSE(members[8]->conversionMark);
  leader.conversion.running = false;
  ExpireGroupOrders();
  // The eighth mark goes too, which shows that the member was recorded in the group and not merely
  // marked.
  EXPECT_FALSE(members[7]->conversionMark);
}

TEST_F(GroupOrders, AGoneLeaderEndsItsGroup) {
  auto& leader = Leader();
  BuildingLogicObject* members[] = {&Building()};
  AddGroupOrder(leader, members, 4);
  // Only the registry entry goes. The leader object still says it is running, so the group has to
  // end because the id no longer finds anything.
  TheObjectManager().ClearRegisteredObject(leader.GetObjectId());
  ExpireGroupOrders();
  EXPECT_FALSE(members[0]->conversionMark);
}

using SavedGroupOrders = GroupOrders;

TEST_F(SavedGroupOrders, TheTableComesBackAndIsOptional) {
  auto& leader = Leader();
  BuildingLogicObject* members[] = {&Building()};
  AddGroupOrder(leader, members, 4);
  {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile("with.sav", FileMode::kReplace));
    ASSERT_TRUE(WriteGroupOrders(file));
    ASSERT_TRUE(WriteChunkHeader(file, "SGND"_cc, 0));
    ASSERT_TRUE(file.CloseBinaryFile());
  }
  {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile("without.sav", FileMode::kReplace));
    // With no group chunk, this header comes first. ReadGroupOrders must succeed and leave it
    // unread, or the last ReadChunkHeader of the test would miss it.
    ASSERT_TRUE(WriteChunkHeader(file, "SGND"_cc, 0));
    ASSERT_TRUE(file.CloseBinaryFile());
  }
  ClearGroupOrders();
  members[0]->conversionMark = false;

  BinaryFile with;
  ASSERT_TRUE(with.OpenBinaryFile("with.sav", FileMode::kRead));
  ASSERT_TRUE(ReadGroupOrders(with));
  EXPECT_EQ(ReadChunkHeader(with)->tag, "SGND"_cc);
  // The mark is set by hand so that ending the group has something to clear; it is cleared only if
  // both the leader and this member came back from the file.
  members[0]->conversionMark = true;
  EndGroupOrder(leader.GetObjectId(), 0);
  EXPECT_FALSE(members[0]->conversionMark) << "the group was read back";

  BinaryFile without;
  ASSERT_TRUE(without.OpenBinaryFile("without.sav", FileMode::kRead));
  ASSERT_TRUE(ReadGroupOrders(without));
  EXPECT_EQ(ReadChunkHeader(without)->tag, "SGND"_cc);
}

TEST_F(SavedGroupOrders, ABadEntryIsRefused) {
  GroupOrderTable table{};
  table[3] = {.used = true, .memberCount = 1, .leaderId = ObjectId{5}, .leaderOwner = 0};
  table[3].memberIds[0] = ObjectId{kObjectIdCount};  // No registry holds it.
  {
    BinaryFile file;
    ASSERT_TRUE(file.OpenBinaryFile("bad.sav", FileMode::kReplace));
    // The table is written straight to the chunk because AddGroupOrder takes objects and so could
    // not record such an id.
    ASSERT_TRUE(WriteChunk(file, "SGCL"_cc, table));
    ASSERT_TRUE(file.CloseBinaryFile());
  }
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("bad.sav", FileMode::kRead));
  EXPECT_FALSE(ReadGroupOrders(file));
}

}  // namespace
}  // namespace kv
