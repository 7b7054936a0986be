// An item that appears for a unit goes into a bag on the ground: the one under the unit, one
// beside it, or a new one. Messages make the same bags on every machine.
#include "heroes/item_drops.h"

#include <array>

#include "battle/battle_state.h"
#include "battle/panel/command_panel.h"
#include "battleview/map_view.h"
#include "data/placement.h"
#include "net/messages/items.h"
#include "net/send.h"
#include "panels/game_panel.h"
#include "panels/hero_items.h"
#include "panels/hero_panels.h"
#include "world/objects/logic_object.h"
#include "world/objects/scenery.h"
#include "world/paths/path_grid.h"
#include "world/placed_item_data.h"

namespace kv {
namespace {

constexpr std::array<Cell, 8> kNeighbours{
    {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, 1}, {1, -1}, {-1, -1}}};

PlacedItemLogicObject* BagOn(Cell cell) { return ThePathGrid().GetPathCell(cell).droppedItems; }

bool HasRoom(const PlacedItemLogicObject& bag) { return bag.data.count < kChestSlots; }

void PutIntoBag(const PlacedItemLogicObject& bag, const ItemSlot& item) {
  SendGameMessage(PutItemMessage{.item = item,
                                 .slot = bag.data.count,
                                 .container = bag.GetObjectId(),
                                 .intoChest = true,
                                 .chestCount = bag.data.count + 1});
}

// The item waits, under the number of its request, until the host has made the bag and told this
// machine its id.
void MakeBag(Cell cell, const ItemSlot& item) {
  PlacedItemData data;
  data.slots[0] = item;
  data.count = 1;
  data.cell = cell;
  RequestItemBagBeyondTheLimit(cell, data);
}

// Beside a full bag: the first free place near a neighbour that has room, or no bag yet.
bool DropBeside(Cell cell, const ItemSlot& item) {
  for (const Cell step : kNeighbours) {
    const std::optional<Cell> spot = FindFreeMapSpot(cell + step);
    if (!spot) continue;
    if (const PlacedItemLogicObject* bag = BagOn(*spot)) {
      if (!HasRoom(*bag)) continue;
      PutIntoBag(*bag, item);
    } else {
      MakeBag(*spot, item);
    }
    return true;
  }
  return false;
}

bool IsInventoryOpen() {
  if (!HasMapView()) return false;
  const GamePanel* open = TheMapView().GetOpenGameDialog();
  return open != nullptr && open->GetGameDialogKind() == GamePanelKind::kHeroInventory;
}

}  // namespace

void PlaceItemAtUnit(const LogicObjectBase& unit, const ItemSlot& item) {
  if (!unit.HasDisplayObject() || !HasPathGrid()) return;
  // An open inventory works on its own copy of the bag beside the hero and writes it back as it
  // closes: it closes first, or it would write over the new item. It then opens again on the new
  // stock, as the player left it.
  const bool reopen = IsInventoryOpen();
  if (reopen) TheMapView().CloseMapViewPanel();
  const Cell cell = unit.GetObjectCell();
  if (const PlacedItemLogicObject* bag = BagOn(cell)) {
    if (HasRoom(*bag)) {
      PutIntoBag(*bag, item);
    } else if (!DropBeside(cell, item)) {
      MakeBag(cell, item);
    }
  } else {
    MakeBag(cell, item);
  }
  if (reopen) {
    TheMapView().OpenMapViewPanel(CreateHeroInventoryPanel());
    RefreshCommandPanel();
  }
}

}  // namespace kv
