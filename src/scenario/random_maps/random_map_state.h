// What a random map's generation keeps until the battle begins on it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "core/content_ids.h"
#include "core/four_cc.h"
#include "scenario/random_maps/random_map.h"
#include "scenario/random_maps/start_ways.h"

namespace kv {

// In front while the map is laid out, with the picture behind its words.
inline constexpr ScreenId kRandomMapProgressScreen{291};
inline constexpr SurfaceId kRandomMapProgressBackdrop{572};

struct RandomMapGeneration {
  RandomMapParameters parameters;
  bool showProgress = false;
  bool generating = false;
  std::int64_t savedSurfaceBudget = 0;
  int layouts = 0;  // Tried until one met the map's tests.
  // The map's dice as its making began. The host's placements are rolled from it too.
  std::uint32_t seed = 0;
  // The neutral creatures of the family, that the host draws from.
  std::array<FourCc, 6> creatures{};
  // Kept open while the host places what the map begins with.
  std::optional<StartWays> ways;
};

RandomMapGeneration& TheRandomMapGeneration();

}  // namespace kv
