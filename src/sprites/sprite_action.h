// The animations that a sprite can have.
#pragma once

#include <cstdint>

namespace kv {

enum class SpriteAction : std::int32_t {
  kStand,
  kWalk,
  kAttack,
  kDeath,
  kFlourish,
  kAlternate,  // A building's stages of construction, or a site that is closed.
  kStrike,     // The gesture of a conversion.
  kCast,
  kInterface,  // Portrait, icons and badge; never drawn on the map.
};
inline constexpr int kSpriteActionCount = 9;

constexpr bool IsSpriteAction(SpriteAction action) {
  return action >= SpriteAction::kStand && action <= SpriteAction::kInterface;
}

}  // namespace kv
