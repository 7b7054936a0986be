// A hero's four attributes.
#pragma once

#include <cstdint>

#include "core/enums.h"

namespace kv {

// Numbers the four attributes from 0, which lets them index arrays; the count below must grow with
// any new one.
enum class HeroAttribute : std::int32_t { kStrength, kDexterity, kIntelligence, kCharisma };

inline constexpr int kHeroAttributeCount = 4;
inline constexpr auto kAllHeroAttributes = AllOf<HeroAttribute, kHeroAttributeCount>();

using HeroAttributes = EnumArray<HeroAttribute, int, kHeroAttributeCount>;

}  // namespace kv
