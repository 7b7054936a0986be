// A graphic's place in the sprite bank, which stays the same for the life of the bank.
#pragma once

namespace kv {

using SpriteIndex = int;
inline constexpr SpriteIndex kNoSprite = -1;

// The bank's places are ordered by category.
enum class SpriteCategory { kArmy, kBuilding, kScenery, kMissile, kEffect, kInterface, kEditor };
inline constexpr int kSpriteCategoryCount = 7;

}  // namespace kv
