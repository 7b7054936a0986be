// Messages that move items between heroes and the chests that lie on the map.
#pragma once

#include "data/items/item_slot.h"
#include "net/messages/wire_fields.h"

namespace kv {

// Also makes a treasure: a heap of one resource that the first hero to pass picks up.
struct CreateChestMessage {
  static constexpr MessageId kId = MessageId::kCreateChest;
  static constexpr std::size_t kStoredSize = 32;

  Cell cell;
  ObjectId chest = kNoObject;  // None: the host assigns it.
  bool hostHasIt = false;
  int requestNumber = 0;  // Lets the requester fill the chest once it exists.
  PlayerId requester = 0;

  bool isTreasure = false;  // Otherwise it starts empty, and the rest is not read.
  int treasureKind = 0;
  int treasureItem = 0;
  int action = 0;
  int row = 0;
  int frame = 0;

  bool IsValid() const { return IsNewObjectId(chest) && IsMapCell(cell); }
  constexpr void Fields(auto& io) {
    using namespace wire;
    io(XY<std::int32_t>(cell), chest, hostHasIt, Padding<1>(), Short(requestNumber),
       Short(requester));
    io(Padding<1>(), At<19>(), isTreasure, Short(treasureKind), Padding<2>(), Short(treasureItem));
    io(Short(action), Short(row), Short(frame));
  }
};
static_assert(HasStoredSize<CreateChestMessage>());

struct PutItemMessage {
  static constexpr MessageId kId = MessageId::kPutItem;
  static constexpr std::size_t kStoredSize = 36;

  static constexpr int kUnnumbered = -1;

  ItemSlot item;
  int itemNumber = kUnnumbered;  // The host numbers the item and sends the message on.
  int slot = 0;
  ObjectId container = kNoObject;
  bool intoChest = false;  // Otherwise the container is a hero.
  bool keepNumber = false;
  int chestCount = 0;  // Of items, afterwards.
  PlayerId heroRow = 0;
  bool writeHeroRow = false;  // Reaches a hero whose unit does not exist yet.

  bool IsValid() const;

  constexpr void Fields(auto& io) {
    using namespace wire;
    io(item, Short(itemNumber), Short(slot), container, intoChest, keepNumber, Short(chestCount));
    io(Padding<5>(), At<33>(), Short(heroRow), writeHeroRow);
  }
};
static_assert(HasStoredSize<PutItemMessage>());

struct EmptySlotMessage {
  static constexpr MessageId kId = MessageId::kEmptySlot;
  static constexpr std::size_t kStoredSize = 11;

  static constexpr int kUnconfirmed = -1;
  static constexpr int kConfirmed = 1000;

  bool fromChest = false;  // Otherwise the container is a hero.
  ObjectId container = kNoObject;
  int slot = 0;
  int confirmation = kUnconfirmed;  // The host confirms it and sends the message on.
  int chestCount = 0;               // Of items, afterwards.

  bool IsValid() const;

  constexpr void Fields(auto& io) {
    using namespace wire;
    io(fromChest, container, Short(slot), Short(confirmation), Short(chestCount));
  }
};
static_assert(HasStoredSize<EmptySlotMessage>());

struct ChestEmptyMessage {
  static constexpr MessageId kId = MessageId::kChestEmpty;
  static constexpr std::size_t kStoredSize = 7;

  bool empty = true;
  ObjectId chest = kNoObject;

  bool IsValid() const { return IsRegistryId(chest); }
  constexpr void Fields(auto& io) { io(empty, chest, std::int16_t{-1}); }
};
static_assert(HasStoredSize<ChestEmptyMessage>());

// A hero's inventory has the chest open, or has let it go.
struct ChestInUseMessage {
  static constexpr MessageId kId = MessageId::kChestInUse;
  static constexpr std::size_t kStoredSize = 5;

  bool inUse = false;
  ObjectId chest = kNoObject;

  bool IsValid() const { return IsRegistryId(chest); }
  constexpr void Fields(auto& io) { io(inUse, chest); }
};
static_assert(HasStoredSize<ChestInUseMessage>());

struct ChestCountMessage {
  static constexpr MessageId kId = MessageId::kChestCount;
  static constexpr std::size_t kStoredSize = 6;

  ObjectId chest = kNoObject;
  int count = 0;

  bool IsValid() const;

  constexpr void Fields(auto& io) { io(chest, wire::Short(count)); }
};
static_assert(HasStoredSize<ChestCountMessage>());

// The host puts what a fallen hero carried into a chest.
struct DropItemsMessage {
  static constexpr MessageId kId = MessageId::kDropItems;
  static constexpr std::size_t kStoredSize = 10;

  PlayerId player = kNoPlayer;  // None: one random item instead.
  Cell cell;

  bool IsValid() const { return (player == kNoPlayer || IsPlayer(player)) && IsMapCell(cell); }
  constexpr void Fields(auto& io) { io(wire::Short(player), wire::XY<std::int32_t>(cell)); }
};
static_assert(HasStoredSize<DropItemsMessage>());

struct ClearCarriedSlotsMessage {
  static constexpr MessageId kId = MessageId::kClearCarriedSlots;
  static constexpr std::size_t kStoredSize = 2;

  PlayerId player = 0;

  bool IsValid() const { return IsPlayer(player); }
  constexpr void Fields(auto& io) { io(wire::Short(player)); }
};
static_assert(HasStoredSize<ClearCarriedSlotsMessage>());

}  // namespace kv
