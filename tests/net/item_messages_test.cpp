/*
 * Sends item messages through the dispatcher and checks what becomes of the chests, the hero's row
 * and the messages sent in reply. Each fixture starts with one hero of side 1 and an empty row,
 * seen from the host or from the second machine. A test frames a message, names its sender, and
 * reads the result back from the chest data, the path grid and the fake peer. Tests in which a new
 * bag appears also need a display, sprites and the object grid. Hero units and placed items
 * outlive a test, so they are cleared at its end.
 */
#include <gtest/gtest.h>

#include "battle/battle_state.h"
#include "core/files/binary_file.h"
#include "data/object_removal.h"
#include "heroes/hero_rows.h"
#include "net/dispatch.h"
#include "net/framed_messages.h"
#include "net/handlers/items.h"
#include "net/message_routes.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "scenario/chunk.h"
#include "scenario/saved_games/saved_objects.h"
#include "sprites/object_grid.h"
#include "sprites/objects/map_object.h"
#include "support/bare_world.h"
#include "support/fake_peer.h"
#include "support/test_archives.h"
#include "support/test_display.h"
#include "support/test_map_view.h"
#include "support/test_sprites.h"
#include "world/objects/object_manager.h"
#include "world/paths/path_grid.h"

namespace kv {
namespace {

// The sword has no world number yet (-1), so a test can see the host give it one. The ring and the
// cloak are numbered already and must come through a move unchanged.
constexpr ItemSlot kSword{.item = 12, .present = true, .worldNumber = -1};
constexpr ItemSlot kRing{.item = 30, .present = true, .worldNumber = 5};
constexpr ItemSlot kCloak{.item = 31, .present = true, .worldNumber = 6};

// This machine is the host and runs side 0; the hero of side 1 belongs to the second machine.
class ItemMessages : public testing::Test {
 protected:
  // The default makes this machine the host; the client fixture passes the second machine instead,
  // and the local side follows from that: 0 for the host, 1 otherwise.
  explicit ItemMessages(PeerId self = kHostMachine) : network{self} {
    EditBattle().localPlayer = self == kHostMachine ? 0 : 1;
    ResetPlacedItems();
    SetHeroUnit(1, &hero);
    EditPlayerHeroRow(1) = {};
  }
  ~ItemMessages() override {
    ClearHeroUnits();
    ResetPlacedItems();
  }

  // Fills the slots from 0 up and sets the count to match: one item gives slot 0 and a count of 1.
  // The path grid is told as well, because a drop looks for a chest through its cell. The caller
  // must not pass more items than a chest has slots.
  PlacedItemLogicObject& AddChest(Cell cell, std::initializer_list<ItemSlot> items) {
    PlacedItemLogicObject& chest = world.Add<PlacedItemLogicObject>({cell.x, cell.y, 1, 1});
    int slot = 0;
    for (const ItemSlot& item : items) chest.data.slots[static_cast<std::size_t>(slot++)] = item;
    chest.data.count = slot;
    chest.data.cell = cell;
    ThePathGrid().SetDroppedItems(cell, &chest);
    return chest;
  }

  // Unless a test says otherwise, the sender is the second machine, which owns the hero of side 1.
  static void Receive(const auto& message, PeerId from = kSecondMachine) {
    DispatchGameMessage(FrameMessage(message), from);
  }

  BareWorld world;
  // Has to stay below the world, since members are built in the order of their declaration and
  // this one is added to it.
  UnitLogicObject& hero = world.Add<UnitLogicObject>({5, 5, 1, 1}, 1);
  FakeNetwork network;
};

TEST_F(ItemMessages, AnItemTakenFromAChestReachesTheHeroOnce) {
  PlacedItemLogicObject& chest = AddChest({8, 8}, {kSword});
  const ObjectId chestId = chest.GetObjectId();

  // The second machine's hero takes the sword: the slot is emptied and the item put into slot 7.
  Receive(EmptySlotMessage{.fromChest = true, .container = chestId, .slot = 0, .chestCount = 0});
  // Sent without an item number, as a client would send it; the host has to supply one.
  Receive(PutItemMessage{.item = kSword, .slot = 7, .container = hero.GetObjectId()});

  EXPECT_TRUE(chest.data.slots[0].IsEmpty());
  EXPECT_TRUE(chest.data.empty);
  const ItemSlot& held = GetPlayerHeroRow(1).items[7];
  EXPECT_EQ(held.item, kSword.item);
  // The sword went in with -1, so a number of 0 or more can only have been given by the host.
  EXPECT_GE(held.worldNumber, 0);

  // The host numbered it and told everybody, once.
  const auto numbered = network.Peer().Sent<PutItemMessage>();
  ASSERT_EQ(numbered.size(), 1u);
  EXPECT_EQ(numbered[0].itemNumber, held.worldNumber);
  EXPECT_EQ(network.Peer().Sent<EmptySlotMessage>().size(), 1u);

  // No other slot of the hero has it.
  int copies = 0;
  // The comparison adds 1 for each slot that holds the sword, so a second copy anywhere in the row
  // would make 2.
  for (const ItemSlot& slot : GetPlayerHeroRow(1).items) copies += slot.item == kSword.item;
  EXPECT_EQ(copies, 1);
}

class ItemMessagesOnAClient : public ItemMessages {
 protected:
  ItemMessagesOnAClient() : ItemMessages(kSecondMachine) {}
};

TEST_F(ItemMessagesOnAClient, OnlyTheHostsNumberedCopyIsApplied) {
  // The default sender is not the host, so the message must change nothing here and must not be
  // passed on either.
  Receive(PutItemMessage{.item = kSword, .slot = 8, .container = hero.GetObjectId()});
  EXPECT_TRUE(GetPlayerHeroRow(1).items[8].IsEmpty());
  EXPECT_TRUE(network.Peer().sent.empty());

  ItemSlot numbered = kSword;
  // The host's copy carries its number twice, in the item and beside it, and both are 3 here.
  numbered.worldNumber = 3;
  Receive(
      PutItemMessage{.item = numbered, .itemNumber = 3, .slot = 8, .container = hero.GetObjectId()},
      kHostMachine);
  EXPECT_EQ(GetPlayerHeroRow(1).items[8], numbered);
}

TEST_F(ItemMessages, DroppedItemsFillOnlyTheFreeSlotsOfAChestLyingThere) {
  PlacedItemLogicObject& chest = AddChest({9, 9}, {kSword});
  PlayerHeroRow& row = EditPlayerHeroRow(1);
  // Slots 8 and 10 are filled with a gap at 9. The drop skips the gap and keeps the order: the
  // ring goes to chest slot 1 and the cloak to slot 2, after the sword in slot 0, which makes a
  // count of 3.
  row.items[8] = kRing;
  row.items[10] = kCloak;

  Receive(DropItemsMessage{.player = 1, .cell = {9, 9}}, kHostMachine);

  EXPECT_EQ(chest.data.slots[0], kSword);
  EXPECT_EQ(chest.data.slots[1], kRing);
  EXPECT_EQ(chest.data.slots[2], kCloak);
  EXPECT_EQ(chest.data.count, 3);
  EXPECT_FALSE(chest.data.empty);
  // The carried slots begin at 7; all of them must be empty after the drop, the ones that held
  // nothing included.
  for (int slot = 7; slot < kHeroItemSlots; ++slot) {
    EXPECT_TRUE(GetPlayerHeroRow(1).items[static_cast<std::size_t>(slot)].IsEmpty()) << slot;
  }
  // Two items moved, but one message tells the others to clear the carried slots.
  EXPECT_EQ(network.Peer().Sent<ClearCarriedSlotsMessage>().size(), 1u);
}

// The hero of side 1 drops the ring where nothing lies: the host makes a bag for it.
PlacedItemLogicObject& DropRingIntoNewBag(Cell cell) {
  EditPlayerHeroRow(1).items[8] = kRing;
  DispatchGameMessage(FrameMessage(DropItemsMessage{.player = 1, .cell = cell}), kHostMachine);
  PlacedItemLogicObject* bag = ThePathGrid().GetPathCell(cell).droppedItems;
  // GoogleTest's fatal assertions work only in functions that return void, so a missing bag is
  // reported by throwing, which still fails the test.
  if (bag == nullptr) throw std::runtime_error("no bag was made");
  return *bag;
}

// A new bag needs a picture, and so a display, a sprite bank and the grid of the shown objects.
class ItemMessagesWithBags : public ItemMessages {
 protected:
  // The grid is made once the members below are there and is destroyed before them. Both tests
  // that use this fixture take their bag away in the test body, while the grid still stands.
  ItemMessagesWithBags() { Component<ObjectGrid>::Create(64); }
  ~ItemMessagesWithBags() override { Component<ObjectGrid>::Destroy(); }

  TestArchives archives;
  // The base fixture is built first, so the world's home is there to be passed on.
  TestDisplay display{world.Home()};
  TestMapView view{64};
  TestSprites sprites{{}};
};

TEST_F(ItemMessagesWithBags, ItemsDroppedWhereNoBagLiesArriveInANewBagThatIsKnownByItsId) {
  PlacedItemLogicObject& bag = DropRingIntoNewBag({20, 20});
  const ObjectId id = bag.GetObjectId();
  EXPECT_EQ(FindObjectById(id), &bag);
  EXPECT_EQ(bag.data.slots[0], kRing);
  EXPECT_EQ(bag.data.count, 1);
  EXPECT_TRUE(GetPlayerHeroRow(1).items[8].IsEmpty());
  const auto created = network.Peer().Sent<CreateChestMessage>();
  ASSERT_EQ(created.size(), 1u);
  // The other machines hear of the bag under the same id, without which their later messages could
  // not name it.
  EXPECT_EQ(created[0].chest, id);

  // Later messages about the bag find it too.
  Receive(PutItemMessage{.item = kCloak,
                         .itemNumber = kCloak.worldNumber,
                         .slot = 1,
                         .container = id,
                         .intoChest = true,
                         .chestCount = 2},
          kHostMachine);
  EXPECT_EQ(bag.data.slots[1], kCloak);
  EXPECT_EQ(bag.data.count, 2);

  // Emptied and taken away, it leaves its id used but with no object.
  for (int slot = 0; slot < 2; ++slot) {
    // The count is what remains after each slot: 1 after slot 0, then 0 after slot 1, and the 0
    // marks the bag as empty.
    Receive(
        EmptySlotMessage{.fromChest = true, .container = id, .slot = slot, .chestCount = 1 - slot});
  }
  EXPECT_TRUE(bag.data.empty);
  RemoveObjectAndMapObject(&bag);
  EXPECT_EQ(FindObjectById(id), nullptr);
  // Being used and having an object are separate questions: the id no longer finds anything, yet
  // it still counts as taken.
  EXPECT_TRUE(TheObjectManager().IsObjectIdUsed(id));
  EXPECT_EQ(ThePathGrid().GetPathCell({20, 20}).droppedItems, nullptr);
}

TEST_F(ItemMessagesWithBags, ASavedBagIsKnownByItsIdAgainOnceLoaded) {
  PlacedItemLogicObject& bag = DropRingIntoNewBag({21, 22});
  // Copied before the bag is removed, as the loaded one is looked up by it. The cell has different
  // numbers for x and y, so a swap of the two in the record would show.
  const ObjectId id = bag.GetObjectId();
  BinaryFile file;
  ASSERT_TRUE(file.OpenBinaryFile("bag.sav", FileMode::kReplace));
  ASSERT_TRUE(bag.GetDisplayObject().WriteSaveRecord(file));
  // Loading needs a header to stop at. It reads saved objects until it meets this tag and leaves
  // it in the current header, which is checked below.
  ASSERT_TRUE(WriteChunkHeader(file, "ENDS"_cc, 0));
  ASSERT_TRUE(file.CloseBinaryFile());
  // With the first bag gone, whatever the id finds later can only have come from the file.
  RemoveObjectAndMapObject(&bag);

  ASSERT_TRUE(file.OpenBinaryFile("bag.sav", FileMode::kRead));
  std::optional<ChunkHeader> current = ReadChunkHeader(file);
  ASSERT_TRUE(current);
  ASSERT_TRUE(RestoreSavedObjects(file, *current));
  EXPECT_EQ(current->tag, "ENDS"_cc);
  // Restoring and registering are two steps; the lookups by id and by cell are made after both.
  RegisterRestoredObjects();

  auto* loaded = ObjectAs<PlacedItemLogicObject>(FindObjectById(id));
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->data.slots[0], kRing);
  EXPECT_EQ(ThePathGrid().GetPathCell({21, 22}).droppedItems, loaded);
  // A message that names the id must reach the loaded bag just as it would have reached the first
  // one.
  Receive(EmptySlotMessage{.fromChest = true, .container = id, .slot = 0, .chestCount = 0});
  EXPECT_TRUE(loaded->data.empty);
  RemoveObjectAndMapObject(loaded);
}

TEST_F(ItemMessages, MalformedPayloadsAreDropped) {
  struct Case {
    const char* what;
    // Once framed, messages of different types fit into one table.
    Bytes message;
  };

  const Case cases[] = {
      {"a chest slot 4",
       FramedBytes(
           PutItemMessage{.item = kSword, .slot = 4, .container = ObjectId{7}, .intoChest = true})},
      {"a hero slot 11",
       FramedBytes(PutItemMessage{.item = kSword, .slot = 11, .container = ObjectId{7}})},
      {"an emptied slot -1", FramedBytes(EmptySlotMessage{.container = ObjectId{7}, .slot = -1})},
      {"a count of 5", FramedBytes(ChestCountMessage{.chest = ObjectId{7}, .count = 5})},
      {"a chest id of 14000", FramedBytes(ChestInUseMessage{.chest = ObjectId{14000}})},
      {"a drop for player 7", FramedBytes(DropItemsMessage{.player = 7, .cell = {1, 1}})},
      {"a drop off the map", FramedBytes(DropItemsMessage{.player = 1, .cell = {-3, 1}})},
      {"carried slots of player 9", FramedBytes(ClearCarriedSlotsMessage{.player = 9})},
  };
  for (const Case& test : cases) {
    // The route is run directly because it returns its outcome, which tells a value out of range
    // from other reasons to drop a message. The sender is the host throughout, so the payload
    // alone decides.
    EXPECT_EQ(RunMessageRoute(test.message, kHostMachine), MessageRoute::Outcome::kOutOfRange)
        << test.what;
  }
}

}  // namespace
}  // namespace kv
