// What a unit, a building or a research costs one player, after every discount.
#pragma once

#include <optional>

#include "core/four_cc.h"
#include "data/players.h"
#include "data/resources.h"

namespace kv {

struct ObjectCost {
  ResourceAmounts amounts;
  int buildTime = 0;  // In seconds. A very fast builder brings it to 0 or below.

  constexpr bool operator==(const ObjectCost&) const = default;
};

// Nothing for a unit or building without a type. The builder's type matters only for buildings.
std::optional<ObjectCost> ComputeObjectCost(FourCc code, PlayerId player, FourCc builder = {});

// Divides by 1 plus the percentage. A price never falls to nothing.
int DiscountAmount(int amount, int percent);

}  // namespace kv
