// When the higher tiers of a hero's skills open.
#pragma once

#include <algorithm>
#include <array>

namespace kv {

// A skill of a higher tier can be raised once the points that count for the hero in the tiers
// below reach one less than the tier's opening level. Any other opening level is always open.
constexpr bool IsSkillTierOpen(int openingLevel, int pointsBelow) {
  constexpr std::array kTiers{5, 10, 15, 20, 25, 30};
  return std::ranges::find(kTiers, openingLevel) == kTiers.end() || pointsBelow >= openingLevel - 1;
}

}  // namespace kv
