// What a hero does with its items outside the inventory panel.
#pragma once

#include <optional>

#include "core/geometry.h"
#include "data/players.h"
#include "world/object_id.h"

namespace kv {

struct PlacedItemData;

// Each drinks one potion, and is false when there is none.
bool UseHeroStockedConsumable(PlayerId player);  // A healing potion.
bool UseHeroManaPotion(PlayerId player);

// Items cannot go into a bag before the host has made it, so they wait here for its id, each
// bag's items under the number of the request that asked for it. These are the items of the next
// request.
void SetPendingItemGifts(const PlacedItemData& items);
// Asks every machine for a bag at the cell, to be filled with the items once it exists. Nothing is
// asked, and false returned, when the map holds as many bags as it can; the items are not taken.
bool RequestItemBag(Cell cell, const PlacedItemData& items);
// The same whatever the number of bags: for an item that must not be lost.
void RequestItemBagBeyondTheLimit(Cell cell, const PlacedItemData& items);
// The echo of this machine's request with that number: the bag now exists.
void SendPendingItemGifts(ObjectId bag, int requestNumber);
bool HasPendingItemGifts();
// With the start of each battle.
void ResetPendingItemGifts();

}  // namespace kv
