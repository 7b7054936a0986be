/*
 * Answers questions about hero.items alone, where the first kWornItemSlots places may refuse an
 * item and the rest take anything.
 */
#include "heroes/hero_inventory.h"

#include <algorithm>

#include "data/items/item_slot.h"
#include "heroes/hero_record.h"

namespace kv {

bool HasHeroItem(const HeroRecord& hero, int item) {
  return std::ranges::count(hero.items, item, &ItemSlot::item) > 0;
}

bool HasFreeHeroItemSlot(const HeroRecord& hero) { return CountHeroItems(hero) < kHeroItemSlots; }

int CountHeroItems(const HeroRecord& hero) {
  return kHeroItemSlots - static_cast<int>(std::ranges::count_if(hero.items, &ItemSlot::IsEmpty));
}

bool FindSlotForItem(const HeroRecord& hero, int item) {
  for (int slot = 0; slot < kHeroItemSlots; ++slot) {
    if (!hero.items[slot].IsEmpty()) continue;
    // An empty place that refuses the item does not end the search, as a later one may take it.
    if (slot >= kWornItemSlots || IsItemAllowedInSlot(item, slot)) return true;
  }
  return false;
}

}  // namespace kv
