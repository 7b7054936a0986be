// The fixed-column tables of the system archive: "Army.cfg" and "Building.cfg".
#pragma once

#include <string>

#include "content/rules/rules_layout.h"

namespace kv::content {

std::string WriteArmyTable(const RulesLayout& layout);
std::string WriteBuildingTable(const RulesLayout& layout);

}  // namespace kv::content
