// The cross-fade between two pictures of a building, as it is founded, rises or collapses.
#pragma once

#include <cstdint>

#include "core/stored_record.h"
#include "sprites/sprite_action.h"

namespace kv {

struct OverlayLayer {
  static constexpr SpriteAction kNotDrawn{-1};

  SpriteAction action = kNotDrawn;
  int frame = 0;
};

struct BuildingOverlay {
  OverlayLayer solid;
  OverlayLayer fading;  // Drawn over the other: opaque up to level 0, and gone at 15.
  int level = 0;
  int step = 0;  // Added to the level with each draw.
  bool founding = false;
  bool active = false;

  constexpr void Fields(auto& io) {
    io(As<std::int16_t>(level), active, Padding<1>(), As<std::int16_t>(step));
    io(solid.frame, fading.frame, solid.action, fading.action, founding, Padding<3>());
  }
};

}  // namespace kv
