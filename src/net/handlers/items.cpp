// Chests on the map and the items that pass between them and the heroes. The host numbers every
// item and every chest; a message about a chest that this machine has not made yet waits for it.

#include "net/handlers/items.h"

#include <algorithm>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "battle/battle_state.h"
#include "battle/battle_world.h"
#include "battleview/map_view.h"
#include "data/items/item_table.h"
#include "heroes/current_hero.h"
#include "heroes/hero_rows.h"
#include "net/authority.h"
#include "net/object_sync.h"
#include "net/send.h"
#include "panels/hero_items.h"
#include "sprites/object_grid.h"
#include "sprites/objects/placed_item_map_object.h"
#include "sprites/sprite_bank.h"
#include "world/objects/display_pools.h"
#include "world/objects/object_manager.h"
#include "world/objects/object_pools.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/units/unit.h"

namespace kv {
namespace {

// Creates chests and moves items in two rounds: a message that lacks its chest id, item number or
// confirmation is completed by the host and sent again, and only the completed message makes the
// change. Two lists hold what came too early: creations until the world is complete, and
// operations until CreateChest has placed their chest. Drops are worked out by the host alone,
// which numbers the items, fills a chest already lying there and then makes a new one for the
// rest. ResetPlacedItems starts both counters at zero again and empties both lists.
constexpr int kChestLimit = 50;
constexpr FourCc kChestCode = "IMAP"_cc;
constexpr int kChestRow = 4;
constexpr int kFullFrame = 0;
constexpr int kEmptyFrame = 1;
// Worn items fill the slots before this one. Carried items run from here up to kHeroItemSlots, and
// only these are dropped and cleared.
constexpr int kFirstCarriedSlot = kWornItemSlots;
// Numbers below this belong to the battle's own items; a slot that gives one up forgets it.
constexpr int kBattleItemNumbers = 128;

using ChestOperation = std::variant<PutItemMessage, EmptySlotMessage, ChestEmptyMessage,
                                    ChestInUseMessage, ChestCountMessage>;

// The chest id is kept beside the message because the messages name it differently: some as
// container, others as chest.
struct WaitingOperation {
  ObjectId chest;
  ChestOperation operation;
};

int placedItemCount = 0;
// The next number to give out. Only code that runs on the host advances it, so two machines cannot
// give the same number to different items.
int itemNumberCounter = 0;
std::vector<CreateChestMessage> pendingChestCreations;  // Newest last.
std::vector<WaitingOperation> pendingChestOperations;   // In the order they came.

// While any of these is missing, HandleCreateChestMessage saves the message instead of making the
// chest.
bool IsWorldComplete() {
  return HasSpriteBank() && HasPathGrid() && HasMapView() && HasBattleWorld() && HasObjectGrid();
}

PlacedItemLogicObject* FindChest(ObjectId id) {
  return ObjectAs<PlacedItemLogicObject>(FindKnownObject(id));
}

void Wait(ObjectId chest, ChestOperation operation) {
  pendingChestOperations.push_back({chest, std::move(operation)});
}

// The picture follows the count, or the flag where one is given.
void ShowChest(PlacedItemLogicObject& chest) {
  if (chest.HasDisplayObject()) {
    MapObjectBase& display = chest.GetDisplayObject();
    display.SetMapObjectFrame(chest.data.empty ? kEmptyFrame : kFullFrame);
    display.InvalidateRect();
  }
  // The grid must know the chest at its cell, picture or not, because HandleDropItemsMessage looks
  // there for a chest to fill.
  if (HasPathGrid()) ThePathGrid().SetDroppedItems(chest.data.cell, &chest);
}

// Keeps the flag in step with the count: 1 gives a full chest, 0 or less an empty one.
void SetChestCount(PlacedItemLogicObject& chest, int count) {
  chest.data.count = count;
  chest.data.empty = count <= 0;
}

void ForgetBattleNumber(ItemSlot& slot) {
  // 0 to 127 become -1, while 128 and above stay with the slot.
  if (slot.worldNumber >= 0 && slot.worldNumber < kBattleItemNumbers) slot.worldNumber = -1;
}

// The first side whose hero is this unit.
std::optional<PlayerId> FindHeroSide(ObjectId unit) {
  for (PlayerId side = 0; side < kSideCount; ++side) {
    const UnitLogicObject* hero = GetHeroUnit(side);
    if (hero != nullptr && hero->GetObjectId() == unit) return side;
  }
  return std::nullopt;
}

// The number is -1 and not 0, since 0 is the first number that the counter gives out.
ItemSlot EmptyItemSlot() {
  return {.item = 0, .present = false, .worldNumber = -1, .position = {-1, -1}};
}

// Places a chest of the neutral side, with its id, and counts it.
PlacedItemLogicObject* PlaceChest(const MapObjectStart& start, const PlacedItemData& data,
                                  ObjectId id) {
  PlacedItemMapObject* display = AllocItemDisplayObject(start);
  if (display == nullptr) return nullptr;
  PlacedItemLogicObject* chest = AllocItemLogicObject(data, *display, id);
  if (chest == nullptr) {
    // The picture was allocated first, so it has to be given back when no logic object can be had.
    ReleaseDisplayObject(*display);
    return nullptr;
  }
  display->PlaceAtTileCentre(data.cell, chest);
  chest->AddToOwnerList();
  ShowChest(*chest);
  // Reached only when both objects exist, so a failed attempt does not use up any of the limit.
  ++placedItemCount;
  return chest;
}

PlacedItemData EmptyChestData(Cell cell) {
  PlacedItemData data;
  data.slots.fill(EmptyItemSlot());
  data.empty = true;
  data.cell = cell;
  return data;
}

void RunWaitingOperations(ObjectId chest) {
  std::vector<ChestOperation> due;
  // The operations are taken off the list before any of them runs. Their handlers can call Wait,
  // which adds to this same list and would upset a loop over it.
  std::erase_if(pendingChestOperations, [&](WaitingOperation& waiting) {
    if (waiting.chest != chest) return false;
    due.push_back(std::move(waiting.operation));
    return true;
  });
  for (const ChestOperation& operation : due) {
    std::visit(
        [](const auto& message) {
          using Message = std::decay_t<decltype(message)>;
          if constexpr (std::is_same_v<Message, PutItemMessage>) HandlePutItemMessage(message);
          if constexpr (std::is_same_v<Message, EmptySlotMessage>) HandleEmptySlotMessage(message);
          if constexpr (std::is_same_v<Message, ChestEmptyMessage>)
            HandleChestEmptyMessage(message);
          if constexpr (std::is_same_v<Message, ChestInUseMessage>)
            HandleChestInUseMessage(message);
          if constexpr (std::is_same_v<Message, ChestCountMessage>)
            HandleChestCountMessage(message);
        },
        operation);
  }
}

void CreateChest(CreateChestMessage message) {
  // A request without an id: the host picks one and sends the message again, and the chest is made
  // when that message is handled. Taking the message by value allows these changes.
  if (message.chest == kNoObject) {
    if (!IsSessionHost()) return;
    message.chest = TheObjectManager().AllocateObjectId(kNeutralPlayer);
    if (message.chest == kNoObject) return;
    message.hostHasIt = false;
    SendGameMessage(message);
    return;
  }
  // HandleDropItemsMessage has already placed this chest on the host; the announcement is for the
  // other machines.
  if (IsSessionHost() && message.hostHasIt) return;
  if (FindKnownObject(message.chest) != nullptr) return;  // Heard twice.

  PlacedItemData data = EmptyChestData(message.cell);
  MapObjectStart start{.code = kChestCode, .row = kChestRow, .frame = kEmptyFrame};
  if (message.isTreasure) {
    start = {.code = kChestCode,
             .action = static_cast<SpriteAction>(message.action),
             .row = message.row,
             .frame = message.frame};
    // A treasure is a chest with its one item already in slot 0, so its count starts at 1.
    data.slots[0].present = true;
    data.slots[0].item = message.treasureItem;
    data.slots[0].value = message.treasureKind;
    data.count = 1;
    data.empty = false;
    data.isTreasure = true;
  }
  if (PlaceChest(start, data, message.chest) == nullptr) return;
  // The chest has to be placed first, or the handlers would not find it and would put their
  // messages back on the list.
  RunWaitingOperations(message.chest);
  if (IsLocalPlayer(message.requester)) SendPendingItemGifts(message.chest, message.requestNumber);
}

// The count is the chest's total once this item is in. The item must have its number already, as
// it is sent with keepNumber set.
void SendItemInto(ObjectId chest, const ItemSlot& item, int slot, int count) {
  SendGameMessage(PutItemMessage{.item = item,
                                 .itemNumber = item.worldNumber,
                                 .slot = slot,
                                 .container = chest,
                                 .intoChest = true,
                                 .keepNumber = true,
                                 .chestCount = count});
}

}  // namespace

// True for counts of 0 to 49, so the fiftieth chest can still be made.
bool CanCreateChest() { return placedItemCount < kChestLimit; }

void ResetPlacedItems() {
  placedItemCount = 0;
  itemNumberCounter = 0;
  ClearWaitingChestMessages();
}

void ClearWaitingChestMessages() {
  pendingChestCreations.clear();
  pendingChestOperations.clear();
}

void HandleCreateChestMessage(const CreateChestMessage& message) {
  // A chest that the host has made already is only being announced, and must exist everywhere.
  if (!CanCreateChest() && !message.hostHasIt) return;
  if (!IsWorldComplete()) {
    pendingChestCreations.push_back(message);
    return;
  }
  // The list is emptied before the saved messages run. They go newest first and the current one
  // last: with A and B saved and C arriving, the order is B, A, C.
  std::vector<CreateChestMessage> waiting = std::exchange(pendingChestCreations, {});
  for (auto it = waiting.rbegin(); it != waiting.rend(); ++it) CreateChest(*it);
  CreateChest(message);
}

void HandlePutItemMessage(const PutItemMessage& message) {
  if (message.itemNumber == PutItemMessage::kUnnumbered) {
    if (!IsSessionHost()) return;
    PutItemMessage numbered = message;
    // With the counter at 5, the item gets 5 and the next one 6. An item that keeps its number
    // skips this step.
    if (!message.keepNumber) numbered.item.worldNumber = itemNumberCounter++;
    numbered.itemNumber = numbered.item.worldNumber;
    // An item that was to keep its number but has none gets a new one after all; otherwise the
    // message would come back here unnumbered.
    if (numbered.itemNumber == PutItemMessage::kUnnumbered) {
      numbered.item.worldNumber = numbered.itemNumber = itemNumberCounter++;
    }
    SendGameMessage(numbered);
    return;
  }
  const auto slot = static_cast<std::size_t>(message.slot);
  if (!message.intoChest) {
    // The row named in the message is written even when the container is no side's hero.
    if (message.writeHeroRow) EditPlayerHeroRow(message.heroRow).items[slot] = message.item;
    const std::optional<PlayerId> side = FindHeroSide(message.container);
    if (!side) return;
    EditPlayerHeroRow(*side).items[slot] = message.item;
    if (IsLocalPlayer(*side)) SyncHeroToPlayerTable(nullptr, *side);
    return;
  }
  PlacedItemLogicObject* chest = FindChest(message.container);
  // By now the message is numbered, so running it again later goes straight to this part.
  if (chest == nullptr) {
    Wait(message.container, message);
    return;
  }
  chest->data.slots[slot] = message.item;
  SetChestCount(*chest, message.chestCount);
  ShowChest(*chest);
}

void HandleEmptySlotMessage(const EmptySlotMessage& message) {
  // The host only confirms here; the slot is emptied when the confirmed message is handled.
  if (message.confirmation == EmptySlotMessage::kUnconfirmed) {
    if (!IsSessionHost()) return;
    EmptySlotMessage confirmed = message;
    confirmed.confirmation = EmptySlotMessage::kConfirmed;
    SendGameMessage(confirmed);
    return;
  }
  const auto slot = static_cast<std::size_t>(message.slot);
  if (!message.fromChest) {
    const std::optional<PlayerId> side = FindHeroSide(message.container);
    if (!side) return;
    ItemSlot& held = EditPlayerHeroRow(*side).items[slot];
    held.item = 0;
    ForgetBattleNumber(held);
    return;
  }
  PlacedItemLogicObject* chest = FindChest(message.container);
  if (chest == nullptr) {
    Wait(message.container, message);
    return;
  }
  ItemSlot& held = chest->data.slots[slot];
  held.item = 0;
  ForgetBattleNumber(held);
  SetChestCount(*chest, message.chestCount);
  ShowChest(*chest);
}

void HandleChestEmptyMessage(const ChestEmptyMessage& message) {
  PlacedItemLogicObject* chest = FindChest(message.chest);
  if (chest == nullptr) return Wait(message.chest, message);
  // Sets the flag alone and leaves the count as it is, unlike SetChestCount.
  chest->data.empty = message.empty;
  ShowChest(*chest);
}

void HandleChestInUseMessage(const ChestInUseMessage& message) {
  PlacedItemLogicObject* chest = FindChest(message.chest);
  if (chest == nullptr) return Wait(message.chest, message);
  chest->data.inUse = message.inUse;
  // The picture does not depend on this flag, so only the grid is told. A chest in use is passed
  // over when items are dropped.
  if (HasPathGrid()) ThePathGrid().SetDroppedItems(chest->data.cell, chest);
}

void HandleChestCountMessage(const ChestCountMessage& message) {
  PlacedItemLogicObject* chest = FindChest(message.chest);
  if (chest == nullptr) return Wait(message.chest, message);
  SetChestCount(*chest, message.count);
  ShowChest(*chest);
}

void HandleDropItemsMessage(const DropItemsMessage& message) {
  if (!IsSessionHost()) return;
  std::vector<ItemSlot> items;
  // Without a player there is no hero row to empty, so a single random item is dropped.
  if (message.player == kNoPlayer) {
    items.push_back(RollRandomItem(false, false));
  } else {
    const PlayerHeroRow& row = GetPlayerHeroRow(message.player);
    for (int slot = kFirstCarriedSlot; slot < kHeroItemSlots; ++slot) {
      const ItemSlot& item = row.items[static_cast<std::size_t>(slot)];
      if (!item.IsEmpty()) items.push_back(item);
    }
  }
  std::erase_if(items, [](const ItemSlot& item) { return item.IsEmpty(); });
  if (items.empty() || !HasPathGrid() || !HasBattleWorld()) return;
  // Numbers are given before anything is sent, so that each item goes out under the number it will
  // keep.
  for (ItemSlot& item : items) {
    if (item.worldNumber < 0) item.worldNumber = itemNumberCounter++;
  }

  // A chest already lying there takes what fits into its free slots.
  std::size_t next = 0;
  PlacedItemLogicObject* lying = ThePathGrid().GetPathCell(message.cell).droppedItems;
  if (lying != nullptr && !lying->data.inUse && !lying->data.isTreasure) {
    // Counted in a local variable, so each message carries the total after its own item. With 2
    // items lying there and 2 more to add, the messages say 3 and 4.
    int count = lying->data.count;
    for (int slot = 0; slot < kChestSlots && next < items.size(); ++slot) {
      if (!lying->data.slots[static_cast<std::size_t>(slot)].IsEmpty()) continue;
      SendItemInto(lying->GetObjectId(), items[next++], slot, ++count);
    }
  }
  if (next < items.size()) {
    const ObjectId id = TheObjectManager().AllocateObjectId(kNeutralPlayer);
    const MapObjectStart start{.code = kChestCode, .row = kChestRow, .frame = kEmptyFrame};
    // The host makes the chest at once, under the id that it then announces, so the items that
    // follow can name it.
    if (id != kNoObject && PlaceChest(start, EmptyChestData(message.cell), id) != nullptr) {
      SendGameMessage(CreateChestMessage{.cell = message.cell, .chest = id, .hostHasIt = true});
      for (int slot = 0; slot < kChestSlots && next < items.size(); ++slot) {
        // The new chest fills from slot 0 without gaps, so the count is the slot plus one: the
        // item in slot 2 makes it 3.
        SendItemInto(id, items[next++], slot, slot + 1);
      }
    }
  }
  // Sent last, after the items have been read from the row and sent to their chests.
  if (message.player != kNoPlayer) SendGameMessage(ClearCarriedSlotsMessage{message.player});
}

void HandleClearCarriedSlotsMessage(const ClearCarriedSlotsMessage& message) {
  PlayerHeroRow& row = EditPlayerHeroRow(message.player);
  for (int slot = kFirstCarriedSlot; slot < kHeroItemSlots; ++slot) {
    row.items[static_cast<std::size_t>(slot)] = EmptyItemSlot();
  }
  // Only the local player's hero is saved here, and the result of saving is ignored on purpose.
  if (IsLocalPlayer(message.player)) std::ignore = SaveCurrentHero();
}

}  // namespace kv
