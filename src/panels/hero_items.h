// What a hero does with its items outside the inventory panel.
#pragma once

#include "data/players.h"
#include "world/object_id.h"

namespace kv {

struct ItemSlot;
struct PlacedItemData;

// Each drinks one potion, and is false when there is none.
bool UseHeroStockedConsumable(PlayerId player);  // A healing potion.
bool UseHeroManaPotion(PlayerId player);

// Items cannot go into a bag before the host has made it, so they wait here for its id.
void SetPendingItemGifts(const PlacedItemData& items);
void SendPendingItemGifts(ObjectId bag);

// No item, and any item in a slot that is carried rather than worn, always fits.
bool IsItemAllowedInSlot(int item, int slot);
bool IsItemAllowedInSlot(const ItemSlot& item, int slot);

}  // namespace kv
