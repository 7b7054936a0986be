// The ground row of the hero's inventory: the bag or treasure that the hero stands by, taken up
// as the panel opens and while it stays open, and the items handed over to a bag, a new bag or
// the hero again when the panel closes or the hero walks off.

#include <algorithm>
#include <array>
#include <optional>

#include "audio/sound_system.h"
#include "battle/battle_state.h"
#include "core/dice.h"
#include "core/settings/options.h"
#include "data/sides/side_resources.h"
#include "heroes/hero_rows.h"
#include "net/handlers/sides.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/hero_items.h"
#include "panels/inventory_panel_internal.h"
#include "sprites/objects/map_object.h"
#include "world/objects/object_manager.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/placed_item_data.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr std::string_view kTreasureSound = "GoodSelect.wav";

// Gives null without a path grid and for a tile outside it, so the searches can ask about tiles
// over the map's edge without checking them first.
PlacedItemLogicObject* PlacedItemAt(Cell cell) {
  if (!HasPathGrid() || !ThePathGrid().Contains(cell)) return nullptr;
  return ThePathGrid().GetPathCell(cell).droppedItems;
}

// The panel keeps the bag's id, not a pointer, and looks it up anew for each transfer. An id that
// finds nothing, or an object of another kind, reads as no bag; the kind check is what makes the
// cast valid.
PlacedItemLogicObject* FindBag(ObjectId id) {
  if (id == kNoObject || !HasObjectManager()) return nullptr;
  LogicObjectBase* object = TheObjectManager().FindObjectById(id);
  return object != nullptr && object->GetKind() == ObjectKind::kPlacedItem
             ? static_cast<PlacedItemLogicObject*>(object)
             : nullptr;
}

// The 3 x 3 tiles around a tile, row by row, each cut to the map.
template <class Visit>
void ForEachTileAround(Cell centre, Visit visit) {
  if (!HasPathGrid()) return;
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
      if (!ThePathGrid().Contains({x, y})) continue;
      // A visitor returns true to end the whole walk, so the order decides which tile wins: around
      // (5, 5) it begins at (4, 4) and the centre comes fifth.
      if (visit(Cell{x, y})) return;
    }
  }
}

void OpenTreasure(PlacedItemLogicObject& treasure) {
  // The first slot's value chooses the resource. If it stands for none, no gift is added, but the
  // sound is still played and the message still sent.
  if (const std::optional<Resource> resource = TreasureResource(treasure.data.slots[0].value)) {
    ResourceAmounts gift;
    gift[*resource] = kTreasureAmount;
    AddSideResources(GetLocalPlayer(), gift);
  }
  if (Component<SoundSystem>::Exists()) {
    TheSoundSystem().PlaySoundFile(kTreasureSound, {.volume = TheOptions().overallVolume});
  }
  SendGameMessage(ChestEmptyMessage{.empty = true, .chest = treasure.GetObjectId()});
}

}  // namespace

UnitLogicObject* InventoryPanel::LocalHero() { return GetHeroUnit(GetLocalPlayer()); }

std::optional<Cell> InventoryPanel::HeroTile() {
  const UnitLogicObject* hero = LocalHero();
  if (hero == nullptr || !hero->HasDisplayObject()) return std::nullopt;
  return hero->GetDisplayObject().tile;
}

void InventoryPanel::LeaveBagBehind() {
  // The transfer comes first because it reads the ground row and the bag's id, both of which are
  // cleared below. It leaves committed_ alone, so closing the panel later still sends what has
  // changed since.
  TransferInventoryItems();
  for (ItemSlot& slot : ground_.slots) slot.item = 0;
  ground_.count = kChestSlots;
  bagId_ = kNoObject;
  // Without a saved tile the distance check in OnTimer rests until VisitWhileOpen attaches another
  // bag and saves that bag's tile.
  savedTile_.reset();
  Invalidate();
}

void InventoryPanel::CommitInventoryPanel() {
  // Close() commits and then closes the panel, and OnClosed() commits again; the flag lets the
  // first call through and turns the later ones away.
  if (committed_) return;
  committed_ = true;
  TransferInventoryItems();
  SendPlayerSummaryMessage(GetLocalPlayer());
}

// Three cases send item messages: items on the ground with a bag to take them, items with no bag,
// which need a new one, and a bag whose items have all gone to the hero. The panel's state, not
// the bag's own data, decides what is sent.
void InventoryPanel::TransferInventoryItems() {
  const UnitLogicObject* hero = LocalHero();
  const ObjectId heroId = hero != nullptr ? hero->GetObjectId() : kNoObject;
  // The items on the ground move to the front, in their order.
  std::array<ItemSlot, kChestSlots> packed{};
  // Slots holding A, nothing, B, nothing become A, B, nothing, nothing with a count of 2, so the
  // messages below can number the bag's slots 0 to count - 1 without gaps.
  int count = 0;
  for (const ItemSlot& slot : ground_.slots) {
    if (!slot.IsEmpty()) packed[static_cast<std::size_t>(count++)] = slot;
  }
  ground_.slots = packed;
  ground_.count = count;
  PlacedItemLogicObject* bag = FindBag(bagId_);
  if (count > 0) {
    ground_.empty = false;
    if (bag != nullptr) {
      // The bag's old slots are emptied before the new items are put in; the other way round, the
      // emptying would wipe out slots just filled. The hero's slots keep to the same order.
      TakeOutOfBag(*bag);
      TakeOutOfHero(heroId);
      for (int i = 0; i < count; ++i) {
        SendGameMessage(PutItemMessage{.item = ground_.slots[static_cast<std::size_t>(i)],
                                       .slot = i,
                                       .container = bag->GetObjectId(),
                                       .intoChest = true,
                                       .keepNumber = true,
                                       .chestCount = count});
      }
      PutIntoHero(heroId);
      SendGameMessage(ChestInUseMessage{.inUse = false, .chest = bag->GetObjectId()});
      return;
    }
    // LeaveWithHero() changes the working slots and the hero's row, so it must run before the two
    // calls below, which read them.
    if (!DropIntoNewBag()) LeaveWithHero();
    TakeOutOfHero(heroId);
    PutIntoHero(heroId);
    return;
  }
  if (bag != nullptr) {
    TakeOutOfBag(*bag);
    TakeOutOfHero(heroId);
    PutIntoHero(heroId);
  }
}

// Looks at the slots themselves, since the count says nothing of the ground row while the panel is
// open: it is set to kChestSlots whatever lies there.
bool InventoryPanel::HoldsItems(const PlacedItemData& data) {
  return std::ranges::any_of(data.slots, [](const ItemSlot& s) { return !s.IsEmpty(); });
}

void InventoryPanel::Attach(PlacedItemLogicObject& bag, bool clearItems) {
  bagId_ = bag.GetObjectId();
  // The ground row is a copy of the bag's record, so moves in the panel don't touch the bag until
  // a transfer. The snapshot that TakeOutOfBag() needs is taken by the callers.
  ground_ = bag.data;
  if (clearItems) {
    for (ItemSlot& slot : ground_.slots) slot = {};
  }
}

// At opening. An empty bag is taken for the ground row, and the look goes on a row lower.
InventoryPanel::SearchGoesOn InventoryPanel::VisitAtOpening(PlacedItemLogicObject& object) {
  bagSnapshot = object.data;
  // Tested before the treasure case, so a treasure already marked empty isn't opened a second
  // time.
  if (object.data.empty || object.data.count == 0) {
    Attach(object, true);
    ground_.inUse = true;
    SendGameMessage(ChestInUseMessage{.inUse = true, .chest = bagId_});
    return SearchGoesOn::kNextRow;
  }
  if (object.data.isTreasure) {
    OpenTreasure(object);
    return SearchGoesOn::kNoFurther;
  }
  // Emptied on every machine while the items lie in this panel.
  Attach(object, false);
  SendGameMessage(ChestEmptyMessage{.empty = true, .chest = bagId_});
  return SearchGoesOn::kNoFurther;
}

// Once a second while no bag is attached. Every placed item ends the search.
void InventoryPanel::VisitWhileOpen(PlacedItemLogicObject& object, Cell tile) {
  if (object.data.isTreasure) {
    if (object.data.empty) return;
    OpenTreasure(object);
    Invalidate();
    return;
  }
  const bool withItems = object.data.count > 0 && !object.data.empty && HoldsItems(object.data);
  // Items laid down while no bag was attached exist just in the ground row. They are sent to a bag
  // of their own here, before Attach() overwrites the row.
  TransferInventoryItems();
  Attach(object, !withItems);
  bagSnapshot = object.data;
  SendGameMessage(ChestInUseMessage{.inUse = true, .chest = bagId_});
  // The distance after which the bag is left behind is measured from the bag's tile here, not from
  // the hero's.
  savedTile_ = tile;
  // All the ground slots are open to the player; the next transfer counts the filled ones afresh.
  ground_.count = kChestSlots;
  Invalidate();
}

// Walks the tiles itself rather than through ForEachTileAround(), whose visitor can stop the whole
// walk but not skip the rest of one row.
void InventoryPanel::SearchAtOpening(Cell centre) {
  if (!HasPathGrid()) return;
  for (int y = centre.y - 1; y <= centre.y + 1; ++y) {
    for (int x = centre.x - 1; x <= centre.x + 1; ++x) {
      PlacedItemLogicObject* object = PlacedItemAt({x, y});
      if (object == nullptr) continue;
      const SearchGoesOn next = VisitAtOpening(*object);
      if (next == SearchGoesOn::kNoFurther) return;
      if (next == SearchGoesOn::kNextRow) break;
    }
  }
}

void InventoryPanel::SearchWhileOpen(Cell centre) {
  ForEachTileAround(centre, [&](Cell tile) {
    PlacedItemLogicObject* object = PlacedItemAt(tile);
    if (object == nullptr) return false;
    VisitWhileOpen(*object, tile);
    return true;
  });
}

void InventoryPanel::TakeOutOfBag(const PlacedItemLogicObject& bag) {
  for (int i = 0; i < kChestSlots; ++i) {
    if (bagSnapshot.slots[static_cast<std::size_t>(i)].IsEmpty()) continue;
    // The snapshot's count runs down with each message: with slots 0 and 2 filled and a count of
    // 2, the messages carry 1 and then 0. Each bag therefore needs a fresh snapshot before its
    // transfer.
    --bagSnapshot.count;
    SendGameMessage(EmptySlotMessage{.fromChest = true,
                                     .container = bag.GetObjectId(),
                                     .slot = i,
                                     .chestCount = bagSnapshot.count});
  }
}

void InventoryPanel::TakeOutOfHero(ObjectId hero) {
  // OnTimer also closes the panel when the hero is gone, and the transfer then arrives here with
  // no hero to address.
  if (hero == kNoObject) return;
  const PlayerHeroRow& row = GetPlayerHeroRow(GetLocalPlayer());
  for (int i = 0; i < kHeroItemSlots; ++i) {
    if (row.items[static_cast<std::size_t>(i)].IsEmpty()) continue;
    SendGameMessage(EmptySlotMessage{.fromChest = false, .container = hero, .slot = i});
  }
}

void InventoryPanel::PutIntoHero(ObjectId hero) {
  if (hero == kNoObject) return;
  for (int i = 0; i < kHeroItemSlots; ++i) {
    const ItemSlot& item = workingSlots[static_cast<std::size_t>(i)];
    if (item.IsEmpty()) continue;
    SendGameMessage(PutItemMessage{
        .item = item, .slot = i, .container = hero, .intoChest = false, .keepNumber = true});
  }
}

// A new bag next to the hero, on a tile where none lies.
bool InventoryPanel::DropIntoNewBag() {
  std::optional<Cell> tile = HeroTile();
  if (!tile) tile = savedTile_;
  if (!tile || !HasPathGrid()) return false;
  if (PlacedItemAt(*tile) != nullptr) {
    std::optional<Cell> free;
    // The hero's tile is taken, so the first free tile around it is used, row by row from the
    // upper left.
    ForEachTileAround(*tile, [&](Cell near) {
      if (PlacedItemAt(near) != nullptr) return false;
      free = near;
      return true;
    });
    const CellRect bounds = ThePathGrid().GetBounds();
    // The limit keeps a map crowded with bags from holding the game here for ever; on failure the
    // caller gives the items back to the hero.
    for (int tries = 0; !free && tries < 10000; ++tries) {
      const Cell random{RollDice(1, bounds.width, -1), RollDice(1, bounds.height, -1)};
      if (PlacedItemAt(random) == nullptr) free = random;
    }
    if (!free) return false;
    tile = free;
  }
  ground_.cell = *tile;
  return RequestItemBag(*tile, ground_);
}

// No bag can be made: what lay on the ground goes back to the hero.
void InventoryPanel::LeaveWithHero() {
  for (ItemSlot& item : ground_.slots) {
    if (item.IsEmpty()) continue;
    // Goes from the last slot down, so the carried slots 10 to 7 are filled before any worn slot,
    // which must also allow the item.
    for (int target = kHeroItemSlots - 1; target >= 0; --target) {
      ItemSlot& destination = workingSlots[static_cast<std::size_t>(target)];
      if (!destination.IsEmpty() || !Fits(item, target)) continue;
      destination = std::exchange(item, {});
      break;
    }
  }
  EditPlayerHeroRow(GetLocalPlayer()).items = workingSlots;
}

}  // namespace kv
