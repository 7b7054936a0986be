// The base price of each research, and its place among the icons of a race.
#pragma once

#include <span>

#include "core/four_cc.h"
#include "data/object_cost.h"
#include "data/race.h"

namespace kv {

// A code that is not listed has a modest default price.
ObjectCost GetResearchBaseCost(FourCc code);

// The upgrades and research that the race can buy, in the order of their icons.
std::span<const FourCc> GetRaceUpgradeList(Race race);
// For the local player's race. A code that it lacks gets the first icon.
int FindUpgradeCodeIndex(FourCc code);

}  // namespace kv
