// What lies on the ground at one cell: a chest of items, or a treasure of one resource.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/items/item_slot.h"

namespace kv {

inline constexpr int kChestSlots = 4;

struct PlacedItemData {
  static constexpr std::size_t kStoredSize = 80;

  std::array<ItemSlot, kChestSlots> slots{};
  int count = 0;
  bool empty = false;
  bool isTreasure = false;  // The first slot's value says of what.
  Cell cell;
  bool inUse = false;  // A hero's inventory has it open.

  constexpr bool IsValid() const { return count >= 0 && count <= kChestSlots; }
  constexpr void Fields(auto& io) {
    io(slots, As<std::int16_t>(count), empty, isTreasure, cell.x, cell.y, As<std::int32_t>(inUse));
  }
};
static_assert(HasStoredSize<PlacedItemData>());

}  // namespace kv
