// How many of the four resources a price is in. The production page writes a line of costs for
// each over the lower left of an entry's picture, so the pictures are framed round them.
#pragma once

#include <algorithm>
#include <map>

#include "content/frame/workshop.h"
#include "core/four_cc.h"
#include "data/resources.h"

namespace kv::content {

int ResourcesIn(const ResourceAmounts& amounts);

// The costs over a picture of 90 by 90: a line for each resource, an icon and up to four digits,
// up the left from the bottom. Nothing of the subject may lie in this column, from its top down.
inline constexpr int kMostCostLines = 4;
inline constexpr int kCostColumnWidth = 50;
constexpr int CostColumnTop(int lines) {
  constexpr int kLowestTop = 67, kLineStep = 21;
  return kLowestTop - kLineStep * (std::clamp(lines, 1, kMostCostLines) - 1);
}

// Of each unit and building of the races' rules, from the resources that its price is paid in.
std::map<FourCc, int> ReadPriceResources(const Workshop& workshop);

}  // namespace kv::content
