// How a carrier's passengers are laid out in its two rows of four slots.
#pragma once

#include <array>
#include <span>

#include "world/object_id.h"

namespace kv {

struct CargoSlots {
  static constexpr int kCount = 8;
  static constexpr int kFree = -1;

  std::array<int, kCount> passengers{};  // Each an index into the list. The large take several.
  int end = 0;                           // The slot after the last one filled.
};

CargoSlots ArrangeCargoSlots(std::span<const ObjectId> passengers);

}  // namespace kv
