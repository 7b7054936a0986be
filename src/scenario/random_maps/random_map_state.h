// What a random map's generation keeps until the battle begins on it.
#pragma once

#include <cstdint>

#include "scenario/random_maps/random_map.h"

namespace kv {

struct RandomMapGeneration {
  RandomMapParameters parameters;
  bool showProgress = false;
  bool generating = false;
  std::int64_t savedSurfaceBudget = 0;
};

RandomMapGeneration& TheRandomMapGeneration();

}  // namespace kv
