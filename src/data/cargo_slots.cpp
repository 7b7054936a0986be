/*
 * Seats passengers in three passes, largest blocks first, because small ones can fill gaps that a
 * 2 by 2 block cannot. The passes share slots.end, from which the next search for a free slot
 * starts.
 */
#include "data/cargo_slots.h"

#include <optional>

#include "core/geometry.h"
#include "world/objects/object_manager.h"
#include "world/units/unit.h"

namespace kv {
namespace {

constexpr int kRowLength = CargoSlots::kCount / 2;

// The blocks of slots that passengers take, in the order in which they are seated.
constexpr Size kLarge{2, 2};
constexpr Size kMedium{1, 2};
constexpr Size kSmall{1, 1};

std::optional<Size> BlockFor(ObjectId passenger) {
  const UnitLogicObject* unit = FindUnitById(passenger);
  if (unit == nullptr || unit->record.size == 3) return std::nullopt;
  if (unit->record.size <= 1) return kSmall;
  return unit->record.size == 2 ? kMedium : kLarge;
}

// A passenger for whom no block is left goes without.
void Seat(CargoSlots& slots, int passenger, Size block) {
  int first = slots.end;
  while (first < CargoSlots::kCount && slots.passengers[first] != CargoSlots::kFree) ++first;
  // Slots run row by row, so one row down is kRowLength further on. A 2 by 2 block at slot 2 ends
  // at 2 + 4 + 1 = 7 and fits.
  const int last = first + (block.height - 1) * kRowLength + block.width - 1;
  if (last >= CargoSlots::kCount) return;

  for (int row = 0; row < block.height; ++row) {
    for (int column = 0; column < block.width; ++column) {
      slots.passengers[first + row * kRowLength + column] = passenger;
    }
  }
  slots.end = first + block.width;
}

}  // namespace

CargoSlots ArrangeCargoSlots(std::span<const ObjectId> passengers) {
  CargoSlots slots;
  slots.passengers.fill(CargoSlots::kFree);
  for (const Size block : {kLarge, kMedium, kSmall}) {
    for (int index = 0; index < std::ssize(passengers); ++index) {
      // An unknown unit, or one of size 3, has an empty block, which equals none of the three.
      if (BlockFor(passengers[index]) == block) Seat(slots, index, block);
    }
  }
  return slots;
}

}  // namespace kv
