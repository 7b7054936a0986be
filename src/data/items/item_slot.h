// The place for one item, on a hero or in a chest.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/geometry.h"
#include "core/stored_record.h"

namespace kv {

// A hero's worn slots come first, and only they give their powers.
inline constexpr int kWornItemSlots = 7;
inline constexpr int kHeroItemSlots = 11;

struct ItemSlot {
  static constexpr std::size_t kStoredSize = 16;
  static constexpr int kRandomItem = -2;  // In a scenario: drawn when the battle starts.

  int item = 0;  // Its number in the item table.
  bool present = false;
  bool spareFlag = false;
  int value = 0;        // For a treasure, its kind.
  int worldNumber = 0;  // Tells it from others of its kind in one battle; -1 is none.
  Point position;       // Where it was found, in world pixels.

  constexpr bool IsEmpty() const { return item <= 0; }

  constexpr bool operator==(const ItemSlot&) const = default;
  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(item), present, spareFlag, As<int16_t>(value), As<int16_t>(worldNumber));
    io(position);
  }
};
static_assert(HasStoredSize<ItemSlot>());

// Which worn slot takes an item goes by its category. No item, and any item in a slot that is
// carried rather than worn, always fits.
bool IsItemAllowedInSlot(int item, int slot);

}  // namespace kv
