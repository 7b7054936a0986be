// The graphics of missiles and effects that the installation lists.
#pragma once

#include <span>

#include "core/four_cc.h"

namespace kv {

inline constexpr int kMaxMissiles = 64;

// Registers them with the sprite bank. A file that cannot be read is logged and left out.
void LoadEffectDefinitions();

// In the order of their sprites.
std::span<const FourCc> MissileCodes();

}  // namespace kv
