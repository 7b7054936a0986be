// A type of tree, rock or other feature of the map, as its ".FEA" entry stores it.
#pragma once

#include <cstddef>

#include "core/fixed_text.h"
#include "core/four_cc.h"
#include "core/stored_record.h"
#include "data/types/type_fields.h"

namespace kv {

struct SceneryType {
  static constexpr std::size_t kStoredSize = 68;

  FourCc code;
  FixedText<20> name;
  TypeFootprint footprint;
  bool nonBlocking = false;
  bool flat = false;          // If it does not block either, it is drawn under what stands on it.
  bool ambientSound = false;  // Heard while it is near the centre of the view.

  constexpr bool IsValid() const { return footprint.IsValid(); }
  constexpr void Fields(auto& io) {
    io(code, name, footprint, At<58>(), nonBlocking, flat, ambientSound, Padding<7>());
  }
};
static_assert(HasStoredSize<SceneryType>());

}  // namespace kv
