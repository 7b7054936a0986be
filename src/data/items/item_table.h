// The catalogue of items, read once at start-up. An item is known by its place in it, from 1.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/effect_kind.h"
#include "data/items/item_record.h"
#include "data/items/item_slot.h"

namespace kv {

inline constexpr int kMaxItems = 255;
inline constexpr int kMaxItemSets = 8;

struct ItemTable {
  std::vector<ItemRecord> items;  // Item 1 comes first.
  std::vector<ItemSet> sets;
};

// A failure is logged and leaves the table empty.
[[nodiscard]] bool LoadItemsXml();
void SetItemTable(ItemTable table);

int GetItemCount();  // Also the last item's number.
bool IsItem(int item);

// A number that is no item, like a power or set that does not exist, answers like a blank one.
const ItemRecord& GetItemRecord(int item);
std::string GetItemName(int item);
std::string GetItemDescriptionText(int item);
int GetItemValue(int item);
int GetItemIconRow(int item);
int GetItemPowerCount(int item);
bool IsSetItem(int item);

EffectKind GetItemEffectKind(int item, int power);
int GetItemEffectValue(int item, int power);
int GetItemEffectExtra(int item, int power);  // Its level.
int GetItemEffectChance(int item, int power);
// The level of its first power of that kind and value.
int GetItemEffectLevel(int item, EffectKind kind, int value);
int GetItemSlotFirstEffectValue(const ItemSlot& slot);

int GetItemSetCount();
const ItemSet& GetItemSet(int set);
EffectKind GetItemSetEffectKind(int set);
int GetItemSetEffectValue(int set);
int GetItemSetEffectExtra(int set);
std::optional<int> FindItemSetOfItem(int item);

constexpr ItemSlot InitItemSlot(int item) { return {.item = item}; }

// Cursed items are never drawn.
struct AllowedRarities {
  bool minor = false;
  bool lesser = false;
  bool greater = false;
  bool artifact = false;
  bool set = false;
};

// By the items' weights. Item 1 when there is nothing to draw.
int PickRandomItem(AllowedRarities allowed);
// Better ones include greater items and artifacts; a special one is a rare stroke of luck.
ItemSlot RollRandomItem(bool better, bool special);
ItemSlot DrawSpecialItem();

}  // namespace kv
