// What lies on the ground at one cell: a chest of items, or a treasure of one resource.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "core/geometry.h"
#include "core/stored_record.h"
#include "data/items/item_slot.h"
#include "data/resources.h"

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

// What a treasure gives when a hero opens it: so much of the one resource that its kind names.
inline constexpr int kTreasureAmount = 500;

// The resource of a treasure's kind (its first slot's value). A kind outside the four gives
// nothing.
constexpr std::optional<Resource> TreasureResource(int kind) {
  switch (kind) {
    case 14: return Resource::kGold;
    case 15: return Resource::kMetal;
    case 16: return Resource::kStone;
    case 17: return Resource::kCrystal;
    default: return std::nullopt;
  }
}

}  // namespace kv
