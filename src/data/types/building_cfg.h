// The reader of "Building.cfg".
#pragma once

#include <optional>

#include "data/types/building_table.h"

namespace kv {

// A failure is logged. So is each building that there is no room for, which is left out.
std::optional<BuildingTable> ReadBuildingTable();

}  // namespace kv
