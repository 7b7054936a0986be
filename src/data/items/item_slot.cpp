/*
 * Decides by an item's icon row which worn slots may hold it, letting empty places and carried
 * slots pass before the table is read.
 */
#include "data/items/item_slot.h"

#include <array>

#include "data/items/item_table.h"

namespace kv {
namespace {

constexpr int kLastWornSlot = kWornItemSlots - 1;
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

}  // namespace

bool IsItemAllowedInSlot(int item, int slot) {
  if (item <= 0 || !IsItem(item) || slot > kLastWornSlot) return true;
  const int category = GetItemIconRow(item);
  if (category < 0 || category > kLastCategory) return false;
  // Row 5 gives slots 4 and 5, so either will do; a row with one place names it twice.
  const std::array<int, 2>& slots = kWornSlots[category];
  return slot == slots[0] || slot == slots[1];
}

}  // namespace kv
