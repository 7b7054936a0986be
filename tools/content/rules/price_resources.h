// How many of the four resources a price is in. The production page writes a line of costs for
// each over the lower left of an entry's picture, so the pictures are framed round them.
#pragma once

#include <map>

#include "content/frame/workshop.h"
#include "core/four_cc.h"
#include "data/resources.h"

namespace kv::content {

int ResourcesIn(const ResourceAmounts& amounts);

// Of each building of the races' rules, from the resources that its price is paid in.
std::map<FourCc, int> ReadBuildingPriceResources(const Workshop& workshop);

}  // namespace kv::content
