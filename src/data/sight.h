// How far a unit or a building sees.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/stored_record.h"

namespace kv {

struct SightParameters {
  static constexpr std::size_t kStoredSize = 10;

  int radius = 0;  // In tiles.
  int cone = 0;
  int secondRadius = 0;
  bool flag = false;

  constexpr void Fields(auto& io) {
    using std::int16_t;
    io(As<int16_t>(radius), flag, Padding<3>(), As<int16_t>(secondRadius), As<int16_t>(cone));
  }
};
static_assert(HasStoredSize<SightParameters>());

// A class beyond the table keeps the radius that the object has.
SightParameters GetSightParameters(int sightClass, int currentRadius = 0);

}  // namespace kv
