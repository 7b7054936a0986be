#include "panels/item_rules.h"

#include <array>

#include "data/items/item_slot.h"
#include "data/items/item_table.h"
#include "panels/hero_items.h"

namespace kv {
namespace {

constexpr int kLastWornSlot = 6;
constexpr int kLastCategory = 10;

// For each icon row, the worn slots that take it.
constexpr std::array<std::array<int, 2>, kLastCategory + 1> kWornSlots{{
    {2, 2},  // 0
    {2, 2},
    {1, 1},  // 2
    {1, 1},
    {3, 3},  // 4
    {4, 5},
    {0, 0},  // 6
    {0, 0},
    {3, 3},  // 8
    {6, 6},
    {4, 5},  // 10
}};

bool HasSet(int set) { return set >= 0 && set < GetItemSetCount(); }

}  // namespace

int GetItemIconColumn(int item) { return GetItemRecord(item).iconColumn + 1; }

std::optional<Rect> GetItemGlintSource(int item, int frame) {
  constexpr Size kGlint{40, 46};
  if (!IsItem(item)) return std::nullopt;
  frame %= kItemGlintFrames;
  switch (GetItemRecord(item).rarity) {
    case ItemRarity::kArtifact: return Rect::At({392 + 40 * frame, 669}, kGlint);
    case ItemRarity::kSet:
      return Rect::At({628 + 40 * (frame % 4), 480 + 46 * (frame / 4)}, kGlint);
    default: return std::nullopt;
  }
}

int GetItemRarityClass(int item) {
  return IsItem(item) ? static_cast<int>(GetItemRecord(item).rarity) : 0;
}

std::string GetItemDescriptionLine(int item, int power) {
  if (power < 0 || power >= ItemRecord::kMaxPowers) return {};
  return GetItemRecord(item).powers[power].text;
}

std::string GetItemSetName(int set) { return HasSet(set) ? GetItemSet(set).name : std::string(); }

std::string GetItemSetPowerText(int set) {
  return HasSet(set) ? GetItemSet(set).power.text : std::string();
}

int GetItemSetMemberCount(int set) {
  return HasSet(set) ? static_cast<int>(GetItemSet(set).items.size()) : 0;
}

int GetItemSetMember(int set, int member) {
  if (member < 0 || member >= GetItemSetMemberCount(set)) return 0;
  return GetItemSet(set).items[member];
}

bool HasSquareItemPicture(int item) {
  const int row = GetItemIconRow(item);
  return row == 5 || row == 6 || row == 7 || row == 9 || row == 10;
}

bool IsItemAllowedInSlot(int item, int slot) {
  if (item <= 0 || !IsItem(item) || slot > kLastWornSlot) return true;
  const int category = GetItemIconRow(item);
  if (category < 0 || category > kLastCategory) return false;
  const std::array<int, 2>& slots = kWornSlots[category];
  return slot == slots[0] || slot == slots[1];
}

bool IsItemAllowedInSlot(const ItemSlot& item, int slot) {
  return IsItemAllowedInSlot(item.item, slot);
}

}  // namespace kv
